/*
 * Drives the models behind the find, replace and goto dialogs without any window. A test sets the
 * fields of a model, calls its handler and looks at the requests kept by RecordingReceiver, or at
 * the flags and numbers the handler left in the model. A null receiver stands for having no
 * editor.
 */
#include "document/FindDialogs.h"

#include "app/MainFrameState.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingReceiver : public IFindReceiver {
public:
    void OnFindNext(const FindRequest& request) override { finds.push_back(request); }
    void OnReplace(const ReplaceRequest& request, int32_t mode) override {
        replaces.push_back(request);
        modes.push_back(mode);
    }
    std::vector<int32_t> Codes() const {
        std::vector<int32_t> codes;
        for (const FindRequest& request : finds) {
            codes.push_back(request.nOption);
        }
        return codes;
    }
    std::vector<FindRequest> finds;
    std::vector<ReplaceRequest> replaces;
    std::vector<int32_t> modes;
};

using Codes = std::vector<int32_t>;

TEST(FindDialog, FromTheStartOncePerOpeningOrRestart) {
    for (int32_t kind : {0, 1}) {
        RecordingReceiver receiver;
        CFindDlgModel find;
        find.m_nDirection = 2;
        find.m_nSearchKind = kind;
        find.OnFindNext(&receiver);
        find.OnFindNext(&receiver);
        find.OnRestart();
        find.OnFindNext(&receiver);
        find.m_nDirection = 0;
        find.OnFindNext(&receiver);
        // The code is the direction plus ten times the search kind. Direction 2 is sent as 2 on
        // the first press and as 1 afterwards, until OnRestart brings the 2 back; direction 0 goes
        // out unchanged. Kind 1 thus gives 12, 11, 12, 10.
        EXPECT_EQ(receiver.Codes(), (Codes{2 + 10 * kind, 1 + 10 * kind, 2 + 10 * kind, 10 * kind}));
    }
}

TEST(FindDialog, WithoutAnEditorNothingIsSentAndTheRestartStays) {
    CFindDlgModel find;
    find.m_nDirection = 2;
    EXPECT_FALSE(find.OnFindNext(nullptr));
    // A press that reaches no receiver must not use up the restart, or the next one would send 1
    // instead of 2.
    EXPECT_EQ(find.m_bRestart, 1);
    RecordingReceiver receiver;
    EXPECT_TRUE(find.OnFindNext(&receiver));
    EXPECT_EQ(receiver.Codes(), (Codes{2}));
}

TEST(FindDialog, RequestsCarryTheTextAsTyped) {
    // Outer blanks, great length, a number too large for 32 bits and bytes that are not valid
    // UTF-8 must all pass through unchanged.
    const std::string texts[] = {"  x10 ", std::string(1000, 'D'), "X99999999999", "\xFF\x80\x81"};
    RecordingReceiver receiver;
    CFindDlgModel find;
    for (const std::string& text : texts) {
        find.m_strFind = text;
        find.OnFindNext(&receiver);
    }
    ASSERT_EQ(receiver.finds.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(receiver.finds[i].strText, texts[i]);
    }
}

TEST(ReplaceDialog, FindNextSendsTheDirectionOnEveryPress) {
    RecordingReceiver receiver;
    CReplaceDlgModel replace;
    // Unlike in the find dialog, direction 2 does not turn into 1 after the first press.
    replace.m_nDirection = 2;
    replace.m_strFind = " D0";
    replace.OnFindNext(&receiver);
    replace.OnFindNext(&receiver);
    EXPECT_EQ(receiver.Codes(), (Codes{2, 2}));
    EXPECT_EQ(receiver.finds[0].strText, " D0");
}

TEST(ReplaceDialog, ModesAddOneForTheCommentAndEveryPressMarksTheProjectModified) {
    struct Case { int32_t mode; bool comment; int32_t sent; };
    // The modes are multiples of 256, which leaves the lowest bit free for the comment flag: 256 +
    // 1 = 257.
    const Case cases[] = {{kReplaceAtHit, false, 0},       {kReplaceAtHit, true, 1},
                          {kReplaceInProject, false, 256}, {kReplaceInProject, true, 257},
                          {kReplaceInProgram, false, 512}, {kReplaceInProgram, true, 513}};
    for (const Case& c : cases) {
        RecordingFrameState frame;
        RecordingReceiver receiver;
        CReplaceDlgModel replace;
        replace.m_bMoveComment = c.comment ? 1 : 0;
        replace.m_strFind = "D0 ";
        replace.m_strReplace = " D1";
        EXPECT_TRUE(replace.OnReplace(&receiver, c.mode, frame));
        ASSERT_EQ(receiver.modes.size(), 1u);
        EXPECT_EQ(receiver.modes[0], c.sent);
        EXPECT_EQ(receiver.replaces[0].strFind, "D0 ");
        EXPECT_EQ(receiver.replaces[0].strReplace, " D1");
        // The option is the same in all six cases, as the scope and the comment flag travel in the
        // mode argument.
        EXPECT_EQ(receiver.replaces[0].nOption, 1);
        EXPECT_EQ(frame.m_bModified, 1);
    }
    RecordingFrameState frame;
    CReplaceDlgModel replace;
    // Without a receiver nothing can be replaced, so the project must stay unmodified.
    EXPECT_FALSE(replace.OnReplace(nullptr, kReplaceInProject, frame));
    EXPECT_EQ(frame.m_bModified, 0);
}

TEST(ReplaceDialog, EachTextEnablesItsOwnButtons) {
    CReplaceDlgModel replace;
    EXPECT_FALSE(replace.m_bFindEnabled);
    EXPECT_FALSE(replace.m_bReplaceEnabled);
    replace.m_strFind = " \t ";
    // The enabled flags follow the fields only when a change handler runs.
    replace.OnFindTextChange();
    EXPECT_FALSE(replace.m_bFindEnabled);
    // Blanks are a replace text, also while the find text is empty.
    replace.m_strFind.clear();
    replace.m_strReplace = "  ";
    replace.OnReplaceTextChange();
    EXPECT_TRUE(replace.m_bReplaceEnabled);
    EXPECT_FALSE(replace.m_bFindEnabled);
    replace.m_strFind = "X0";
    replace.OnFindTextChange();
    EXPECT_TRUE(replace.m_bFindEnabled);
    replace.m_strReplace.clear();
    replace.OnReplaceTextChange();
    EXPECT_FALSE(replace.m_bReplaceEnabled);
    EXPECT_TRUE(replace.m_bFindEnabled);
}

TEST(GotoDialog, TakesADecimalIntegerOnly) {
    struct Case { const char* text; int32_t message; int32_t step; };
    // Message 0 means the step was taken. Blanks around the number and a sign are accepted, but
    // "12a" is refused whole and not read as 12, and eleven digits overflow 32 bits.
    const Case cases[] = {{"12", 0, 12},        {" 7 ", 0, 7},   {"+3", 0, 3},          {"-4", 0, -4},
                          {"1.5", 61712, 0},    {"abc", 61712, 0}, {"", 61712, 0},      {"12a", 61712, 0},
                          {"99999999999", 61712, 0}};
    for (const Case& c : cases) {
        CGotoDlgModel go;
        go.m_strStep = c.text;
        EXPECT_EQ(go.OnOK(), c.message) << c.text;
        EXPECT_EQ(go.m_nStep, c.step) << c.text;
    }
}

} // namespace
