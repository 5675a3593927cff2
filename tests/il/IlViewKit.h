/*
 * Lets a test drive the instruction-list view without real dialogs. The test queues answers in the
 * view's deques, sends it commands or keys, and reads the outcome from the recorded vectors, the
 * rows or the unit's lines. A queued answer is used up by the dialog that takes it, and the
 * fixture fails a test that leaves statements or comments unused. The helper functions build the
 * lines to load.
 */
#pragma once
// A main frame with a new project whose current program is an instruction
// list, a view whose dialogs answer from a script, and a clipboard string.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "il/BooleanViewCore.h"
#include "il/IlCommentDlgModel.h"
#include "il/IlInstrDlgModel.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"
#include "program/TextClipboard.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/StringClipboard.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"
#include "tests/support/RecordingProject.h"

namespace iltest {

// The view with its dialogs answered: each instruction dialog takes the
// next text of the script (nothing: Cancel) and records what it showed.
class ScriptedView : public RecordingBooleanView {
public:
    using RecordingBooleanView::RecordingBooleanView;

    // An empty optional means Cancel, whereas an empty queue means that no dialog was expected and
    // fails the test.
    std::deque<std::optional<std::string>> entries;
    std::vector<std::string> shown;  // the dialogs' initial texts
    std::vector<std::pair<int32_t, int32_t>> shownWith;  // the selected row and the top row then
    std::vector<std::string> elementSets;
    std::vector<std::string> listFinds;
    std::vector<int32_t> posted;
    // Comment dialogs: the next text (nothing: Cancel); their titles and texts.
    std::deque<std::optional<std::string>> comments;
    std::vector<std::string> commentTitles;
    std::vector<std::string> commentTexts;
    // Unlike the two dialogs above, an empty queue here is simply Cancel and no failure.
    std::deque<std::optional<int32_t>> steps;
    std::vector<std::vector<std::string>> errorLists;
    std::vector<std::string> helps;

protected:
    // Records what the dialog would show before looking at the script, so a cancelled or
    // unexpected dialog leaves its trace too. The answer replaces the statement in the model, as
    // typing would.
    bool RunInstrDialog(CIlInstrDlgModel& model) override
    {
        shown.push_back(model.m_strStatement);
        shownWith.emplace_back(FirstSelectedRow(), TopRow());
        if (entries.empty()) {
            ADD_FAILURE() << "an instruction dialog the script did not expect: " << model.m_strStatement;
            return false;
        }
        // Copied, because pop_front() destroys the element that front() refers to.
        const std::optional<std::string> next = entries.front();
        entries.pop_front();
        if (!next)
            return false;
        model.m_strStatement = *next;
        return true;
    }
    bool RunCommentDialog(CIlCommentDlgModel& model) override
    {
        commentTitles.push_back(model.m_strTitle);
        commentTexts.push_back(model.m_strComment);
        if (comments.empty()) {
            ADD_FAILURE() << "a comment dialog the script did not expect: " << model.m_strTitle;
            return false;
        }
        const std::optional<std::string> next = comments.front();
        comments.pop_front();
        if (!next)
            return false;
        model.m_strComment = *next;
        // The model's own OK handling decides the result, so it can still turn the text down after
        // the script has answered.
        return model.OnOK();
    }
    void OpenListFind(const std::string& element) override { listFinds.push_back(element); }
    std::optional<int32_t> AskStep() override
    {
        if (steps.empty())
            return std::nullopt;
        const std::optional<int32_t> step = steps.front();
        steps.pop_front();
        return step;
    }
    void ShowErrorList(const std::vector<std::string>& texts) override { errorLists.push_back(texts); }
    void OpenInstructionHelp(const std::string& mnemonic) override { helps.push_back(mnemonic); }
    void PostFrameCommand(int32_t command) override { posted.push_back(command); }
    void OpenElementSet(const std::string& element) override { elementSets.push_back(element); }
};

// Takes the length from the parser the program uses, so that test lines carry real step counts.
inline int32_t Steps(const std::string& statement)
{
    return CBooleanParser::GetInstance()->GetStepCount(statement);
}

inline IlLine Instruction(const std::string& text)
{
    return IlLine{Steps(text), kIlInstruction, text, 0};
}

// A comment line has the fixed marker kIlCommentSteps in place of a step count, so it is not
// measured by the parser.
inline IlLine Comment(int32_t kind, const std::string& text)
{
    return IlLine{kIlCommentSteps, kind, text, 0};
}

// Opens a fresh project for each test. The view and the unit work on the same lines, so a test can
// edit through one and check the other.
class IlViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenRecordingProject(m_lingvar, frame, &prompts, kProgramIl));
        unit = frame.m_pDoc->GetCurrentIlProgram();
        // An assertion that fails here ends SetUp() at once, before the unit is used.
        ASSERT_NE(unit, nullptr);
        // Whatever the new program starts with is dropped, so a test sees only the lines it loads.
        unit->m_lines.clear();
        view = std::make_unique<ScriptedView>(frame);
        view->SetClipboard(&clipboard);
    }
    // The queues are checked while the view still exists. Then the view goes first, and the frame
    // lets go of the prompts, which are destroyed before it.
    void TearDown() override
    {
        EXPECT_TRUE(view->entries.empty()) << "the script has entries left";
        EXPECT_TRUE(view->comments.empty()) << "the script has comments left";
        view.reset();
        frame.SetPrompts(nullptr);
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    CCommentStore& Comments() { return *frame.m_pDoc->GetCommentStore(); }

    // The unit's lines, then the view's initial update.
    void Load(const IlLines& lines, bool showComments = true)
    {
        unit->m_lines = lines;
        unit->m_bShowComments = showComments ? 1 : 0;
        unit->m_nCurLine = 0;
        // Comes last, since the view builds its rows from the lines, the comment flag and the
        // current line set above.
        view->OnInitialUpdate();
    }
    void LoadStatements(const std::vector<std::string>& texts, bool showComments = true)
    {
        IlLines lines;
        for (const std::string& text : texts)
            lines.push_back(Instruction(text));
        Load(lines, showComments);
    }

    // The row's cells joined with "|", trailing empty cells left out.
    std::string Row(int32_t row) const
    {
        std::string joined;
        int32_t last = kIlColumns - 1;
        // Stops at column 0, so even an empty row gives one cell. For CALL P5 with its alias the
        // columns from 3 on are empty and the result is "0|CALL|MOTOR".
        while (last > 0 && view->CellText(row, last).empty())
            --last;
        for (int32_t c = 0; c <= last; ++c)
            joined += (c == 0 ? "" : "|") + view->CellText(row, c);
        return joined;
    }
    std::vector<std::string> AllRows() const
    {
        std::vector<std::string> rows;
        for (int32_t r = 0; r < view->RowCount(); ++r)
            rows.push_back(Row(r));
        return rows;
    }
    // One text for each line of the unit, comment lines included. This can differ from AllRows(),
    // where a long comment may take more than one row.
    std::vector<std::string> LineTexts() const
    {
        std::vector<std::string> texts;
        for (const IlLine& line : unit->m_lines)
            texts.push_back(line.text);
        return texts;
    }
    void Select(int32_t row)
    {
        view->ClearSelection();
        view->SelectRow(row);
    }
    // Both ends are included; with first greater than last nothing stays selected.
    void SelectRows(int32_t first, int32_t last)
    {
        view->ClearSelection();
        for (int32_t r = first; r <= last; ++r)
            view->SelectRow(r);
    }
    void Key(IlKey key, bool ctrl = false, char letter = '\0') { view->OnKeyDown(IlKeyPress{key, ctrl, letter}); }
    std::string Utf8(const std::string& gbk) const { return platform::GbkToUtf8(gbk); }

    platform::SharedLibrary m_lingvar;
    RecordingFrameCore frame;
    ScriptedPrompts prompts;
    // Belongs to the document, so it is not deleted here.
    CBooleanProgram* unit = nullptr;
    StringClipboard clipboard;
    // Declared last, so it is destroyed before the frame and the clipboard it uses, even if
    // TearDown() has not reset it.
    std::unique_ptr<ScriptedView> view;
};

} // namespace iltest
