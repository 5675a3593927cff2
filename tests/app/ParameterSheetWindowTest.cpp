// The parameter sheet on screen: its tabs, the latched list's editor, the
// I/O page's tree with its right-press menu, the module dialogs, and the
// frame's command and tree item that open it.

#include "FrameFixture.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/ListCtrls.h"
#include "document/ui/PlcParamDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QPointer>

namespace {

// Builds on the frame fixture because a sheet is constructed from the frame's document and the
// frame itself. The tests find tree items by their data value: kIoMainUnitData for the main unit,
// 101 for the first module, 102 for the second.
class ParameterSheetWindowTest : public FrameTest {
protected:
    // The folder has to exist before Shoot runs, since saving an image does not create it and
    // Shoot expects the save to succeed.
    void SetUp() override {
        FrameTest::SetUp();
        QDir().mkpath(QStringLiteral("/tmp/vantor-shots"));
    }
    static void Shoot(QWidget& window, const char* name) {
        EXPECT_TRUE(window.grab().save(QStringLiteral("/tmp/vantor-shots/") + QString::fromLatin1(name)));
    }
    // Goes from the data value to the model's item, then to its widget item and the rectangle
    // drawn for it. The point is in viewport coordinates, so callers send their mouse events to
    // tree->viewport(). The item must exist and be laid out, which is why the tests show the sheet
    // and switch to the I/O tab first.
    static QPoint ItemCenter(CCJTreeCtrl* tree, int32_t data) {
        TreeItem* item = tree->Items().FindItemByData(data);
        return tree->visualItemRect(tree->WidgetItem(item)).center();
    }
};

TEST_F(ParameterSheetWindowTest, TabsPagesAndAPicture) {
    NewProject(0, "ZB05-20MR");
    frame->m_pDoc->InsertModule(0, 10);
    frame->m_pDoc->InsertModule(1, 30);
    CPlcParamDlg sheet(*frame->m_pDoc, *frame, frame);
    sheet.show();
    EXPECT_EQ(sheet.Tabs()->count(), 3);
    // The button goes with the I/O tab: hidden here on the first tab, visible once index 2 is
    // current.
    EXPECT_FALSE(sheet.ModuleButton()->isVisible());
    Shoot(sheet, "parameter-capacity.png");

    sheet.CapacityPage()->UnitsEdit()->setText(QStringLiteral("300"));
    // Applying writes through to the document: 300 units become a comment capacity of 3000, ten
    // for each unit.
    sheet.CapacityPage()->OnApply();
    EXPECT_EQ(frame->m_pDoc->m_nCommentCapacity, 3000);
    EXPECT_EQ(sheet.CapacityPage()->FreeLabel()->text(), QStringLiteral("5000"));

    sheet.Tabs()->setCurrentIndex(1);
    CEditListCtrl* list = sheet.LatchPage()->List();
    EXPECT_EQ(list->model()->rowCount(), 6);
    // The handler is called directly with a point inside the cell; a null CurrentEditor afterwards
    // means the press opened no editor.
    sheet.LatchPage()->OnLButtonDown(list->CellRect(2, 7).center());
    EXPECT_EQ(list->CurrentEditor(), nullptr);  // timers keep no latched range
    sheet.LatchPage()->OnLButtonDown(list->CellRect(5, 9).center());
    EXPECT_EQ(list->CurrentEditor(), nullptr);
    Shoot(sheet, "parameter-latched.png");

    sheet.Tabs()->setCurrentIndex(2);
    EXPECT_TRUE(sheet.ModuleButton()->isVisible());
    CCJTreeCtrl* tree = sheet.IoPage()->Tree();
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    // The main unit plus the two modules inserted above.
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, ItemCenter(tree, 102));
    EXPECT_TRUE(sheet.IoPage()->InfoLabel()->text().contains(QStringLiteral("AI1 ~ AI8")));
    Shoot(sheet, "parameter-io.png");
    sheet.reject();
}

TEST_F(ParameterSheetWindowTest, TheTreesRightPressMenu) {
    NewProject(0, "ZB05-20MR");
    CPlcParamDlg sheet(*frame->m_pDoc, *frame, frame);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(2);
    CCJTreeCtrl* tree = sheet.IoPage()->Tree();
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, ItemCenter(tree, kIoRootData));
    EXPECT_EQ(sheet.IoPage()->ContextMenu(), nullptr);

    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, ItemCenter(tree, kIoMainUnitData));
    QMenu* menu = sheet.IoPage()->ContextMenu();
    ASSERT_NE(menu, nullptr);
    // Separators are left out so that the count and the last entry cover real commands only.
    std::vector<int> commands;
    QAction* insert = nullptr;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            commands.push_back(action->data().toInt());
        }
        if (action->data().toInt() == 32890) {  // NV1-16O1
            insert = action;
        }
    }
    EXPECT_EQ(commands.size(), 21u);
    EXPECT_EQ(commands.back(), kCmdDeleteModule);
    ASSERT_NE(insert, nullptr);
    // The new module lands in the document with kind 1 and in the tree as child 1, because child 0
    // is the main unit.
    insert->trigger();
    ASSERT_EQ(frame->m_pDoc->m_modules.size(), 1u);
    EXPECT_EQ(frame->m_pDoc->m_modules[0].nKind, 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("NV1-16O1"));
    EXPECT_EQ(frame->m_bModified, 1);
    // The frame's own command of the same number is not run: no device
    // block was exported.
    menu->close();

    // The Delete key on the module.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, ItemCenter(tree, 101));
    // The key carries no target of its own, so the click that selects item 101 has to come first.
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_TRUE(frame->m_pDoc->m_modules.empty());
    sheet.reject();
}

TEST_F(ParameterSheetWindowTest, ModuleDialogsOneAfterAnother) {
    NewProject(0, "ZB05-20MR");
    frame->m_pDoc->InsertModule(0, 40);  // NV2-4AI2AO
    frame->m_pDoc->SetDaMode(1, 7);
    CPlcParamDlg sheet(*frame->m_pDoc, *frame, frame);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(2);
    CCJTreeCtrl* tree = sheet.IoPage()->Tree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, ItemCenter(tree, 101));
    std::vector<QString> titles;
    // Replaces the way the page runs a dialog: each one is shown, given a mode and accepted at
    // once, so the whole sequence finishes inside the button click below.
    sheet.IoPage()->m_runDialog = [&titles](QDialog& dialog) {
        dialog.show();
        if (auto* ad = qobject_cast<CAdChannelDlg*>(&dialog)) {
            titles.push_back(ad->Title()->text());
            Shoot(dialog, "analog-input.png");
            ad->Modes()->button(2)->click();
        } else if (auto* da = qobject_cast<CDaChannelDlg*>(&dialog)) {
            titles.push_back(da->Title()->text());
            EXPECT_EQ(da->Modes()->checkedId(), 0);  // a stored 7 shows as 0
            da->Modes()->button(3)->click();
        }
        dialog.accept();
    };
    // One click runs the input dialog and then the output dialog; comparing the whole vector
    // checks both their number and their order.
    sheet.ModuleButton()->click();
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("A1--第1个扩展的AD通道1"), QStringLiteral("DA1--第1个扩展的DA通道1")}));
    // The ids of the clicked buttons are what gets stored: 2 for the input, and 3 for the output
    // in place of the earlier 7.
    EXPECT_EQ(frame->m_pDoc->GetAdMode(1), 2);
    EXPECT_EQ(frame->m_pDoc->GetDaMode(1), 3);
    sheet.reject();
}

TEST_F(ParameterSheetWindowTest, TheFrameOpensTheSheet) {
    NewProject(0, "ZB05-20MR");
    QAction* parameters = frame->GetAction(32759);
    ASSERT_NE(parameters, nullptr);
    frame->UpdateCommandUi();
    EXPECT_TRUE(parameters->isEnabled());
    // The sheet is modal to the frame without holding up the caller.
    parameters->trigger();
    auto* sheet = qobject_cast<CPlcParamDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    // QPointer turns null once the sheet is destroyed. A deferred delete normally waits for the
    // event loop, so it is flushed by hand before the check.
    QPointer<CPlcParamDlg> closed(sheet);
    sheet->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    frame->OnTreeDoubleClick(kTreeParameters);
    // The first sheet is already destroyed, so the one found here was opened by the tree item.
    sheet = qobject_cast<CPlcParamDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    sheet->reject();
}

} // namespace
