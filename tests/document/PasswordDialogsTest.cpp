/*
 * Tests the password dialog's model without a window, for each kind of dialog it can be. Check
 * opens a model, fills in the texts and returns the verdict of OnOK, which pairs a message with
 * whether the dialog ends. Several cases contain more than one mistake, so the message they expect
 * fixes the order of the checks. The last test looks at the model itself: which controls a kind
 * has, how they start and how the texts are wiped.
 */
#include "document/PasswordDialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = CPasswordDlgModel::Kind;

// Fields default to empty texts, so a case may fill in only those its kind of dialog uses.
struct Entry {
    const char* old = "";
    const char* newText = "";
    const char* confirm = "";
};

// The new text goes into both m_strPassword and m_strNew, so one Entry serves the dialog that asks
// for a single password as well as those that ask for a new one. The texts are set after
// OnInitDialog, in the order a user would work.
PasswordCheck Check(Kind kind, const Entry& entry, PasswordContext context = {}) {
    CPasswordDlgModel model(kind);
    model.OnInitDialog();
    model.m_strPassword = entry.newText;
    model.m_strOld = entry.old;
    model.m_strNew = entry.newText;
    model.m_strConfirm = entry.confirm;
    return model.OnOK(context);
}

constexpr PasswordCheck kPass{0, true};
// A refusal always keeps the dialog open; a note that comes with an accepted entry is written out
// as a pair with true instead.
constexpr PasswordCheck Refused(int32_t message) { return {message, false}; }

TEST(PasswordDialogs, EnterTakesEightHexadecimalDigitsOfAnyCase) {
    EXPECT_EQ(Check(Kind::Enter, {"", "1234ABCD", ""}), kPass);
    EXPECT_EQ(Check(Kind::Enter, {"", "12ab34cD", ""}), kPass);
    EXPECT_EQ(Check(Kind::Enter, {"", "1234ABC", ""}), Refused(kMsgPasswordLength));
    EXPECT_EQ(Check(Kind::Enter, {"", "", ""}), Refused(kMsgPasswordLength));
    EXPECT_EQ(Check(Kind::Enter, {"", "1234ABCG", ""}), Refused(kMsgPasswordNotHex));
    // Four full-width digits fill the 8 bytes and are no hexadecimal digits.
    EXPECT_EQ(Check(Kind::Enter, {"", "\xA3\xB1\xA3\xB2\xA3\xB3\xA3\xB4", ""}), Refused(kMsgPasswordNotHex));
    // Entering an existing password: the marker is a text like any other.
    EXPECT_EQ(Check(Kind::Enter, {"", "52718364", ""}), kPass);
}

TEST(PasswordDialogs, SetChecksTheRepeatBeforeTheForm) {
    // The checks run in the order repeat, length, digits, marker. "12G4" is both too short and not
    // hexadecimal, and the length message is the one expected.
    for (Kind kind : {Kind::Set, Kind::SetProject}) {
        EXPECT_EQ(Check(kind, {"", "1234ABCD", "1234ABCD"}), kPass);
        EXPECT_EQ(Check(kind, {"", "1234ABCD", "1234ABCE"}), Refused(kMsgPasswordsDiffer));
        EXPECT_EQ(Check(kind, {"", "12G4", "12G4"}), Refused(kMsgPasswordLength));
        EXPECT_EQ(Check(kind, {"", "1234ABCZ", "1234ABCZ"}), Refused(kMsgPasswordNotHex));
        // The marker means "no password": it is never a new one.
        EXPECT_EQ(Check(kind, {"", "52718364", "52718364"}), Refused(kMsgPasswordIsUnsetMarker));
    }
}

TEST(PasswordDialogs, ChangeChecksTheOldPasswordFirst) {
    for (Kind kind : {Kind::Change, Kind::ChangeProject, Kind::Subprogram}) {
        EXPECT_EQ(Check(kind, {"00000000", "1234ABCD", "1234ABCD"}), kPass);
        // Here the old password is too short and the new texts differ as well. The length message
        // shows that the old password is judged before the new one is looked at.
        EXPECT_EQ(Check(kind, {"0000000", "x", "y"}), Refused(kMsgPasswordLength));
        EXPECT_EQ(Check(kind, {"0000000Q", "1234ABCD", "1234ABCD"}), Refused(kMsgPasswordNotHex));
        EXPECT_EQ(Check(kind, {"00000000", "1234ABCD", "1234ABCE"}), Refused(kMsgPasswordsDiffer));
        EXPECT_EQ(Check(kind, {"00000000", "1234", "1234"}), Refused(kMsgPasswordLength));
        EXPECT_EQ(Check(kind, {"00000000", "52718364", "52718364"}), Refused(kMsgPasswordIsUnsetMarker));
    }
}

TEST(PasswordDialogs, ConnectedOnTheJqxLineANoteComesAndTheDialogEnds) {
    // Both flags are needed for a note. Either one alone gives the plain pass, and entering an
    // existing password gives no note even with both.
    const PasswordContext jqxConnected{true, true};
    EXPECT_EQ(Check(Kind::Set, {"", "1234ABCD", "1234ABCD"}, jqxConnected), (PasswordCheck{kMsgPasswordAfterWrite, true}));
    EXPECT_EQ(Check(Kind::SetProject, {"", "1234ABCD", "1234ABCD"}, jqxConnected),
              (PasswordCheck{kMsgPasswordAfterWrite, true}));
    EXPECT_EQ(Check(Kind::Change, {"00000000", "1234ABCD", "1234ABCD"}, jqxConnected),
              (PasswordCheck{kMsgNewPasswordAfterWrite, true}));
    // A refused entry comes first; off the JQX line, or unconnected, no note.
    EXPECT_EQ(Check(Kind::Set, {"", "1234ABCD", "1"}, jqxConnected), Refused(kMsgPasswordsDiffer));
    EXPECT_EQ(Check(Kind::Set, {"", "1234ABCD", "1234ABCD"}, {true, false}), kPass);
    EXPECT_EQ(Check(Kind::Change, {"00000000", "1234ABCD", "1234ABCD"}, {false, true}), kPass);
    EXPECT_EQ(Check(Kind::Enter, {"", "1234ABCD", ""}, jqxConnected), kPass);
}

TEST(PasswordDialogs, LevelsStartOnTheFirstChoiceAndTextsAreForgotten) {
    // Lists which of the optional controls each kind has: the old password, the level and the
    // option.
    struct Case { Kind kind; bool old; bool level; bool option; };
    const Case cases[] = {
        {Kind::Enter, false, false, false},     {Kind::Set, false, true, false},
        {Kind::Change, true, true, false},      {Kind::Subprogram, true, false, false},
        {Kind::SetProject, false, true, true},  {Kind::ChangeProject, true, true, true},
    };
    for (const Case& c : cases) {
        CPasswordDlgModel model(c.kind);
        EXPECT_EQ(model.HasOld(), c.old);
        EXPECT_EQ(model.HasLevel(), c.level);
        EXPECT_EQ(model.HasOption(), c.option);
        model.OnInitDialog();
        // A kind without levels reports -1, so it cannot be confused with level 0, the first
        // choice. The option starts at 1 even for kinds that do not show it.
        EXPECT_EQ(model.m_nLevel, c.level ? 0 : -1);
        EXPECT_EQ(model.m_bOption, 1);
        // All four texts are filled, whatever the kind uses, so Forget has to clear every one of
        // them.
        model.m_strNew = model.m_strOld = model.m_strConfirm = model.m_strPassword = "1234ABCD";
        model.Forget();
        EXPECT_TRUE(model.m_strNew.empty() && model.m_strOld.empty() && model.m_strConfirm.empty() &&
                    model.m_strPassword.empty());
    }
}

} // namespace
