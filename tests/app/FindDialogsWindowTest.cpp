/*
 * Runs the find, replace and go-to dialogs as real modal dialogs over the frame and checks what
 * reaches the editor. A recording editor takes the place of the instruction list window and keeps
 * each request it receives. Because a modal dialog blocks its caller, a test first queues a
 * handler that works the dialog, then runs the command, and compares the recorded requests once
 * the dialog has closed. The last test checks the Edit menu and the conditions under which its
 * commands are allowed.
 */
#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "app/ui/EditorFrame.h"
#include "document/FindRequests.h"
#include "document/ui/FindDialogs.h"
#include "RecordingEditor.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// An editor that takes the find and replace requests, as the instruction
// list and ladder editors do.
class RecordingEditor : public RecordingEditorFrame, public IFindReceiver {
public:
    using RecordingEditorFrame::RecordingEditorFrame;
    // Returning itself is what makes this editor a target for the dialogs. Without a receiver
    // nothing is sent.
    IFindReceiver* GetFindReceiver() override { return this; }
    void OnFindNext(const FindRequest& request) override { finds.push_back(request); }
    void OnReplace(const ReplaceRequest& request, int32_t mode) override {
        replaces.push_back(request);
        modes.push_back(mode);
    }
    // Static, so that tests can read the requests without a pointer to the editor the factory
    // made. They outlive that editor, so SetUp has to clear them for each test.
    static inline std::vector<FindRequest> finds;
    static inline std::vector<ReplaceRequest> replaces;
    static inline std::vector<int32_t> modes;
};

CEditorFrame* MakeRecordingEditor(CMainFrame& frame, int32_t kind) { return new RecordingEditor(frame, kind); }

class FindDialogsWindow : public FrameTest {
protected:
    // The factory must be registered before NewProject, which opens the instruction list window at
    // once and would otherwise make the real editor. The modified flag is cleared last, so that a
    // later 1 comes from the test.
    void SetUp() override {
        FrameTest::SetUp();
        RecordingEditor::finds.clear();
        RecordingEditor::replaces.clear();
        RecordingEditor::modes.clear();
        m_previous = CEditorFrame::RegisterFactory(kEditorIl, MakeRecordingEditor);
        NewProject(0);
        frame->m_bModified = 0;
    }
    // Puts the earlier factory back, as the registration is shared and would reach later tests in
    // the same process.
    void TearDown() override {
        CEditorFrame::RegisterFactory(kEditorIl, m_previous);
        FrameTest::TearDown();
    }

    static std::vector<int32_t> Codes() {
        std::vector<int32_t> codes;
        for (const FindRequest& request : RecordingEditor::finds) {
            codes.push_back(request.nOption);
        }
        return codes;
    }

    CEditorFrame::Factory m_previous = nullptr;
    ModalAnswers modals;
};

TEST_F(FindDialogsWindow, TheFindCommandHandsEachPressToTheEditor) {
    // Queued before RunCommand, which does not return until the dialog is closed. The handler must
    // therefore end the dialog itself, here with reject.
    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CFindDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->FindEdit(), " x10");
        dialog->Directions()->button(2)->click();
        dialog->Kinds()->button(1)->click();
        dialog->FindNextButton()->click();
        dialog->FindNextButton()->click();
        dialog->RestartButton()->click();
        dialog->FindNextButton()->click();
        dialog->reject();
    });
    frame->RunCommand(32742);
    // If the handler had not run, its checks would be skipped without a word. An ASSERT inside it
    // leaves the handler alone and not the test.
    ASSERT_TRUE(modals.Done());
    // The first press sends 12, the repeat 11, and the press after the restart button 12 again.
    EXPECT_EQ(Codes(), (std::vector<int32_t>{12, 11, 12}));
    // The leading blank is part of the text searched for and is not trimmed.
    EXPECT_EQ(RecordingEditor::finds.at(0).strText, " x10");
    EXPECT_EQ(frame->m_bModified, 0);
}

TEST_F(FindDialogsWindow, ReplaceButtonsFollowTheirTextsAndEveryReplaceMarksTheProject) {
    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CReplaceDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->FindNextButton()->isEnabled());
        EXPECT_FALSE(dialog->ReplaceButton()->isEnabled());
        // Blanks alone do not enable the find button, yet together with one blank as replacement
        // they enable all three replace buttons. The text typed later is added to them, which
        // gives "  D0" and " D1" below.
        QTest::keyClicks(dialog->FindEdit(), "  ");
        EXPECT_FALSE(dialog->FindNextButton()->isEnabled());
        QTest::keyClicks(dialog->ReplaceEdit(), " ");
        EXPECT_TRUE(dialog->ReplaceButton()->isEnabled());
        EXPECT_TRUE(dialog->ReplaceInProjectButton()->isEnabled());
        EXPECT_TRUE(dialog->ReplaceInProgramButton()->isEnabled());
        QTest::keyClicks(dialog->FindEdit(), "D0");
        EXPECT_TRUE(dialog->FindNextButton()->isEnabled());
        QTest::keyClicks(dialog->ReplaceEdit(), "D1");
        dialog->grab().save(QStringLiteral("/tmp/vantor-shots/replace.png"));
        dialog->ReplaceInProgramButton()->click();
        dialog->MoveCommentBox()->setChecked(false);
        dialog->ReplaceInProjectButton()->click();
        dialog->Directions()->button(2)->click();
        dialog->FindNextButton()->click();
        dialog->FindNextButton()->click();
        dialog->reject();
    });
    frame->RunCommand(32741);
    ASSERT_TRUE(modals.Done());
    // 513 is 512 + 1, sent while the comment box was still checked. Unchecking it drops the 1, so
    // the project button sends a plain 256.
    EXPECT_EQ(RecordingEditor::modes, (std::vector<int32_t>{513, 256}));
    ASSERT_EQ(RecordingEditor::replaces.size(), 2u);
    EXPECT_EQ(RecordingEditor::replaces[0].strFind, "  D0");
    EXPECT_EQ(RecordingEditor::replaces[0].strReplace, " D1");
    EXPECT_EQ(Codes(), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(frame->m_bModified, 1);
}

TEST_F(FindDialogsWindow, WithoutAReceiverNothingIsSentOrMarked) {
    // The dialog asks a function for its receiver, and this one returns null. It is never shown,
    // but its buttons still work when clicked from code.
    CReplaceDlg dialog([] { return static_cast<IFindReceiver*>(nullptr); }, *frame, frame);
    QTest::keyClicks(dialog.FindEdit(), "D0");
    QTest::keyClicks(dialog.ReplaceEdit(), "D1");
    dialog.ReplaceButton()->click();
    EXPECT_EQ(frame->m_bModified, 0);
    EXPECT_TRUE(RecordingEditor::replaces.empty());
}

TEST_F(FindDialogsWindow, GoToTakesAnIntegerOnly) {
    modals.Expect([this](QWidget* modal) {
        auto* dialog = qobject_cast<CGotoDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->StepEdit()->setText(QStringLiteral("1.5"));
        // The message box opens inside accept and is modal too, so its answer has to be queued
        // first.
        modals.ExpectMessage();
        dialog->accept();
        // A refused value keeps the dialog open, so the same handler can correct it to 12 and
        // accept again.
        EXPECT_TRUE(dialog->isVisible());
        dialog->StepEdit()->setText(QStringLiteral("12"));
        dialog->accept();
    });
    EXPECT_EQ(CGotoDlg::AskStep(frame), std::optional<int32_t>(12));
    EXPECT_EQ(modals.messages, (std::vector<std::string>{"请键入一个整数。"}));
}

TEST_F(FindDialogsWindow, TheEditMenuCarriesTheCommandsWithTheirRules) {
    QStringList edit;
    for (QAction* title : frame->menuBar()->actions()) {
        if (title->text() == QStringLiteral("编辑(&E)")) {
            for (QAction* item : title->menu()->actions()) {
                edit << item->text();
            }
        }
    }
    EXPECT_TRUE(edit.contains(QStringLiteral("查找...(&F)")));
    EXPECT_TRUE(edit.contains(QStringLiteral("替换...(&R)")));
    EXPECT_TRUE(edit.contains(QStringLiteral("列表查找...(&H)\tCtrl+F")));  // the editor's key
    EXPECT_TRUE(frame->CanFind() && frame->CanReplace() && frame->CanListFind());
    // A running simulation rules out replacing, which changes the program, but not finding.
    // Switching editing off rules out all three commands.
    frame->m_bSimulating = 1;
    EXPECT_FALSE(frame->CanReplace());
    EXPECT_TRUE(frame->CanFind());
    frame->m_bSimulating = 0;
    frame->m_bEditEnabled = 0;
    EXPECT_FALSE(frame->CanFind() || frame->CanReplace() || frame->CanListFind());
    frame->m_bEditEnabled = 1;
    // Only the type is changed while the unit stays an instruction list, so the type is set back
    // at the end.
    frame->m_pDoc->m_programs[0].nType = kProgramSfc;
    EXPECT_FALSE(frame->CanFind());
    EXPECT_TRUE(frame->CanListFind());
    frame->m_pDoc->m_programs[0].nType = kProgramIl;
}

} // namespace
