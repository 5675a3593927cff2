// The print setup and preview-choice windows over their models, shown
// offscreen and grabbed.

#include "FrameFixture.h"
#include "PreviewPages.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/PrintRun.h"
#include "app/ui/PrintSetupDlg.h"
#include "program/CommentStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>

namespace {

// Runs the setup and preview-choice windows over real models, operates their widgets as a user
// would, and checks what reaches the model and the frame. The dialogs are shown without a blocking
// exec, so the tests call processEvents before they grab a picture. Some signals are emitted by
// hand, because changing a widget from code does not raise the ones a mouse press would. The last
// test follows a choice from the setup command through the frame's settings to the preview.
void Grab(QWidget& widget, const std::string& name) {
    const std::string path = (std::filesystem::temp_directory_path() / (name + ".png")).string();
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(path)));
}

// Closes the message box a refused entry shows.
void CloseNextMessageBox() {
    // This has to be called before the action that opens the box. The zero timer waits in the
    // queue until the box runs its own event loop, which would otherwise block the test. If no
    // modal window is open by then, nothing happens.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
}

using PrintSetupWindowTest = FrameTest;

TEST_F(PrintSetupWindowTest, TheThreePagesShowAndTakeTheModel) {
    NewProject(0);
    AppendProgram("chart", 0);  // SFC
    CPrintSetupModel model;
    std::vector<PrintableProgram> programs;
    frame->BuildPrintableList(programs);
    // The dialog works on this model by reference, so the model is filled first and has to outlive
    // the window.
    model.Init(*frame, programs);
    CPrintSetupDlg dialog(model, PrintPaper{});
    dialog.show();
    QApplication::processEvents();
    Grab(dialog, "vantor-print-setup-content");

    // The range of the instruction list, from its item.
    CCJTreeCtrl* tree = dialog.ContentPage()->Tree();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "工程");
    QTreeWidgetItem* first = tree->WidgetItem(model.content.ProgramItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    first->setCheckState(0, Qt::Checked);
    // The tick made in the widget has to arrive in the model's tree, which is what the result is
    // built from.
    EXPECT_TRUE(model.content.Tree().GetCheck(model.content.ProgramItem(0)));
    tree->setCurrentItem(first);
    // Setting the current item does not count as a press on the row, so the signal that loads the
    // range is sent by hand.
    emit tree->rowPressed(model.content.ProgramItem(0));
    EXPECT_TRUE(dialog.ContentPage()->ApplyButton()->isEnabled());
    dialog.ContentPage()->FirstEdit()->setText("0");
    dialog.ContentPage()->LastEdit()->setText("5");
    CloseNextMessageBox();
    dialog.ContentPage()->OnApplyRange();  // 0-5 is past the empty program
    // The refused entry is replaced by the stored last step, which is 0.
    EXPECT_EQ(dialog.ContentPage()->LastEdit()->text(), "0");

    // A root check reaches every item on the screen.
    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The second program was never touched itself, so its tick shows that the model's pass-down is
    // drawn back into the widgets.
    EXPECT_EQ(tree->WidgetItem(model.content.ProgramItem(1))->checkState(0), Qt::Checked);

    dialog.Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    Grab(dialog, "vantor-print-setup-margins");
    dialog.MarginPage()->TopEdit()->setText("abc");
    CloseNextMessageBox();
    // The text "abc" is no number, so accept shows a message, closed by the timer set just before,
    // and does not end the dialog.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());  // refused: stays open
    dialog.MarginPage()->TopEdit()->setText("2.5");

    dialog.Tabs()->setCurrentIndex(2);
    CPrintHeaderFooterPage* page = dialog.HeaderFooterPage();
    page->FooterRadio()->click();
    // The default footer has its page number in slot 1, so the combo box moves there with the
    // switch of part.
    EXPECT_EQ(page->SlotCombo()->currentIndex(), 1);
    page->SlotCombo()->setCurrentIndex(0);
    page->ContentList()->setCurrentRow(0);
    // Selecting a row from code does not send itemClicked, which the page needs to take the
    // content.
    emit page->ContentList()->itemClicked(page->ContentList()->item(0));
    EXPECT_EQ(page->TextEdit()->text(), "时间日期");
    // The choice has to be applied to the part before the dialog is accepted.
    page->ApplyButton()->click();
    QApplication::processEvents();
    Grab(dialog, "vantor-print-setup-header");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const PrintSetupResult result = model.Finish(*frame);
    EXPECT_FLOAT_EQ(result.fTop, 2.5f);
    EXPECT_EQ(result.footerChoices, (std::array<int32_t, 3>{kStrChoiceDate, 0, 0}));
    // Both programs became jobs through the tick on the root.
    EXPECT_EQ(result.jobs.size(), 2u);
}

TEST_F(PrintSetupWindowTest, ThePreviewChoiceOffersOnlyTheChosenLists) {
    PrintSettings settings;
    settings.bParameters = 1;
    CPrintPreviewModel model;
    model.Init(settings);
    CPrintPreviewDlg dialog(model);
    dialog.show();
    QApplication::processEvents();
    Grab(dialog, "vantor-print-preview-choice");
    EXPECT_TRUE(dialog.ChoiceRadio(0)->isEnabled());
    EXPECT_FALSE(dialog.ChoiceRadio(1)->isEnabled());
    EXPECT_TRUE(dialog.ChoiceRadio(2)->isEnabled());
    dialog.ChoiceRadio(2)->setChecked(true);
    dialog.accept();
    // The radio button's choice is read from the model after the dialog was accepted.
    EXPECT_EQ(model.GetChoice(), 2);
}

TEST_F(PrintSetupWindowTest, TheCommentListTickedInTheSetupWindowCanBePreviewed) {
    NewProject(0);
    frame->m_pDoc->GetCommentStore()->SetComment("X000", "start");
    // The user unticks the program and ticks the comment list in the window.
    script.printSetups.push_back([](CPrintSetupModel& model) {
        // The dialog lives inside the callback and works on the model the frame passes in; the
        // returned value tells the frame whether to take the result.
        CPrintSetupDlg dialog(model, PrintPaper{});
        dialog.show();
        CCJTreeCtrl* tree = dialog.ContentPage()->Tree();
        tree->WidgetItem(model.content.ProgramItem(0))->setCheckState(0, Qt::Unchecked);
        tree->WidgetItem(model.content.Tree().FindItemByData(kPrintTreeCommentList))->setCheckState(0, Qt::Checked);
        QApplication::processEvents();
        Grab(dialog, "vantor-print-setup-comment-list");
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });
    frame->RunCommand(32883);
    // With the one program unticked no job is left, yet the comment list alone is enough for a
    // preview.
    EXPECT_TRUE(frame->m_printSettings.jobs.empty());
    EXPECT_EQ(frame->m_printSettings.bCommentList, 1);

    CPrintPreviewModel model;
    model.Init(frame->m_printSettings);
    CPrintPreviewDlg dialog(model);
    dialog.show();
    QApplication::processEvents();
    Grab(dialog, "vantor-print-preview-comment-list");
    EXPECT_TRUE(dialog.ChoiceRadio(1)->isEnabled());
    EXPECT_FALSE(dialog.ChoiceRadio(2)->isEnabled());

    // Chosen there, the preview shows the comment page.
    int pages = 0;
    CountPreviewPages(pages, "vantor-preview-comment-list");
    // Choice 1 is the comment list, queued for the prompt that the preview command shows.
    script.previewChoices.push_back(1);
    frame->RunCommand(32965);
    // The hook counts into a local variable, and this fixture is the plain FrameTest, so the test
    // removes the hook itself.
    SetPreviewHook(nullptr);
    EXPECT_EQ(pages, 1);
    // The flag that marks the comment list as being printed is down again after the preview.
    EXPECT_EQ(frame->m_bPrintComments, 0);
}

} // namespace
