/*
 * Opens the report and project dialogs through the main frame's commands and works them with
 * simulated keys and clicks. A handler is queued with modals.Expect before the command that opens
 * the dialog; it runs while the dialog is open and has to close it, after which Done confirms that
 * it was used. Plain questions are answered through `script` instead. SetUp gives the tests one
 * short IL program and a comment store, and the results are read back from the document, the store
 * and the modified flag. Texts in the store are GBK, so Chinese ones are converted on the way in
 * and out.
 */
#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/ListCtrls.h"
#include "app/ui/UiText.h"
#include "document/ui/ReportDialogs.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kShots = QStringLiteral("/tmp/vantor-shots");

class ReportDialogsWindow : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Saving a picture does not create missing directories, so the folder is made first.
        QDir().mkpath(kShots);
        NewProject(0);
        doc = frame->m_pDoc;
        // The static_cast relies on NewProject(0) having made an IL program.
        auto& il = static_cast<CBooleanProgram&>(*doc->m_programs[0].pUnit);
        il.AppendLine(kIlInstruction, 1, "LD X001");
        il.AppendLine(kIlLineComment, -1, "; the pump");
        il.AppendLine(kIlInstruction, 5, "MOV K4X000 D8100");
        // The store has to exist before its pointer is taken for the tests.
        doc->EnsureCommentStore();
        store = doc->GetCommentStore();
        // Setup edits must not count, as several tests check that their own edit sets this flag.
        frame->m_bModified = 0;
    }

    // Presses the middle of a cell of a list.
    static void PressCell(CReportList* list, int row, int column) {
        // CellRect is used in viewport coordinates, so the click is sent to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(row, column).center());
    }

    // Returns the item texts of the menu with exactly this title, including its & marks. An
    // unknown title gives an empty list, so the contains checks then fail instead of crashing.
    QStringList MenuItems(const QString& title) const {
        QStringList items;
        for (QAction* menu : frame->menuBar()->actions()) {
            if (menu->text() == title) {
                for (QAction* item : menu->menu()->actions()) {
                    items << item->text();
                }
            }
        }
        return items;
    }

    CQY700Doc* doc = nullptr;
    CCommentStore* store = nullptr;
    ModalAnswers modals;
};

TEST_F(ReportDialogsWindow, TheCommentsItemOpensTheListWhoseCellsTakeTypingAndTheClipboard) {
    for (int n = 0; n < 40; ++n) {
        // Fills D8090 to D8129; D8104, for instance, gets number 14. The comment of D8100 is then
        // replaced below.
        store->SetComment("D" + std::to_string(8090 + n), platform::Utf8ToGbk("压力 " + std::to_string(n)));
    }
    store->SetComment("D8100", platform::Utf8ToGbk("出口压力"));
    modals.Expect([this](QWidget* modal) {
        auto* dialog = qobject_cast<CUsedElementListDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        QLineEdit* field = dialog->TypeCombo()->lineEdit();
        field->selectAll();
        // Typed in lower case on purpose: the jump must still find D8100, which is row 8100 of the
        // D list.
        QTest::keyClicks(field, "d8100");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible()) << "Enter goes to the element, it does not close";
        EXPECT_EQ(dialog->TypeCombo()->currentIndex(), 6);
        EXPECT_EQ(dialog->List()->GetTopIndex(), 8100);
        EXPECT_TRUE(dialog->grab().save(kShots + QStringLiteral("/used-elements.png")));

        // Typing into a comment cell, then a block from the real clipboard.
        PressCell(dialog->List(), 8101, CUsedElementListModel::kColumnComment);
        CListCellEdit* editor = dialog->List()->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        // D8101 already holds a comment, and typing replaces it whole; the old text is not kept in
        // front.
        QTest::keyClicks(editor, "outlet");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(dialog->m_list.GetText(8101, CUsedElementListModel::kColumnComment), "outlet");
        PressCell(dialog->List(), 8102, CUsedElementListModel::kColumnComment);
        QApplication::clipboard()->setText(QStringLiteral("流量\r\nlevel\r\n"));
        // The two clipboard lines fill D8102, where the editor is open, and D8103. The closing
        // line break must not count as a third, empty line, so D8104 keeps its comment with number
        // 14.
        QTest::keyClick(dialog->List()->CurrentEditor(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog->m_list.GetText(8103, CUsedElementListModel::kColumnComment), "level");
        EXPECT_EQ(platform::GbkToUtf8(dialog->m_list.GetText(8104, CUsedElementListModel::kColumnComment)), "压力 14");

        // Emptied and confirmed: the comment goes at once.
        PressCell(dialog->List(), 8100, CUsedElementListModel::kColumnComment);
        editor = dialog->List()->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        while (!editor->text().isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Backspace);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The store is checked while the dialog is still open: a removal does not wait for the
        // save button. The typed and pasted comments are looked up in the store after the save.
        EXPECT_EQ(store->GetComment("D8100"), "");
        dialog->SaveButton()->click();
    });
    frame->OnTreeDoubleClick(kTreeComments);
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(store->GetComment("D8101"), "outlet");
    EXPECT_EQ(platform::GbkToUtf8(store->GetComment("D8102")), "流量");
    EXPECT_EQ(store->GetComment("D8103"), "level");
    EXPECT_EQ(frame->m_bModified, 1);
}

TEST_F(ReportDialogsWindow, AnUnknownElementIsRefusedWithAMessage) {
    modals.Expect([this](QWidget* modal) {
        auto* dialog = qobject_cast<CUsedElementListDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->TypeCombo()->setEditText(QStringLiteral("X18"));
        // Queued inside the handler and before the click, because the message opens on top of the
        // dialog while click() is still running.
        modals.ExpectMessage();
        dialog->GotoButton()->click();
        // A refused element leaves both the chosen type and the list's position untouched.
        EXPECT_EQ(dialog->TypeCombo()->currentIndex(), 0);
        EXPECT_EQ(dialog->List()->GetTopIndex(), 0);
        dialog->reject();
    });
    frame->OnTreeDoubleClick(kTreeComments);
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(modals.messages, (std::vector<std::string>{"无此元件!"}));
}

TEST_F(ReportDialogsWindow, AliasesAreTypedInTheirRowsAndCheckedOnOk) {
    // The alias of label 64 is there to show that editing row 1 keeps the other entries.
    doc->m_aliases = {{64, "FILL"}};
    modals.Expect([this](QWidget* modal) {
        auto* dialog = qobject_cast<CPLabelAliasDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        PressCell(dialog->List(), 1, CPLabelAliasModel::kColumnLabel);
        EXPECT_EQ(dialog->List()->CurrentEditor(), nullptr) << "the label column is not edited";
        PressCell(dialog->List(), 1, CPLabelAliasModel::kColumnAlias);
        ASSERT_NE(dialog->List()->CurrentEditor(), nullptr);
        QTest::keyClicks(dialog->List()->CurrentEditor(), "a b");
        EXPECT_TRUE(dialog->grab().save(kShots + QStringLiteral("/aliases.png")));
        modals.ExpectMessage();
        // The alias with a blank is refused when the dialog is accepted, not while it is typed,
        // and the dialog stays open for a correction.
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible());
        dialog->m_list.SetText(1, CPLabelAliasModel::kColumnAlias, "pump");
        dialog->accept();
    });
    frame->RunCommand(33003);
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(modals.messages, (std::vector<std::string>{"别名“a b”中不能有空格!"}));
    // Row 1 stands for label 1. The alias arrives in capitals, "pump" as "PUMP", and is placed
    // before label 64.
    EXPECT_EQ(doc->m_aliases, (std::vector<PLabelAlias>{{1, "PUMP"}, {64, "FILL"}}));
    EXPECT_EQ(frame->m_bModified, 1);
}

TEST_F(ReportDialogsWindow, TheMemoryProgramCompilesFirstAndListsTheSteps) {
    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CMemoryProgramDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The line comment takes no row. LD starts at step 0 and fills one step, so MOV starts at
        // 1; MOV fills five, so the third row starts at 1 + 5 = 6.
        ASSERT_EQ(dialog->m_list.GetRowCount(), 3);
        EXPECT_EQ(dialog->m_list.GetText(1, CMemoryProgramModel::kColumnStep), "1");
        EXPECT_EQ(dialog->m_list.GetText(2, CMemoryProgramModel::kColumnStep), "6");
        EXPECT_TRUE(dialog->grab().save(kShots + QStringLiteral("/memory-program.png")));
        dialog->reject();
    });
    EXPECT_TRUE(frame->CanShowMemoryProgram());
    frame->RunCommand(32819);
    ASSERT_TRUE(modals.Done());
    // A password state of 1 locks the listing even though the program itself is unchanged.
    doc->m_programs[0].pUnit->m_nPasswordState = 1;
    EXPECT_FALSE(frame->CanShowMemoryProgram());
    doc->m_programs[0].pUnit->m_nPasswordState = 0;
}

TEST_F(ReportDialogsWindow, ProjectInformationEditsTheTitleAtOnceAndShowsTheFileDates) {
    EXPECT_FALSE(frame->CanShowProjectInfo()) << "a project without a file";
    SaveAs(PathOf("info.rnx"));
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 104, 2 and 7 mean 7 March 2004, shown as
    // 3/7/2004. Noon stays clear of the day's edges, and tm_isdst = -1 lets mktime work out
    // daylight saving.
    local.tm_year = 104;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    // The first entry is the access time, the second the modification time.
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, PathOf("info.rnx").c_str(), times, 0), 0);
    frame->m_bModified = 0;
    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CProjectInfoDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ModifiedField()->text(), QStringLiteral("3/7/2004"));
        // One character more than the field takes: 50 of the 51 arrive. The dialog is then
        // rejected, yet the title and the modified flag stay, since typing writes straight to the
        // document.
        QTest::keyClicks(dialog->TitleEdit(), QString(51, QLatin1Char('t')));
        EXPECT_TRUE(dialog->grab().save(kShots + QStringLiteral("/project-info.png")));
        dialog->reject();
    });
    frame->RunCommand(32750);
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(doc->m_strTitle, std::string(50, 't'));
    EXPECT_EQ(frame->m_bModified, 1);
}

TEST_F(ReportDialogsWindow, CleanUpAndBig5ConversionAskFirst) {
    // X001 is used by the program's first line and X020 by none, so a confirmed clean-up removes
    // just the latter.
    store->SetComment("X001", "kept");
    store->SetComment("X020", "unused");
    script.answers.push_back(PromptAnswer::Cancel);
    frame->RunCommand(32751);
    // The store is fetched from the document again, so the check does not depend on the command
    // keeping the same store object.
    EXPECT_EQ(frame->m_pDoc->GetCommentStore()->GetComment("X020"), "unused");
    script.answers.push_back(PromptAnswer::Yes);
    frame->RunCommand(32751);
    EXPECT_EQ(frame->m_pDoc->GetCommentStore()->GetComment("X020"), "");
    EXPECT_EQ(frame->m_pDoc->GetCommentStore()->GetComment("X001"), "kept");
    EXPECT_EQ(frame->m_bModified, 1);

    const std::string gb = "\xD5\xE2\xBA\xBA";
    const std::string big5 = "\xB3\x6F\xBA\x7E";
    doc->m_programs[0].strName = gb;
    frame->m_printSettings.headerTexts[1] = gb;
    frame->m_bModified = 0;
    script.answers.push_back(PromptAnswer::Cancel);
    // Cancel stops the conversion and returns false. No refers to the saving beforehand: the texts
    // are converted all the same and the result is true.
    EXPECT_FALSE(frame->OnConvertTextsToBig5());
    EXPECT_EQ(doc->m_programs[0].strName, gb);
    script.answers.push_back(PromptAnswer::No);
    EXPECT_TRUE(frame->OnConvertTextsToBig5());
    EXPECT_EQ(doc->m_programs[0].strName, big5);
    EXPECT_EQ(frame->m_printSettings.headerTexts[1], big5);
    EXPECT_EQ(frame->m_bModified, 1) << "No leaves the converted project modified";
    EXPECT_EQ(script.questions.back(), "转换之前是否保存工程?");
    // Called directly, the conversion changes the stored bytes but not the code page they are
    // shown in.
    EXPECT_EQ(platform::ProjectCodePage(), platform::CodePage::Gbk);
}

TEST_F(ReportDialogsWindow, TheConversionOffersToShowTheProjectTextsAsBig5) {
    doc->m_programs[0].strName = "\xD5\xE2\xBA\xBA";  // 这汉 in GB2312
    // Two questions come in turn: saving first, answered by the script, then a real message box
    // about the display, answered by the queued handler.
    script.answers.push_back(PromptAnswer::No);
    modals.Expect([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    frame->RunCommand(33007);
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(platform::ProjectCodePage(), platform::CodePage::Big5);
    const QList<QTreeWidgetItem*> shown =
        frame->GetProjectTreeCtrl()->findItems(QStringLiteral("這漢"), Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(shown.size(), 1) << "the program item shows the converted name in Big5";
    frame->GetProjectTreeCtrl()->grab().save(QStringLiteral("/tmp/vantor-tree-big5.png"));
    // The choice is the program's: back to GB2312 for the tests after this one.
    platform::SetProjectCodePage(platform::CodePage::Gbk);
    // Writes the restored choice to the settings too, so the stored value agrees with the one in
    // memory.
    WriteProjectCodePageSetting();
}

TEST_F(ReportDialogsWindow, TheMenusCarryTheCommandsWithTheirRules) {
    EXPECT_TRUE(MenuItems(QStringLiteral("文件(&F)")).contains(QStringLiteral("工程信息")));
    const QStringList edit = MenuItems(QStringLiteral("编辑(&E)"));
    EXPECT_TRUE(edit.contains(QStringLiteral("P标号别名(&M)")));
    EXPECT_TRUE(edit.contains(QStringLiteral("删除未用注释...(&U)")));
    EXPECT_TRUE(edit.contains(QStringLiteral("转换为繁体中文(Big5)(&B)")));
    EXPECT_TRUE(MenuItems(QStringLiteral("视图(&V)")).contains(QStringLiteral("内存程序(&M)")));
    EXPECT_TRUE(frame->CanEditAliases());
    // Aliases cannot be edited while m_bSyncUpdate is set, and the memory program needs
    // m_bEditEnabled. Both flags are put back after their check.
    doc->m_bSyncUpdate = 1;
    EXPECT_FALSE(frame->CanEditAliases());
    doc->m_bSyncUpdate = 0;
    frame->m_bEditEnabled = 0;
    EXPECT_FALSE(frame->CanShowMemoryProgram());
    frame->m_bEditEnabled = 1;
}

} // namespace
