// The FBD property dialogs' models: the element dialogs' number lists,
// first selections, keystroke checks and OK rules on both model lines, and
// the block comment field's wrapping and byte limit.

#include "fbd/CommentFieldRules.h"
#include "fbd/FbdPropertyModels.h"

#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/app/ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace {

class FbdElementDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works without its
        // resource texts.
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
    }
    // TearDown runs before the fixture's members are destroyed, so the global pointer is cleared
    // while the library object still exists.
    void TearDown() override { SetResourceModule(nullptr); }

    platform::SharedLibrary m_lingvar;
};

TEST_F(FbdElementDialogTest, TheListsAndFirstSelectionsFollowTheModelLine)
{
    struct Case {
        FbdUsageTable letter;
        bool jqx;
        const char* name;
        int32_t index;
    };
    // The index is a position in the list, not the number itself. With jqx set the T list jumps
    // from T39 to T196, so T200 stands at 40 + (200 - 196) = 44 and T100 has no place (-1). X017
    // is octal, 8 + 7 = 15. P63 is left out, which moves P64 down to 63.
    const Case cases[] = {
        {kUsageT, true, "T200", 44},  {kUsageT, false, "T200", 200}, {kUsageM, true, "M8000", 1536},
        {kUsageI, false, "I100", 16}, {kUsageI, false, "I020", 11},  {kUsageP, false, "P63", -1},
        {kUsageP, false, "P64", 63},  {kUsageX, false, "X017", 15},  {kUsageC, true, "C220", 100},
        {kUsageT, true, "T100", -1},  {kUsageX, false, "X", -1},
    };
    for (const Case& c : cases) {
        CFbdElementDlgModel model(c.letter, c.jqx);
        model.m_strName = c.name;
        EXPECT_EQ(model.InitialIndex(), c.index) << c.name;
    }
    CFbdElementDlgModel timers(kUsageT, true);
    const std::vector<std::string> texts = timers.NumberTexts();
    // T0 to T39 give 40 entries and T196 to T255 give 60.
    ASSERT_EQ(texts.size(), 100u);
    EXPECT_EQ(texts[39], "T39");
    EXPECT_EQ(texts[40], "T196");
    EXPECT_EQ(CFbdElementDlgModel(kUsageI, false).NumberTexts()[12], "I030");
    // Octal 377 is 255, so the last name is the highest octal number, not Y255.
    EXPECT_EQ(CFbdElementDlgModel(kUsageY, false).NumberTexts().back(), "Y377");
    EXPECT_EQ(CFbdElementDlgModel(kUsageM, false).NumberTexts().size(), 8512u);
    EXPECT_EQ(CFbdElementDlgModel(kUsageM, false).EditLimit(), 5);
    EXPECT_EQ(CFbdElementDlgModel(kUsageY, false).TemplateId(), 30732);
    EXPECT_EQ(CFbdElementDlgModel(kUsageM, false).Kind(), 1);
}

TEST_F(FbdElementDialogTest, EachKeystrokeIsCheckedForTheLetterItsDigitsAndItsBound)
{
    using T = CFbdElementDlgModel::Typing;
    struct Case {
        FbdUsageTable letter;
        bool jqx;
        const char* text;
        T verdict;
    };
    // Half-typed texts must pass, or the user could not get to a full name: a bare letter and an
    // empty field are accepted. The bound is checked on the value, octal for X and Y, so Y377
    // (255) passes and Y400 (256) does not. The twenty nines exceed even 64 bits and must be
    // refused, not wrapped into the range.
    const Case cases[] = {
        {kUsageX, false, "X", T::kAccepted},     {kUsageX, false, "x7", T::kAccepted},
        {kUsageX, false, "X8", T::kRefused},     {kUsageX, false, "Y1", T::kWrongLetter},
        {kUsageY, false, "Y377", T::kAccepted},  {kUsageY, false, "Y400", T::kRefused},
        {kUsageY, false, "Y40", T::kAccepted},   {kUsageS, true, "S1024", T::kRefused},
        {kUsageS, false, "S1024", T::kAccepted}, {kUsageM, false, "M8512", T::kRefused},
        {kUsageT, true, "T256", T::kRefused},    {kUsageI, false, "I900", T::kRefused},
        {kUsageP, false, "P 1", T::kRefused},    {kUsageM, false, "M99999999999999999999", T::kRefused},
        {kUsageC, false, "", T::kAccepted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFbdElementDlgModel(c.letter, c.jqx).CheckTyping(c.text), c.verdict) << c.text;
}

TEST_F(FbdElementDialogTest, OkBuildsTheNameOrRefusesANumberTheListDoesNotOffer)
{
    struct Case {
        FbdUsageTable letter;
        bool jqx;
        const char* text;
        const char* name;  // null: refused
    };
    const Case cases[] = {
        {kUsageX, false, "X5", "X005"},   {kUsageX, false, "X", "X000"},   {kUsageX, false, "x17", "X017"},
        {kUsageM, false, "M007", "M7"},   {kUsageM, false, "M", "M0"},     {kUsageS, false, "S000", "S0"},
        {kUsageP, false, "P007", "P007"}, {kUsageP, false, "P063", nullptr}, {kUsageP, false, "P", "P0"},
        {kUsageI, false, "I015", nullptr}, {kUsageI, false, "I010", "I010"}, {kUsageI, false, "I100", "I100"},
        {kUsageT, true, "T100", nullptr}, {kUsageT, false, "T100", "T100"}, {kUsageC, true, "C150", nullptr},
        // Every M its list offers passes, on both lines.
        {kUsageM, false, "M1036", "M1036"}, {kUsageM, false, "M7999", "M7999"}, {kUsageM, true, "M1535", "M1535"},
        {kUsageM, true, "M2000", nullptr},  {kUsageX, false, "X 1", nullptr},  {kUsageY, false, "Q1", nullptr},
    };
    for (const Case& c : cases) {
        // New prompts for each case, so the check for exactly one message does not see those of
        // earlier rows.
        ScriptedPrompts prompts;
        CFbdElementDlgModel model(c.letter, c.jqx);
        // A marker value: a refused OK must leave the name as it was.
        model.m_strName = "unchanged";
        model.m_strComment = "a\r\nb";
        const bool accepted = model.OnOK(c.text, &prompts);
        EXPECT_EQ(accepted, c.name != nullptr) << c.text;
        if (c.name != nullptr) {
            EXPECT_EQ(model.m_strName, c.name);
            // OK takes the line breaks out of the comment, so the wrapping of the field does not
            // reach the stored text.
            EXPECT_EQ(model.m_strComment, "ab");
            EXPECT_TRUE(prompts.messages.empty());
        } else {
            EXPECT_EQ(model.m_strName, "unchanged");
            // The two messages differ only in their punctuation, half-width for M and Y and
            // full-width for the other letters, so the exact text has to be compared.
            const char* expected = c.letter == kUsageM || c.letter == kUsageY ? "元件编号不在规定范围内!请重新输入!"
                                                                             : "元件编号不在规定范围内！请重新输入。";
            EXPECT_EQ(prompts.messages, (std::vector<std::string>{expected})) << c.text;
        }
    }
}

TEST(FbdCommentField, WrapsAtSixteenColumnsKeepsADoubleByteWholeAndHoldsSixtyFourBytes)
{
    EXPECT_EQ(WrapFbdComment(std::string(20, 'a')), std::string(16, 'a') + "\r\n" + std::string(4, 'a'));
    // A double-byte character from column 15 reaches 17.
    const std::string wide = platform::Utf8ToGbk("注");
    const std::string line = std::string(15, 'a') + wide + "b";
    EXPECT_EQ(WrapFbdComment(line), std::string(15, 'a') + wide + "\r\nb");
    // Old breaks are taken out before wrapping, so wrapping a text again does not pile up breaks.
    EXPECT_EQ(WrapFbdComment(std::string(3, 'a') + "\r\n" + "b"), "aaab");
    EXPECT_EQ(WrapFbdComment("\xB0"), "\xB0") << "a lone lead byte stays";
    EXPECT_EQ(UnwrapFbdComment("a\r\nb\nc\r"), "abc");

    // Typing the 17th character breaks the line; the caret stays behind it.
    const std::string sixteen(16, 'a');
    // The arguments are the old text and caret, then the new text and caret. A refusal hands back
    // the old pair.
    FbdCommentFieldState state = ChangeFbdCommentField(sixteen, 16, sixteen + "b", 17);
    EXPECT_FALSE(state.refused);
    EXPECT_EQ(state.text, sixteen + "\r\nb");
    // The caret was at 17 and the inserted CR and LF push it on by two.
    EXPECT_EQ(state.caret, 19u);
    // The 65th byte is refused, the text and caret as they were.
    const std::string full = WrapFbdComment(std::string(64, 'c'));
    state = ChangeFbdCommentField(full, 5, full.substr(0, 5) + "x" + full.substr(5), 6);
    EXPECT_TRUE(state.refused);
    EXPECT_EQ(state.text, full);
    EXPECT_EQ(state.caret, 5u);
    // A paste of 900 bytes is refused whole; deleting keeps the wrap.
    EXPECT_TRUE(ChangeFbdCommentField("", 0, std::string(900, 'z'), 900).refused);
    // Deleting the lone character of the second line must take the break away too, leaving no
    // empty line behind.
    state = ChangeFbdCommentField(sixteen + "\r\nb", 19, sixteen, 16);
    EXPECT_EQ(state.text, sixteen);
    EXPECT_EQ(state.caret, 16u);
}

} // namespace
