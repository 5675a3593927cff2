// Element, line and output comments of the ladder editor: the comment
// tools, show all comments, and the edits behind the three dialogs.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"
#include "sfc/SfcProgram.h"
#include "sfc/SfcViewCore.h"

namespace {

// Without a text table the result is an empty string, so a dialog opens with a blank title rather
// than failing.
std::string LoadText(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

std::string Trimmed(std::string_view text) { return std::string(TrimWhiteSpace(text)); }

// A comment row's text without its mark ("* " or "<").
std::string Unmarked(const std::string& text, std::size_t mark)
{
    // A text no longer than its mark yields an empty string, so a bare "<" reads as no comment.
    return Trimmed(text.size() > mark ? std::string_view(text).substr(mark) : std::string_view());
}

} // namespace

// Refuses a text longer than its kind allows and leaves the matching message code for the caller.
// The limit is inclusive: with a limit of 50, 50 chars pass and 51 fail. Blanks at the ends count
// too, since the edits trim only after the dialog has closed.
bool LadderCommentModel::OnOK()
{
    // Indexed by the numeric value of kind, as is the table in Limit(), so both must keep the
    // order of the enum.
    static constexpr int32_t kMessages[] = {39, 40, 41, 46};
    if (text.size() > Limit()) {
        const std::size_t index = static_cast<std::size_t>(kind);
        messageCode = kMessages[index];
        return false;
    }
    messageCode = 0;
    return true;
}

std::size_t LadderCommentModel::Limit() const
{
    static constexpr std::size_t kLimits[] = {50, 900, 64, 99};
    return kLimits[static_cast<std::size_t>(kind)];
}

std::string CLadderViewCore::FindElementName(const std::string& statement) { return GetFirstElementName(statement); }

// While show-all is off, choosing a tool turns its comments on, and choosing the same tool again
// turns them off and drops the tool. While show-all is on, the flags stay as they are and only the
// tool is switched.
void CLadderViewCore::OnCommentTool(int32_t tool)
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return;
    }
    // Any tool other than the first two falls through to the output comment flag.
    int32_t& flag = tool == kToolElementComment ? unit->m_bShowElementComments
                    : tool == kToolLineComment  ? unit->m_bShowLineComments
                                                : unit->m_bShowOutputComments;
    if (unit->m_bShowAllComments == 0) {
        if (m_nTool == tool) {
            flag = 0;
            InvalidateAll();
            SetTool(0);
            return;
        }
        flag = 1;
        InvalidateAll();
    } else if (m_nTool == tool) {
        SetTool(0);
        return;
    }
    SetTool(tool);
}

// Flips the show-all flag and forces the three separate flags to the same value, so earlier
// individual choices are lost.
void CLadderViewCore::OnShowAllComments()
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr) {
        return;
    }
    SetTool(0);
    const int32_t on = unit->m_bShowAllComments != 0 ? 0 : 1;
    unit->m_bShowAllComments = on;
    unit->m_bShowElementComments = on;
    unit->m_bShowLineComments = on;
    unit->m_bShowOutputComments = on;
    RedrawNow();
    if (m_frame.m_pDoc == nullptr) {
        return;
    }
    m_frame.m_pDoc->ShowComments(on);
    // The chart beside an SFC cell's ladder shows the unit's setting.
    const CSfcProgram* sfc = m_frame.m_pDoc->m_pCurSfc;
    CQYPlcViewCore* chart = m_frame.SfcChartView();
    if (sfc != nullptr && chart != nullptr && m_frame.CurrentProgramType() == kProgramSfc) {
        chart->SetShowComments(sfc->m_bShowComments != 0);
    }
}

void CLadderViewCore::OnInitialUpdate()
{
    m_pProgram = GetProgram();
    if (m_pProgram != nullptr && m_pProgram->m_bShowAllComments != 0) {
        // OnShowAllComments flips the flag, so it is cleared first: 1 becomes 0 here and 1 again
        // in the call, which also brings the other flags and the document into line.
        m_pProgram->m_bShowAllComments = 0;
        OnShowAllComments();
    }
    UpdateScrollSizes(m_sizeTotal);
}

// The comment is kept in the store under the element's name, with the cell given a copy. A cell
// whose text yields no name has nothing to edit.
void CLadderViewCore::EditElementComment(CLadderRung& rung, CLadderCell& cell)
{
    CCommentStore* store = GetCommentStore();
    const std::string name = FindElementName(cell.m_strText);
    if (name.empty() || store == nullptr) {
        return;
    }
    LadderCommentModel comment;
    comment.kind = LadderCommentModel::Kind::Element;
    comment.element = name;
    comment.title = LoadText(kStrElementCaption) + "[" + name + "]";
    comment.text = store->GetComment(name);
    if (!RunCommentDialog(comment)) {
        return;
    }
    const std::string text = Trimmed(comment.text);
    // The cell changes and the document is marked modified only if the trimmed text is new and the
    // store accepts it.
    if (store->GetComment(name) != text && store->SetComment(name, text)) {
        rung.SetCellComment(cell, text);
        MarkModified();
    }
    InvalidateAll();
}

// Chooses the text the dialog opens with. Typed input wins: "Enter" brings up the stored comment,
// a single blank an empty field, and anything else is itself the start of the new text. Without
// typed input, a comment row shows its own text and a cell row shows none.
std::string CLadderViewCore::DialogText(const CLadderRung& rung, bool line) const
{
    const std::string& stored = line ? rung.m_strLineComment : rung.m_strOutputComment;
    // These lengths must match the prefixes the edits write, "* " and "<": "* Pump" opens as
    // "Pump".
    const std::size_t mark = line ? 2 : 1;
    if (m_bTypedInput) {
        if (m_strTypedInput == "Enter") {
            return Unmarked(stored, mark);
        }
        return m_strTypedInput == " " ? std::string() : m_strTypedInput;
    }
    return rung.IsCommentRow() ? Unmarked(stored, mark) : std::string();
}

// On a comment row, insert mode adds another comment and overwrite mode replaces the text; on a
// cell row, a new comment row goes in before it. m_pProgram must be set before the call.
void CLadderViewCore::EditLineComment(CLadderRung& rung)
{
    CLadderProgram& unit = *m_pProgram;
    LadderCommentModel comment;
    comment.kind = LadderCommentModel::Kind::Line;
    comment.title = LoadText(kStrLineCommentTitle);
    comment.text = DialogText(rung, true);
    if (!RunCommentDialog(comment)) {
        return;
    }
    const std::string text = Trimmed(comment.text);
    const int32_t row = rung.m_nRow;
    if (rung.IsCommentRow()) {
        if (m_bInsertMode) {
            unit.InsertLineCommentAt(row, text);
        } else {
            rung.m_strLineComment = "* " + text;
        }
        unit.UpdateRangesForRow(row, 1);
    } else {
        unit.InsertLineCommentBefore(row, text);
    }
    InvalidateAll();
}

// Unlike a line comment, an existing output comment row is overwritten whatever the insert mode.
void CLadderViewCore::EditOutputComment(CLadderRung& rung)
{
    CLadderProgram& unit = *m_pProgram;
    LadderCommentModel comment;
    comment.kind = LadderCommentModel::Kind::Output;
    comment.title = LoadText(kStrOutputCommentTitle);
    comment.text = DialogText(rung, false);
    if (!RunCommentDialog(comment)) {
        return;
    }
    const std::string text = Trimmed(comment.text);
    // Read before any row is removed or inserted, so the steps below work from the rung's position
    // at the start.
    const int32_t row = rung.m_nRow;
    if (rung.IsCommentRow()) {
        rung.m_strOutputComment = "<" + text;
        unit.UpdateRangesForRow(row, 2);
    } else if (const CLadderRung* above = unit.GetRung(row - 1); above != nullptr && above->m_nKind == kRowOutputComment) {
        // The rung's own output comment is replaced.
        unit.RemoveRungAt(row - 1);
        // With the old comment gone the rung has moved up one, so the new row goes in at its
        // present place. For a rung at row 5, row 4 is removed, the rung drops to 4, and the
        // comment is inserted at 4.
        unit.InsertOutputCommentRow(row - 1, text);
    } else {
        unit.InsertOutputCommentRow(row, text);
    }
    LayoutRows(unit.m_bShowElementComments != 0, unit.m_bShowLineComments != 0, unit.m_bShowOutputComments != 0);
    InvalidateAll();
}
