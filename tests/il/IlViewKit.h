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
#include "il/IlInstrDlgModel.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"
#include "program/TextClipboard.h"
#include "tests/app/ScriptedPrompts.h"

namespace iltest {

class StringClipboard : public ITextClipboard {
public:
    bool PlaceText(const std::string& text) override
    {
        if (!open)
            return false;
        content = text;
        return true;
    }
    std::string ReadText() override { return open ? content : std::string(); }

    bool open = true;
    std::string content;
};

// The view with its dialogs answered: each instruction dialog takes the
// next text of the script (nothing: Cancel) and records what it showed.
class ScriptedView : public CBooleanViewCore {
public:
    using CBooleanViewCore::CBooleanViewCore;

    std::deque<std::optional<std::string>> entries;
    std::vector<std::string> shown;  // the dialogs' initial texts
    std::vector<std::string> commentRows;
    std::vector<std::string> elementSets;
    int listFinds = 0;
    std::vector<int32_t> posted;

protected:
    bool RunInstrDialog(CIlInstrDlgModel& model) override
    {
        shown.push_back(model.m_strStatement);
        if (entries.empty()) {
            ADD_FAILURE() << "an instruction dialog the script did not expect: " << model.m_strStatement;
            return false;
        }
        const std::optional<std::string> next = entries.front();
        entries.pop_front();
        if (!next)
            return false;
        model.m_strStatement = *next;
        return true;
    }
    void EditCommentRow(int32_t row, const std::string& initial) override
    {
        commentRows.push_back(std::to_string(row) + ":" + initial);
    }
    void OnListFind() override { ++listFinds; }
    void PostFrameCommand(int32_t command) override { posted.push_back(command); }
    void OpenElementSet(const std::string& element) override { elementSets.push_back(element); }
};

inline int32_t Steps(const std::string& statement)
{
    return CBooleanParser::GetInstance()->GetStepCount(statement);
}

inline IlLine Instruction(const std::string& text)
{
    return IlLine{Steps(text), kIlInstruction, text, 0};
}

inline IlLine Comment(int32_t kind, const std::string& text)
{
    return IlLine{kIlCommentSteps, kind, text, 0};
}

class IlViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        SetMainFrameState(&frame);
        frame.SetPrompts(&prompts);
        frame.AttachNewDocument(std::make_unique<CQY700Doc>(&frame), kProgramIl);
        unit = frame.m_pDoc->GetCurrentIlProgram();
        ASSERT_NE(unit, nullptr);
        unit->m_lines.clear();
        view = std::make_unique<ScriptedView>(frame);
        view->SetClipboard(&clipboard);
    }
    void TearDown() override
    {
        EXPECT_TRUE(view->entries.empty()) << "the script has entries left";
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
    void SelectRows(int32_t first, int32_t last)
    {
        view->ClearSelection();
        for (int32_t r = first; r <= last; ++r)
            view->SelectRow(r);
    }
    void Key(IlKey key, bool ctrl = false, char letter = '\0') { view->OnKeyDown(IlKeyPress{key, ctrl, letter}); }
    std::string Utf8(const std::string& gbk) const { return platform::GbkToUtf8(gbk); }

    platform::SharedLibrary m_lingvar;
    CMainFrameCore frame;
    ScriptedPrompts prompts;
    CBooleanProgram* unit = nullptr;
    StringClipboard clipboard;
    std::unique_ptr<ScriptedView> view;
};

} // namespace iltest
