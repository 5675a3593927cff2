// The SFC unit body of the project file, also the content of the SFC
// view's undo snapshots: the block records with their bodies, and a chart
// block's rows and cells with the programs the cells carry. Every count,
// kind and text read is checked; a damaged body loads nothing.

#include <span>

#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"

namespace {

// Nested records are written and read here, with Save and Load at each level keeping to the same
// field order. Each Load reads into locals and hands them to its object only after its last check,
// so a failed read leaves that object as it was. Saving starts from the chart on the unit's grid,
// which PlanBlocks cuts into runs of rows, one block to a run. Loading goes to m_blocks instead,
// where ladder and instruction-list programs wait in their entries, not yet placed in cells.
constexpr std::size_t kNumberField = kSfcNumberBytes + 1;
constexpr std::size_t kCommentField = kSfcCommentBytes + 1;
constexpr std::size_t kNameField = kSfcBlockNameBytes + 1;
constexpr std::size_t kRowHeadSize = 8;

// A text field that holds its zero: a longer text is not one this body
// can hold.
bool ReadZeroEndedField(CByteReader& in, std::size_t size, std::string& text)
{
    return in.ReadTextField(size, text) && text.size() < size;
}

std::size_t CellRecordSize(const CByteReader& in)
{
    // The least a cell takes: 4 bytes of column, the two text fields, then 12 bytes for kind, sub
    // kind and attach kind. An attached program comes on top, so a count that passes with this
    // size can still fail in a later read.
    return 4 + in.TextFieldSize(kNumberField) + in.TextFieldSize(kCommentField) + 12;
}

void WriteBlockRecord(CByteWriter& out, int32_t listRow, int32_t kind, const std::string& name)
{
    out.WriteInt32(listRow);
    out.WriteInt32(kind);
    out.WriteTextField(name, kNameField);
}

} // namespace

// --- cells and rows ------------------------------------------------------------

void CSfcCell::Save(CByteWriter& out) const
{
    // The tag follows from the programs actually held, not from m_nAttachKind, which AdoptLadder
    // and AdoptIl leave unchanged. Load picks the body to read by this tag, so the two must agree;
    // a ladder wins if both are held.
    const int32_t attached = m_pLadder ? kSfcAttachLadder : m_pIl ? kSfcAttachIl : kSfcAttachNone;
    out.WriteInt32(m_nColumn);
    out.WriteTextField(m_strNumber, kNumberField);
    out.WriteTextField(m_strComment, kCommentField);
    out.WriteInt32(m_nKind);
    out.WriteInt32(m_nSubKind);
    out.WriteInt32(attached);
    if (attached == kSfcAttachLadder)
        m_pLadder->Save(out);
    else if (attached == kSfcAttachIl)
        m_pIl->Save(out);
}

bool CSfcCell::Load(CByteReader& in)
{
    int32_t column = 0, kind = 0, subKind = 0, attached = 0;
    std::string number, comment;
    if (!in.ReadInt32(column) || !ReadZeroEndedField(in, kNumberField, number) ||
        !ReadZeroEndedField(in, kCommentField, comment) || !in.ReadInt32(kind) || !in.ReadInt32(subKind) ||
        !in.ReadInt32(attached))
        return false;
    if (column < 1 || column > kSfcMaxColumns || !IsSfcCellKind(kind) || attached < kSfcAttachNone ||
        attached > kSfcAttachIl)
        return false;
    std::unique_ptr<CLadderProgram> ladder;
    std::unique_ptr<CBooleanProgram> il;
    if (attached == kSfcAttachLadder) {
        ladder = std::make_unique<CLadderProgram>(1);
        // The role depends on the cell's kind, which is why the kind is checked before this, and
        // it is set before the body is read.
        ladder->m_nSfcCellRole = kind == kSfcTransition ? kSfcRoleCondition : kSfcRoleAction;
        if (!ladder->Load(in))
            return false;
    } else if (attached == kSfcAttachIl) {
        il = std::make_unique<CBooleanProgram>();
        if (!il->Load(in))
            return false;
    }
    m_nColumn = column;
    m_nKind = kind;
    m_nSubKind = subKind;
    m_strNumber = std::move(number);
    m_strComment = std::move(comment);
    m_nAttachKind = attached;
    // Must stand before the move below, which empties the local pointer. A loaded ladder with
    // compile ranges marks the cell as faulty; an instruction list or no program clears the mark.
    m_bError = ladder && !ladder->m_compileRanges.empty() ? 1 : 0;
    m_pLadder = std::move(ladder);
    m_pIl = std::move(il);
    return true;
}

void CSfcRow::Save(CByteWriter& out) const
{
    out.WriteInt32(m_nRow);
    out.WriteInt32(static_cast<int32_t>(m_cells.size()));
    for (const auto& cell : m_cells)
        cell->Save(out);
}

bool CSfcRow::Load(CByteReader& in)
{
    int32_t number = 0, count = 0;
    // Row numbers start at 1. The count is tested before the cast and the reserve below, so a
    // damaged one cannot ask for a huge allocation.
    if (!in.ReadInt32(number) || !in.ReadInt32(count) || number < 1 || number > kSfcMaxRows ||
        !in.Fits(count, CellRecordSize(in)))
        return false;
    std::vector<std::unique_ptr<CSfcCell>> cells;
    cells.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto cell = std::make_unique<CSfcCell>();
        if (!cell->Load(in))
            return false;
        // The row lives behind a unique_ptr in the chart's Load, so this address stays valid when
        // the pointer is moved into the chart.
        cell->m_pRow = this;
        cells.push_back(std::move(cell));
    }
    m_nRow = number;
    m_cells = std::move(cells);
    return true;
}

// --- charts --------------------------------------------------------------------

void CSfcChart::SaveRows(std::span<CSfcRow* const> rows, CByteWriter& out)
{
    out.WriteInt32(static_cast<int32_t>(rows.size()));
    for (const CSfcRow* row : rows)
        row->Save(out);
}

void CSfcChart::Save(CByteWriter& out) const { SaveRows(m_rows, out); }

bool CSfcChart::Load(CByteReader& in)
{
    int32_t count = 0;
    if (!in.ReadInt32(count) || !in.Fits(count, kRowHeadSize))
        return false;
    std::vector<std::unique_ptr<CSfcRow>> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto row = std::make_unique<CSfcRow>();
        if (!row->Load(in))
            return false;
        rows.push_back(std::move(row));
    }
    // The old rows go only now, when every new row has been read.
    DeleteAllRows();
    // The rows in file order, as the file has them.
    for (auto& row : rows) {
        row->m_pChart = this;
        m_rows.push_back(row.get());
        m_ownedRows.push_back(std::move(row));
    }
    return true;
}

// --- the unit --------------------------------------------------------------------

void CSfcProgram::Save(CByteWriter& out) const
{
    const std::vector<SfcBlockRun> runs = m_pChart ? m_pChart->PlanBlocks() : std::vector<SfcBlockRun>{};
    out.WriteInt32(static_cast<int32_t>(runs.size()));
    int32_t listRow = 1;
    for (const SfcBlockRun& run : runs) {
        // List rows are numbered from 1 in the order of the runs, and the name is left empty.
        WriteBlockRecord(out, listRow++, run.kind, std::string());
        // In a ladder or instruction-list run the first cell of the first row carries the whole
        // block. If it has no program, an empty one is written, because Load expects a body after
        // the record.
        const CSfcCell* first = run.rows.front()->GetFirstCell();
        if (run.kind == kSfcBlockChart)
            CSfcChart::SaveRows(run.rows, out);
        else if (run.kind == kSfcBlockLadder)
            first->GetLadder() ? first->GetLadder()->Save(out) : CLadderProgram().Save(out);
        else
            first->GetIl() ? first->GetIl()->Save(out) : CBooleanProgram().Save(out);
    }
}

bool CSfcProgram::Load(CByteReader& in, bool whole)
{
    int32_t count = 0;
    // The 8 bytes are the list row and the kind, which stand before the name in each record.
    if (!in.ReadInt32(count) || !in.Fits(count, in.TextFieldSize(kNameField) + 8))
        return false;
    std::vector<SfcBlockEntry> blocks;
    blocks.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        SfcBlockEntry entry;
        if (!in.ReadInt32(entry.listRow) || !in.ReadInt32(entry.kind) ||
            !ReadZeroEndedField(in, kNameField, entry.name))
            return false;
        if (entry.kind == kSfcBlockChart) {
            entry.chart = std::make_unique<CSfcChart>(this);
            entry.chart->m_pIlToLadder = m_pIlToLadder;
            if (!entry.chart->Load(in))
                return false;
        } else if (entry.kind == kSfcBlockLadder) {
            auto ladder = std::make_unique<CLadderProgram>(0);
            if (!ladder->Load(in))
                return false;
            // Taken before the move: entry.ladder only points at the program, while entry.unplaced
            // owns it until AppendBlock puts it into a cell. The instruction list below is handled
            // the same way.
            entry.ladder = ladder.get();
            entry.unplaced = std::move(ladder);
        } else if (entry.kind == kSfcBlockIl) {
            auto il = std::make_unique<CBooleanProgram>();
            if (!il->Load(in))
                return false;
            entry.il = il.get();
            entry.unplaced = std::move(il);
        } else {
            return false;
        }
        blocks.push_back(std::move(entry));
    }
    // With `whole` set, bytes left after the last block also refuse the body; without it the
    // caller may have more to read from the same stream.
    if (!FitsTheGrid(blocks) || (whole && !in.AtEnd()))
        return false;
    ClearBlocks();
    m_blocks = std::move(blocks);
    return true;
}

bool LoadSfcStep(std::span<const uint8_t> content, CSfcProgram& unit)
{
    // Steps are written in the current layout, whatever file the project came from.
    const CProjectFileVersionScope version(kCurrentProjectFileVersion);
    CByteReader in(content, TextFields::Packed);
    return unit.Load(in, true);
}
