/*
 * Copies, resets, measures and stores one ladder cell. Load picks the record form from the project
 * file version and changes the cell only after the record has been read and checked, while Save
 * writes the current form with its two text fields. The two comments share one block that is made
 * when a text is first set and freed once both are empty, so a full copy has to duplicate it. The
 * rectangle is not stored but worked out on each call from the zoom factor and the owning rung.
 */
#include "ladder/LadderCell.h"

#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"

float g_fLadderZoom = 1.0f;

namespace {

// View units of one cell at zoom 1; the left rail is 1.3 cells wide.
constexpr double kCellWidth = 73.0;
constexpr double kRailCells = 1.3;
constexpr double kRowHeight = 58.4;

int32_t Trunc(double value)
{
    return static_cast<int32_t>(value);
}

}  // namespace

// Also decides the width of the compiled texts in a unit body, so a change here affects both
// formats.
bool UsesCurrentCellRecord(int32_t fileVersion)
{
    return (fileVersion >= 19 && fileVersion <= 47) || fileVersion >= 54;
}

// Column, kind, end flag and span; then one text field, or two.
constexpr std::size_t kCellNumbersSize = 16;
// 16 + 2 * 1000 = 2016 and 16 + 100 = 116; a field size changed alone stops the build.
static_assert(kCellRecordSize == kCellNumbersSize + 2 * kCellTextSize);
static_assert(kOldCellRecordSize == kCellNumbersSize + kOldCellTextSize);

std::size_t CellRecordSize(const CByteReader& in, int32_t fileVersion)
{
    if (!UsesCurrentCellRecord(fileVersion))
        return kCellNumbersSize + in.TextFieldSize(kOldCellTextSize);
    return kCellNumbersSize + 2 * in.TextFieldSize(kCellTextSize);
}

void CLadderCell::CopyContentFrom(const CLadderCell& other)
{
    m_nColumn = other.m_nColumn;
    m_nKind = other.m_nKind;
    m_bEnd = other.m_bEnd;
    m_nSpan = other.m_nSpan;
    m_strText = other.m_strText;
}

CLadderCell::CLadderCell(const CLadderCell& other)
    : m_nKind(other.m_nKind),
      m_bEnd(other.m_bEnd),
      m_nColumn(other.m_nColumn),
      m_nSpan(other.m_nSpan),
      m_strText(other.m_strText),
      m_bSelected(other.m_bSelected),
      m_pNotes(other.m_pNotes != nullptr ? std::make_unique<Notes>(*other.m_pNotes) : nullptr)
{
}

// Builds the copy first and then moves it in, so the cell keeps its old content if an allocation
// throws.
CLadderCell& CLadderCell::operator=(const CLadderCell& other)
{
    if (this != &other)
        *this = CLadderCell(other);
    return *this;
}

CLadderCell::Notes& CLadderCell::MutableNotes()
{
    if (m_pNotes == nullptr)
        m_pNotes = std::make_unique<Notes>();
    return *m_pNotes;
}

void CLadderCell::DropEmptyNotes()
{
    if (m_pNotes != nullptr && m_pNotes->comment.empty() && m_pNotes->recordComment.empty())
        m_pNotes.reset();
}

void CLadderCell::SetComment(std::string comment)
{
    // Clearing a comment in a cell without notes ends here, so no block is made just to be
    // dropped.
    if (comment.empty() && m_pNotes == nullptr)
        return;
    MutableNotes().comment = std::move(comment);
    DropEmptyNotes();
}

void CLadderCell::SetRecordComment(std::string text)
{
    if (text.empty() && m_pNotes == nullptr)
        return;
    MutableNotes().recordComment = std::move(text);
    DropEmptyNotes();
}

void CLadderCell::Reset(int32_t kind)
{
    m_nKind = kind;
    m_strText.clear();
    m_pNotes.reset();
    m_nSpan = 1;
    m_bEnd = 0;
    m_bSelected = 0;
}

// At zoom 1 the rail cell spans 0 to 95, column 0 spans 94 to 168 and column 1 starts at 167, so
// neighbours overlap by one unit. The height is 58 + 1 = 59, or 2 * 58 + 1 = 117 while element
// comments are shown.
LadderRect CLadderCell::GetRect(const CLadderRung& owner) const
{
    const double zoom = g_fLadderZoom;
    const CLadderProgram* program = owner.m_pProgram;
    const int32_t rowFactor = program != nullptr && program->m_bShowElementComments ? 2 : 1;
    LadderRect rect;
    if (m_nColumn < 0) {
        rect.left = 0;
        rect.right = Trunc(zoom * kCellWidth * kRailCells + 1);
    } else {
        // Cut to whole units before it is multiplied, which keeps columns evenly spaced: at zoom
        // 0.5 they start 36 apart.
        const int32_t width = Trunc(zoom * kCellWidth);
        rect.left = Trunc((m_nColumn + kRailCells) * width);
        rect.right = Trunc(rect.left + zoom * kCellWidth + 1);
    }
    rect.top = owner.m_nTop;
    rect.bottom = rect.top + Trunc(zoom * kRowHeight) * rowFactor + 1;
    return rect;
}

void CLadderCell::Save(CByteWriter& out) const
{
    out.WriteInt32(m_nColumn);
    out.WriteInt32(m_nKind);
    out.WriteTextField(m_strText, kCellTextSize);
    out.WriteInt32(m_bEnd);
    out.WriteInt32(m_nSpan);
    out.WriteTextField(RecordComment(), kCellTextSize);
}

bool CLadderCell::Load(CByteReader& in)
{
    const bool current = UsesCurrentCellRecord(g_nProjectFileVersion);
    const std::size_t textSize = current ? kCellTextSize : kOldCellTextSize;
    int32_t column = 0, kind = 0, end = 0, span = 0;
    std::string text, recordComment;
    const bool read = in.ReadInt32(column) && in.ReadInt32(kind) && in.ReadTextField(textSize, text) &&
                      in.ReadInt32(end) && in.ReadInt32(span) &&
                      (!current || in.ReadTextField(kCellTextSize, recordComment));
    if (!read || !IsValidCellKind(kind) || !IsPlausibleLadderNumber(column))
        return false;
    m_nColumn = column;
    m_nKind = kind;
    m_strText = std::move(text);
    m_bEnd = end;
    m_nSpan = span;
    // An old record has no such field, so the empty text clears a record comment the cell held
    // before.
    SetRecordComment(std::move(recordComment));
    return true;
}
