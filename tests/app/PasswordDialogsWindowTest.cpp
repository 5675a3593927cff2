/*
 * Drives the password dialogs at three levels: built directly, run through CWindowPrompts, and
 * reached from frame commands that act on a project or a fake PLC. A modal dialog or message holds
 * up its caller, so the answer is queued in ModalAnswers before the step that opens it, and a
 * handler may queue a further answer for a message raised by its own dialog. Tests that hand the
 * frame a local CWindowPrompts need the fixture's script put back afterwards, since the frame
 * would otherwise keep a pointer to a destroyed object.
 */
#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "app/ui/WindowPrompts.h"
#include "document/ui/PasswordDialogs.h"
#include "link/PlcFrames.h"
#include "WindowShots.h"
#include "tests/support/FakePlc.h"
#include "tests/support/RecordingSerialDevice.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Presses the OK button of a dialog.
void PressOk(QWidget* dialog) {
    // A failed ASSERT leaves only this helper; the failure is recorded, but the calling test
    // carries on.
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Replaces the text by key events, as a user would, so the field's handling of typed input takes
// part. The old text is deleted first; otherwise retyping a confirmation would add to the earlier
// entry.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The frame brings the resource texts.
using PasswordDialogsWindow = FrameTest;

TEST_F(PasswordDialogsWindow, FieldsShowNoDigitsAndKeepEightBytes) {
    // Twenty characters, more than the field takes: pasting them leaves the first eight, 01234567.
    QApplication::clipboard()->setText(QStringLiteral("0123456789ABCDEFGHIJ"));
    CChangeProjectPasswordDlg dialog({});
    for (QLineEdit* edit : {dialog.OldEdit(), dialog.NewEdit(), dialog.ConfirmEdit()}) {
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    }
    dialog.NewEdit()->setFocus();
    QTest::keyClick(dialog.NewEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.NewEdit()->text(), "01234567");
    // Accessors return null for a field the dialog does not have; the change dialog has old, new
    // and confirm fields but no single password field.
    EXPECT_EQ(dialog.PasswordEdit(), nullptr);
    EXPECT_EQ(dialog.Levels()->checkedId(), 0);
    EXPECT_TRUE(dialog.OptionBox()->isChecked());
    dialog.grab().save(QStringLiteral("/tmp/vantor-shots/change-project-password.png"));
}

TEST_F(PasswordDialogsWindow, ARefusedEntryShowsItsMessageAndKeepsTheDialogOpen) {
    ModalAnswers modals;
    CSetPasswordDlg dialog({});
    dialog.show();
    Type(dialog.NewEdit(), "1234ABCD");
    Type(dialog.ConfirmEdit(), "1234ABCE");
    // Queued before OK is pressed, because the click does not return until the message has been
    // answered.
    modals.ExpectMessage();
    PressOk(&dialog);
    // Rejected is also the result of a dialog that has not finished, so the visibility check is
    // what shows that it is still open.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.isVisible());

    // Only the confirmation is typed again; the new password is still in its field from the first
    // try.
    Type(dialog.ConfirmEdit(), "1234ABCD");
    dialog.Levels()->button(2)->setChecked(true);
    PressOk(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strNew, "1234ABCD");
    EXPECT_EQ(dialog.m_nLevel, 2);
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(modals.messages, (std::vector<std::string>{"2次输入密码不一致!"}));
}

TEST_F(PasswordDialogsWindow, ConnectedOnTheJqxLineTheChangeDialogNotesAndEnds) {
    ModalAnswers modals;
    CChangePasswordDlg dialog({true, true});
    dialog.show();
    Type(dialog.OldEdit(), "00000000");
    Type(dialog.NewEdit(), "abcdef01");
    Type(dialog.ConfirmEdit(), "abcdef01");
    // This message is a note and not a refusal: the same press of OK ends the dialog as accepted.
    modals.ExpectMessage();
    PressOk(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(modals.messages, (std::vector<std::string>{"新密码将在程序写入后起作用!"}));
}

TEST_F(PasswordDialogsWindow, ThePromptsRunTheDialogsAndHandBackTheirFields) {
    QWidget parent;
    CWindowPrompts prompts(&parent);
    ModalAnswers modals;
    // Runs while AskSetProjectPassword is waiting on its dialog, so what is typed and chosen here
    // comes back in the answer below.
    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CPasswordDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        Type(dialog->NewEdit(), "0000FFFF");
        Type(dialog->ConfirmEdit(), "0000FFFF");
        dialog->OptionBox()->setChecked(false);
        dialog->Levels()->button(1)->setChecked(true);
        PressOk(dialog);
    });
    const std::optional<NewPasswordAnswer> answer = prompts.AskSetProjectPassword({});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->strNew, "0000FFFF");
    EXPECT_EQ(answer->nLevel, 1);
    EXPECT_EQ(answer->bOption, 0);

    modals.Expect([](QWidget* modal) {
        auto* dialog = qobject_cast<CPasswordDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    // A rejected dialog gives an empty optional, which keeps a cancel apart from an answer.
    EXPECT_FALSE(prompts.AskProgramPassword({}));
    EXPECT_TRUE(modals.Done());
}

TEST_F(PasswordDialogsWindow, TheProjectPasswordCommandKeepsAShortEntryOutOfTheProject) {
    NewProject();
    // Cleared so that the zero expected at the end shows the refused entry did not mark the
    // project as changed.
    frame->m_bModified = 0;
    CWindowPrompts prompts(frame);
    frame->SetPrompts(&prompts);
    ModalAnswers modals;
    modals.Expect([&modals](QWidget* modal) {
        auto* dialog = qobject_cast<CPasswordDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        Type(dialog->NewEdit(), "1234567");
        Type(dialog->ConfirmEdit(), "1234567");
        // Seven characters are one short, so OK brings up a message while the dialog is still
        // running. Its answer is queued from inside the handler, and the reject afterwards lets
        // the command return.
        modals.ExpectMessage();
        PressOk(dialog);
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
    });
    frame->RunCommand(32998);
    // Put back before prompts goes out of scope at the end of the test.
    frame->SetPrompts(&script);
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.messages, (std::vector<std::string>{"密码字数必须为8!"}));
    EXPECT_EQ(frame->m_nProjectPasswordState, 0);
    EXPECT_EQ(frame->m_strProjectPassword, "52718364");
    EXPECT_EQ(frame->m_bModified, 0);
}

// The PLC menu's password command on a connected frame: the real dialog,
// typed into, and the fake PLC behind the link.
class PlcPasswordWindowTest : public FrameTest {
protected:
    // The device factory is set before the link is made and opened, so the traffic goes to the
    // fake PLC. m_bConnected is set by hand, and only after InitComm has succeeded, because a
    // failed ASSERT returns early.
    void SetUp() override {
        FrameTest::SetUp();
        NewProject();
        frame->m_makeSerialDevice = [this] { return std::make_unique<RecordingSerialDevice>(record, &plc); };
        frame->m_pLink = frame->MakeLink();
        ASSERT_TRUE(frame->m_pLink->InitComm(plc.DevicePath(), plc.Format(), 500, 2048, 2048));
        frame->m_bConnected = 1;
    }
    // The test's local prompts object is already destroyed here, so the script goes back first.
    // The link is released while plc still exists, and the factory is cleared because it captures
    // this fixture.
    void TearDown() override {
        frame->SetPrompts(&script);
        frame->m_pLink.reset();
        frame->m_bConnected = 0;
        frame->m_makeSerialDevice = nullptr;
        FrameTest::TearDown();
    }
    // The password frames the PLC was sent.
    std::vector<std::vector<uint8_t>> PasswordFrames() const {
        std::vector<std::vector<uint8_t>> frames;
        for (const std::vector<uint8_t>& request : plc.Requests(kFnCommand)) {
            // Bytes 2 and 3 pick the password frames out of all the command requests.
            if (request[2] == 'P' && request[3] == 'S') {
                frames.push_back(request);
            }
        }
        return frames;
    }

    // The serial devices hold a plain pointer to this object, so it has to outlive the link.
    FakePlc plc;
    std::shared_ptr<RecordingSerialDevice::Record> record = std::make_shared<RecordingSerialDevice::Record>();
};

TEST_F(PlcPasswordWindowTest, ANewPasswordIsTypedTwiceAndGoesWithItsLevel) {
    CWindowPrompts prompts(frame);
    frame->SetPrompts(&prompts);
    ModalAnswers modals;
    modals.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CPasswordDlg*>(modal);
        // Closes the wrong dialog before returning; left open, it would keep the triggered command
        // waiting.
        if (dialog == nullptr || dialog->GetKind() != CPasswordDlgModel::Kind::Set) {
            ADD_FAILURE() << "not the set-password dialog";
            modal->close();
            return;
        }
        // With no password set on the PLC there is no old one to ask for.
        EXPECT_EQ(dialog->OldEdit(), nullptr);
        Type(dialog->NewEdit(), "0BADCAFE");
        Type(dialog->ConfirmEdit(), "0BADCAFF");
        QTest::mouseClick(dialog->Levels()->button(1), Qt::LeftButton);
        ASSERT_TRUE(dialog->grab().save(QString::fromStdString(ShotPath("plc-password-set.png"))));
        // The second entry differs: refused before anything is sent.
        modals.ExpectMessage();
        PressOk(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(PasswordFrames().empty());
        Type(dialog->ConfirmEdit(), "0BADCAFE");
        PressOk(dialog);
    });
    frame->UpdateCommandUi();
    QAction* set = frame->GetAction(32962);
    // Triggering a disabled action does nothing, so this has to hold before the handler can be
    // reached.
    ASSERT_TRUE(set->isEnabled());
    set->trigger();
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.messages, (std::vector<std::string>{"2次输入密码不一致!"}));
    const std::vector<std::vector<uint8_t>> frames = PasswordFrames();
    // Only the second press of OK sends a frame. Its byte 5 is the level button's id plus one:
    // button 1 gives 2, the same value the PLC then reports as its password state.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(frames[0].begin() + 4, frames[0].begin() + 10),
              (std::vector<uint8_t>{0x00, 0x02, 0x0B, 0x1D, 0xD1, 0xFE}));
    EXPECT_EQ(plc.Word(kWordPasswordState), 2);
}

TEST_F(PlcPasswordWindowTest, AProtectedPlcAsksTheOldPasswordInTheChangeDialog) {
    // A password already on the PLC makes the same command open the change dialog instead of the
    // set dialog.
    plc.SetPassword("11112222", 3);
    CWindowPrompts prompts(frame);
    frame->SetPrompts(&prompts);
    ModalAnswers modals;
    modals.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CPasswordDlg*>(modal);
        if (dialog == nullptr || dialog->GetKind() != CPasswordDlgModel::Kind::Change) {
            ADD_FAILURE() << "not the change-password dialog";
            modal->close();
            return;
        }
        Type(dialog->OldEdit(), "11112222");
        Type(dialog->NewEdit(), "33334444");
        Type(dialog->ConfirmEdit(), "33334444");
        QTest::mouseClick(dialog->Levels()->button(2), Qt::LeftButton);
        ASSERT_TRUE(dialog->grab().save(QString::fromStdString(ShotPath("plc-password-change.png"))));
        PressOk(dialog);
    });
    frame->UpdateCommandUi();
    frame->GetAction(32962)->trigger();
    EXPECT_TRUE(modals.Done());
    const std::vector<std::vector<uint8_t>> frames = PasswordFrames();
    // The old password goes out first in an unlock frame, then the new one with its level, where
    // button 2 gives 3.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][5], kPasswordUnlock);
    EXPECT_EQ(frames[1][5], 3);
    EXPECT_EQ(plc.Word(kWordPasswordState), 3);
}

using LockedProjectWindowTest = FrameTest;

TEST_F(LockedProjectWindowTest, ALockedProjectAsksThroughTheEnterPasswordDialog) {
    NewProject();
    // The lock is set straight on the frame and saved with the project, so that opening the file
    // again has to ask for the password.
    frame->m_nProjectPasswordState = 1;
    frame->m_strProjectPassword = "1234ABCD";
    const std::string path = PathOf("locked.rnx");
    SaveAs(path);
    frame->OnFileClose();

    // The frame's own prompts: the real dialog, refusing a short entry first.
    CWindowPrompts prompts(frame);
    frame->SetPrompts(&prompts);
    ModalAnswers modals;
    modals.Expect([&modals](QWidget* modal) {
        auto* dialog = qobject_cast<CEnterPasswordDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->PasswordEdit()->echoMode(), QLineEdit::Password);
        Type(dialog->PasswordEdit(), "1234");
        modals.ExpectMessage();
        PressOk(dialog);
        // Eight characters pass the length check, so this press of OK closes the dialog and the
        // text goes on to be compared.
        Type(dialog->PasswordEdit(), "1234abcd");
        PressOk(dialog);
    });
    // Returns 1 in spite of the wrong password: the project opens, but with editing off.
    EXPECT_EQ(frame->OpenProject(path), 1);
    frame->SetPrompts(&script);
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.messages, (std::vector<std::string>{"密码字数必须为8!"}));
    // The comparison is exact: lower-case digits do not open it.
    EXPECT_EQ(frame->m_bEditEnabled, 0);
    // OK was pressed twice but one failure is counted; the entry refused for its length does not
    // add to it.
    EXPECT_EQ(frame->m_nPasswordFailures, 1);
}

} // namespace
