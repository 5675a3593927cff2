// The PLC password commands end to end against the fake PLC, and the
// unlock step the transfers run first.

#include "FrameLinkFixture.h"

#include "document/QY700Doc.h"
#include "link/LinkTexts.h"

namespace {

// Runs the document's password commands and its unlock step against a fake PLC that keeps its own
// password state. A command reads the state word first, then takes the user's answer from the
// script, then sends its password frames. Answers must therefore be queued before the call, and a
// leftover one shows that a prompt never came. The document remembers whether the PLC is unlocked.
// On the JQX line a set or delete only leaves the new password in the frame for the program write.
class PasswordTest : public FrameLinkTest {
protected:
    void SetUp() override {
        FrameLinkTest::SetUp();
        doc = std::make_unique<CQY700Doc>(&frame);
    }
    void TearDown() override {
        // The document holds a pointer to the frame, so it goes before the base fixture is torn
        // down.
        doc.reset();
        FrameLinkTest::TearDown();
    }
    void Connect(bool ascii = false) { ConnectDirectly(ascii); }

    // The password frames the PLC was sent: code and the packed bytes.
    std::vector<std::vector<uint8_t>> PasswordFrames() const {
        std::vector<std::vector<uint8_t>> frames;
        for (const FakePlcRequest& request : plc.Log()) {
            if (request.frame[1] == kFnCommand && request.frame[2] == 'P') {
                // Bytes 4 and 5 are the code and 6 to 9 the packed password. The frame must have
                // at least 10 bytes for this range.
                frames.emplace_back(request.frame.begin() + 4, request.frame.begin() + 10);
            }
        }
        return frames;
    }

    std::unique_ptr<CQY700Doc> doc;
};

TEST_F(PasswordTest, SetUnlockDeleteOnAPlcWithoutPassword) {
    Connect();
    // Choice 1 of the dialog is level 2, seen both as the code in the frame and in the state word.
    script.plcPasswordsSet.push_back(NewPasswordAnswer{"1234abcd", 1});
    doc->OnPlcPasswordSet();
    EXPECT_TRUE(plc.HasPassword());
    EXPECT_EQ(plc.Word(kWordPasswordState), 2);
    EXPECT_EQ(PasswordFrames(), (std::vector<std::vector<uint8_t>>{{0x00, 0x02, 0x12, 0x34, 0x1B, 0xCD}}));
    // Setting a password does not unlock the PLC for this document. The user still has to prove
    // it.
    EXPECT_EQ(doc->m_bPlcUnlocked, 0);
    EXPECT_TRUE(script.messages.empty());

    // A wrong password is refused by the PLC.
    script.passwords.push_back(std::string("11111111"));
    doc->OnPlcPasswordUnlock();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrWrongPassword)}));
    EXPECT_EQ(doc->m_bPlcUnlocked, 0);
    // The letters are hex digits, so upper case matches the password set in lower case.
    script.passwords.push_back(std::string("1234ABCD"));
    doc->OnPlcPasswordUnlock();
    EXPECT_EQ(doc->m_bPlcUnlocked, 1);
    EXPECT_TRUE(plc.IsUnlocked());

    plc.ClearLog();
    script.passwords.push_back(std::string("1234abcd"));
    doc->OnPlcPasswordDelete();
    EXPECT_FALSE(plc.HasPassword());
    // The delete proves the password again although the PLC is already unlocked. The second frame
    // then carries code 0, which removes the password.
    ASSERT_EQ(PasswordFrames().size(), 2u);
    EXPECT_EQ(PasswordFrames()[1], (std::vector<uint8_t>{0x00, 0x00, 0x52, 0x71, 0x83, 0x64}));
    EXPECT_EQ(script.messages.size(), 1u);
}

// The dialog's level choice travels as the frame's code; a PLC that
// refuses it says so and keeps its state.
TEST_F(PasswordTest, TheSetFrameCarriesTheLevel) {
    Connect();
    script.plcPasswordsSet.push_back(NewPasswordAnswer{"0badcafe", 1});
    doc->OnPlcPasswordSet();
    ASSERT_EQ(PasswordFrames().size(), 1u);
    EXPECT_EQ(PasswordFrames()[0][1], 2);
    EXPECT_EQ(plc.Word(kWordPasswordState), 2);
    ASSERT_EQ(script.passwordContexts.size(), 1u);
    EXPECT_TRUE(script.passwordContexts[0].bConnected);

    // Takes the password away again, so that the next command sets a new one and does not ask for
    // the old.
    plc.SetPassword("", 0);
    plc.ClearLog();
    plc.InjectFault(FakePlcFault::Exception, 1, kFnCommand);
    script.plcPasswordsSet.push_back(NewPasswordAnswer{"0badcafe", 2});
    doc->OnPlcPasswordSet();
    ASSERT_EQ(PasswordFrames().size(), 1u);
    // Choice 2 travels as code 3. The frame did reach the PLC, and only its answer was the
    // exception.
    EXPECT_EQ(PasswordFrames()[0][1], 3);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrSetPasswordFailed)}));
    EXPECT_FALSE(plc.HasPassword());
}

TEST_F(PasswordTest, ChangeNeedsTheOldPassword) {
    Connect(true);
    plc.SetPassword("00001111", 3, 4);
    // Old password, new password and choice. The old one is wrong, so the command ends before the
    // new one is set.
    script.plcPasswordsChanged.push_back(ChangedPasswordAnswer{"99999999", "22223333", 0});
    doc->OnPlcPasswordSet();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrWrongPassword)}));
    script.plcPasswordsChanged.push_back(ChangedPasswordAnswer{"00001111", "22223333", 0});
    doc->OnPlcPasswordSet();
    // Choice 0 gives level 1 in the low byte, and the high byte keeps the 4 it had before.
    EXPECT_EQ(plc.Word(kWordPasswordState), 0x401);
    EXPECT_EQ(doc->m_bPlcUnlocked, 0);
    EXPECT_TRUE(script.AllAnswered());
}

TEST_F(PasswordTest, JqxLineKeepsThePasswordForTheProgramWrite) {
    frame.m_bJQXModel = 1;
    Connect();
    script.plcPasswordsSet.push_back(NewPasswordAnswer{"89abcdef", 2});
    doc->OnPlcPasswordSet();
    EXPECT_EQ(frame.m_strPlcPassword, "89abcdef");
    // The same step from choice to level as in the frames of the other line: 2 becomes 3. No frame
    // is sent here.
    EXPECT_EQ(frame.m_nPlcPasswordLevel, 3);
    EXPECT_TRUE(PasswordFrames().empty());
    EXPECT_FALSE(plc.HasPassword());

    plc.SetPassword("89ABCDEF", 3);
    script.passwords.push_back(std::string("89abcdef"));
    doc->OnPlcPasswordDelete();
    // The cleared value takes the place of the password stored above, with level 0, so the next
    // program write removes the password from the PLC.
    EXPECT_EQ(frame.m_strPlcPassword, kClearedPlcPassword);
    EXPECT_EQ(frame.m_nPlcPasswordLevel, 0);
    EXPECT_EQ(PasswordFrames().size(), 1u);  // the unlock only
    EXPECT_TRUE(plc.HasPassword());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrPasswordDeletedAfterWrite)}));
}

TEST_F(PasswordTest, CommandsNeedAConnectedLinkAndAReadableState) {
    doc->OnPlcPasswordSet();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrNotConnected)}));
    // The commands are enabled by the link alone, so the answer changes as soon as it is
    // connected.
    EXPECT_FALSE(CQY700Doc::OnUpdatePlcPassword());
    Connect();
    EXPECT_TRUE(CQY700Doc::OnUpdatePlcPassword());
    // Hits the state read, the first request of the command. It fails before a password is asked
    // for, so none is queued.
    plc.InjectFault(FakePlcFault::WrongFunction);
    doc->OnPlcPasswordUnlock();
    EXPECT_EQ(script.messages.back(), Text(kStrReadPasswordStateFailed));
    // Nothing protected: unlock asks nothing, delete only notes it.
    doc->OnPlcPasswordUnlock();
    doc->OnPlcPasswordDelete();
    EXPECT_EQ(doc->m_bPlcUnlocked, 1);
    EXPECT_TRUE(linkScript.asked.empty());
    EXPECT_TRUE(script.AllAnswered());
}

TEST_F(PasswordTest, UnlockStepFollowsItsRule) {
    Connect();
    // State word 0x402: level 2 with 4 in the high byte.
    plc.SetPassword("13572468", 2, 4);
    // Level 1 only: a level-2 PLC needs nothing.
    EXPECT_EQ(doc->UnlockPlc(UnlockRule::Level1, kStrReadFailed), 1);
    EXPECT_TRUE(linkScript.asked.empty());
    EXPECT_TRUE(script.AllAnswered());
    // Cancel gives the operation's text.
    script.passwords.push_back(std::nullopt);
    // The prompt was cancelled, so the status takes the text the caller passed in. A wrong
    // password below has a text of its own.
    EXPECT_EQ(doc->UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed), 0);
    EXPECT_EQ(Utf8(doc->m_strLinkStatus), Text(kStrWriteFailed));
    script.passwords.push_back(std::string("00000000"));
    EXPECT_EQ(doc->UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed), 0);
    EXPECT_EQ(Utf8(doc->m_strLinkStatus), Text(kStrWrongPassword));
    // A password of other than 8 digits never reaches the PLC.
    plc.ClearLog();
    // Seven digits. The length is checked after the prompt but before sending, so the cleared log
    // stays empty.
    script.passwords.push_back(std::string("1357246"));
    EXPECT_EQ(doc->UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed), 0);
    EXPECT_TRUE(PasswordFrames().empty());
    script.passwords.push_back(std::string("13572468"));
    EXPECT_EQ(doc->UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed), 1);
    // Once unlocked, a high-byte-4 state asks no more.
    EXPECT_EQ(doc->UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed), 1);
    // The state is read on each call, even when already unlocked, so a silent PLC still makes the
    // step fail.
    plc.InjectFault(FakePlcFault::NoAnswer);
    EXPECT_EQ(doc->UnlockPlc(UnlockRule::AnyLevel, kStrWriteFailed), 0);
    EXPECT_EQ(Utf8(doc->m_strLinkStatus), Text(kStrReadPasswordStateFailed));
}

TEST_F(PasswordTest, PasswordStateAndLevelReads) {
    Connect(true);
    plc.SetPassword("12345678", 1, 4);
    // The level is a word of its own, apart from the state, and is handed back unchanged.
    plc.SetWord(kWordPasswordLevel, 0x5A3C);
    EXPECT_EQ(doc->ReadPasswordState(), 0x401);
    EXPECT_EQ(doc->ReadPasswordLevel(), 0x5A3C);
    plc.InjectFault(FakePlcFault::BadCrc);
    // A state word is 0 to 0xFFFF, so -1 cannot be mistaken for one. The reason is left in the
    // link status.
    EXPECT_EQ(doc->ReadPasswordState(), -1);
    EXPECT_EQ(Utf8(doc->m_strLinkStatus), Text(kStrCrcError));
}

} // namespace
