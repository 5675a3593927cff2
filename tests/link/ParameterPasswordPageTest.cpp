// The ID and password page of the parameter sheet against the fake PLC of
// the JQX line.

#include "FrameLinkFixture.h"

#include "document/IoConfigPage.h"
#include "document/PasswordPage.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"

namespace {

// Drives the page's handlers on a frame marked as JQX and checks what they leave in the frame, the
// document, the message script and the PLC's log. Answers to password prompts are queued in the
// script before the handler runs. On this line neither setting nor deleting changes the PLC at
// once: the page leaves the password and level in the frame, and a delete sends only the frame
// that proves the old password. The page is built on the document, so the document has to outlive
// it.
class ParameterPasswordPageTest : public FrameLinkTest {
protected:
    void SetUp() override {
        FrameLinkTest::SetUp();
        frame.m_bJQXModel = 1;
        doc = std::make_unique<CQY700Doc>(&frame);
        page = std::make_unique<CParamPasswordPageModel>(*doc, frame);
    }
    void TearDown() override {
        // Reverse order of SetUp: the page was given a reference to the document, and the document
        // a pointer to the frame.
        page.reset();
        doc.reset();
        FrameLinkTest::TearDown();
    }

    // The password frames the PLC was sent, whole.
    std::vector<std::vector<uint8_t>> PasswordFrames() const {
        std::vector<std::vector<uint8_t>> frames;
        for (const FakePlcRequest& request : plc.Log()) {
            // Byte 0 is the station, byte 1 the function and byte 2 the command letter. The state
            // reads that come before a password frame have another function and drop out here.
            if (request.frame[1] == kFnCommand && request.frame[2] == 'P') {
                frames.push_back(request.frame);
            }
        }
        return frames;
    }

    std::unique_ptr<CQY700Doc> doc;
    std::unique_ptr<CParamPasswordPageModel> page;
};

TEST_F(ParameterPasswordPageTest, TheIdGoesToTheFrameAtOnce) {
    frame.m_nFoundStation = 7;
    page->OnInitDialog();
    EXPECT_EQ(page->m_nPlcId, 7);
    EXPECT_EQ(page->m_nAction, -1);
    EXPECT_EQ(page->OnIdChanged("255"), 0);
    EXPECT_EQ(frame.m_nFoundStation, 255);
    // One past the top, below zero, no number, and a number too long for 64 bits. Each is refused
    // before anything is stored, so the 255 stays in both the page and the frame.
    for (const char* refused : {"256", "-1", "abc", "99999999999999999999"}) {
        EXPECT_EQ(page->OnIdChanged(refused), kMsgIntegerRange) << refused;
        EXPECT_EQ(page->m_nPlcId, 255) << refused;
        EXPECT_EQ(frame.m_nFoundStation, 255) << refused;
    }

    // OK notes a new ID only while connected to the JQX line.
    EXPECT_EQ(page->OnOK(), 0);
    ConnectDirectly();
    // The station in use is 1 while the frame holds the new ID 255, and this difference brings the
    // note. Setting the ID back to 1 below removes it.
    frame.m_nStation = 1;
    EXPECT_EQ(page->OnOK(), kMsgIdChangesAfterWrite);
    page->OnIdChanged("1");
    EXPECT_EQ(page->OnOK(), 0);
}

TEST_F(ParameterPasswordPageTest, ActionsNeedTheLink) {
    page->OnSetPassword();
    page->OnDeletePassword();
    // One message for each action and an empty log: the link is checked before even the password
    // state is read.
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrNotConnected), Text(kStrNotConnected)}));
    EXPECT_TRUE(plc.Log().empty());
}

TEST_F(ParameterPasswordPageTest, SettingOnAnUnprotectedPlcSendsNothing) {
    ConnectDirectly();
    // The second member is the choice in the dialog, counted from 0. It is stored as a level
    // counted from 1, so 0 becomes 1 below.
    script.plcPasswordsSet.push_back(NewPasswordAnswer{"1234abcd", 0});
    page->OnSetPassword();
    EXPECT_EQ(frame.m_strPlcPassword, "1234abcd");
    EXPECT_EQ(frame.m_nPlcPasswordLevel, 1);
    EXPECT_TRUE(PasswordFrames().empty());
    EXPECT_FALSE(plc.HasPassword());

    // Delete on a PLC without password: the document counts as unlocked.
    page->OnDeletePassword();
    EXPECT_EQ(doc->m_bPlcUnlocked, 1);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(ParameterPasswordPageTest, DeleteProvesThePasswordFirst) {
    ConnectDirectly();
    frame.m_nStation = 1;
    // Level 2 with 4 in the high byte of the state word, so a delete has to ask for the password.
    plc.SetPassword("52345678", 2, 4);
    script.passwords.push_back(std::string("11111111"));
    page->OnDeletePassword();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrDeletePasswordFailed)}));
    EXPECT_EQ(frame.m_nPlcPasswordLevel, 0);
    EXPECT_TRUE(frame.m_strPlcPassword.empty());

    script.messages.clear();
    script.passwords.push_back(std::string("52345678"));
    page->OnDeletePassword();
    EXPECT_EQ(frame.m_strPlcPassword, kClearedPlcPassword);
    EXPECT_EQ(frame.m_nPlcPasswordLevel, 0);
    EXPECT_EQ(doc->m_bPlcUnlocked, 1);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kMsgPasswordDeletedAfterWrite)}));
    EXPECT_TRUE(plc.HasPassword());  // until the next program write
    const std::vector<std::vector<uint8_t>> frames = PasswordFrames();
    ASSERT_EQ(frames.size(), 2u);
    // Station 1, the command function, 'P', and code 4 in the sixth byte. That is the check of the
    // password, not a new setting, which is why the PLC still has its password above.
    EXPECT_EQ(std::vector<uint8_t>(frames[1].begin(), frames[1].begin() + 6),
              (std::vector<uint8_t>{0x01, 0x6C, 0x50, 0x53, 0x00, 0x04}));
}

TEST_F(ParameterPasswordPageTest, LinkFailuresStoreNothing) {
    ConnectDirectly();
    plc.SetPassword("52345678", 1);
    struct Case {
        FakePlcFault fault;
        int32_t text;
    };
    for (const Case& c : {Case{FakePlcFault::NoAnswer, kStrReadPasswordStateFailed},
                          Case{FakePlcFault::BadCrc, kStrReadPasswordStateFailed},
                          Case{FakePlcFault::WrongFunction, kStrReadPasswordStateFailed}}) {
        script.messages.clear();
        // Without a function the fault hits the next request, here the state read. The page stops
        // there, so no password is queued, and the three kinds of fault give the same text.
        plc.InjectFault(c.fault);
        page->OnUnlock();
        EXPECT_EQ(script.messages, (std::vector<std::string>{Text(c.text)}));
    }
    // The password frame itself unanswered or damaged.
    for (const Case& c : {Case{FakePlcFault::NoAnswer, kStrTimeout}, Case{FakePlcFault::BadCrc, kStrCrcError}}) {
        script.messages.clear();
        script.passwords.push_back(std::string("52345678"));
        // Limited to one command frame, so the state read before it succeeds and the password is
        // asked for. The message now names the kind of fault.
        plc.InjectFault(c.fault, 1, kFnCommand);
        page->OnDeletePassword();
        EXPECT_EQ(script.messages, (std::vector<std::string>{Text(c.text)}));
        EXPECT_TRUE(frame.m_strPlcPassword.empty());
        EXPECT_EQ(doc->m_bPlcUnlocked, 0);
    }
}

} // namespace
