// The chart view's compile, check, comment display and go-to: the SFC
// program compiled as the compile command and a compile-all run it, the
// chart's structure checked with its error cell selected, and a line of
// the program's compiled list traced back to the cell, and within the
// cell's ladder or instruction list to its row.

#include "sfc/SfcViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "il/BooleanViewCore.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderViewCore.h"
#include "program/BooleanProgram.h"
#include "program/ProgramSteps.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"

namespace {

// The line whose statement covers the step, counted from 0; -1 past the end.
int32_t LineOfStep(const IlLines& lines, int32_t step)
{
    int64_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].IsInstruction()) {
            continue;
        }
        if (step < at + lines[i].steps) {
            return static_cast<int32_t>(i);
        }
        at += lines[i].steps;
    }
    return -1;
}

std::size_t BlockLineCount(const SfcBlockEntry& block)
{
    if (block.kind == kSfcBlockChart) {
        return block.chart ? block.chart->m_lines.size() : 0;
    }
    const CPlcProgram* program = block.Object();
    return program != nullptr ? program->m_lines.size() : 0;
}

// Where a line of the program's list came from: the cell and the line
// within what the cell carries.
struct CompiledPlace {
    CSfcCell* pCell = nullptr;
    int32_t nRow = 1;
    int32_t nColumn = 1;
    int32_t nLine = 0;
};

CompiledPlace FindCompiledPlace(const CSfcProgram& program, int32_t line)
{
    CompiledPlace place;
    place.nLine = line;
    const CSfcChart* chart = program.GetChart();
    if (chart == nullptr || line < 0) {
        return place;
    }
    const std::vector<SfcBlockRun> runs = chart->PlanBlocks();
    // The block list was split from this chart by the compile.
    if (runs.size() != program.m_blocks.size()) {
        return place;
    }
    std::size_t offset = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const std::size_t count = BlockLineCount(program.m_blocks[k]);
        if (static_cast<std::size_t>(line) >= offset + count) {
            offset += count;
            continue;
        }
        const int32_t p = line - static_cast<int32_t>(offset);
        for (CSfcRow* row : runs[k].rows) {
            for (const auto& cell : row->m_cells) {
                const bool block = runs[k].kind != kSfcBlockChart;
                if (block || (cell->m_nFirstLine <= p && p <= cell->m_nLastLine)) {
                    place.pCell = cell.get();
                    place.nRow = row->m_nRow;
                    place.nColumn = cell->m_nColumn;
                    place.nLine = block ? p : p - cell->m_nFirstLine;
                    return place;
                }
            }
        }
        return place;
    }
    return place;
}

} // namespace

void CQYPlcViewCore::OnCompile()
{
    CQY700Doc* doc = m_frame.m_pDoc;
    if (doc == nullptr || GetProgram() == nullptr) {
        return;
    }
    if (!CompileProgram()) {
        return;
    }
    InvalidateAll();
    if (InstructionSteps(GetProgram()->m_lines) > doc->m_nProgramCapacity) {
        doc->SetErrorTextById(kStrSfcOverCapacity);
        m_frame.ShowMessage(doc->m_strCompileError);
    }
}

bool CQYPlcViewCore::CompileProgram()
{
    // The unit tells the window of a failure; the chart's cell is selected
    // here as well, whoever the window is.
    const bool compiled = m_frame.m_pDoc->CompileCurrentProgram() != 0;
    // The compile draws the cells' ladders again from their lines, the one
    // the pane shows too.
    RedrawDetailPane();
    if (compiled) {
        return true;
    }
    const CSfcChart* chart = GetChart();
    if (chart != nullptr && chart->m_nErrorRow > 0) {
        SelectPosition(chart->m_nErrorRow, chart->m_nErrorColumn);
        UpdatePlacementFlags();
        EnsureCursorVisible();
    }
    InvalidateAll();
    return false;
}

bool CQYPlcViewCore::CompileFromPane()
{
    if (!CompileCurrentCell()) {
        ActivatePane(kSfcFocusDetail);
        ShowCellLadderError();
        return false;
    }
    RedrawDetailPane();
    InvalidateAll();
    return true;
}

void CQYPlcViewCore::OnCheckChart()
{
    // Chart by chart as the compile takes them: the editing chart as a
    // whole starts with whatever block stands in its first row.
    CSfcProgram* program = GetProgram();
    if (program == nullptr || program->CompileCharts()) {
        return;
    }
    const CSfcChart* chart = GetChart();
    if (chart->m_nErrorRow <= 0) {
        ShowText(kStrSfcCompileFailed);
        return;
    }
    SelectPosition(chart->m_nErrorRow, chart->m_nErrorColumn);
    UpdatePlacementFlags();
    EnsureCursorVisible();
    InvalidateAll();
    ShowCompileError(*chart);
}

void CQYPlcViewCore::ShowCompileError(const CSfcChart& chart)
{
    ShowTextBox(FormatSfcErrorText(chart.m_nErrorCode, chart.m_nErrorRow, chart.m_nErrorColumn));
}

void CQYPlcViewCore::OnShowComments()
{
    CSfcProgram* program = GetProgram();
    const bool show = !m_bShowComments;
    SetShowComments(show);
    if (program != nullptr && m_frame.m_pDoc != nullptr) {
        // Every unit of the project takes the setting, this one included.
        m_frame.m_pDoc->ShowComments(show ? 1 : 0);
    }
    RedrawDetailPane();
}

void CQYPlcViewCore::GoToCompiledLine(int32_t line)
{
    const CSfcProgram* program = GetProgram();
    if (program == nullptr) {
        return;
    }
    const CompiledPlace place = FindCompiledPlace(*program, line);
    SelectCell(place.nRow, place.nColumn);
    const SfcSelection sel = GetSelection();
    if (sel.nRow != place.nRow || sel.nColumn != place.nColumn || sel.pCell == nullptr) {
        return;
    }
    const int32_t kind = sel.pCell->m_nKind;
    if (kind == kSfcInitialStep || kind == kSfcStep || kind == kSfcTransition || kind == kSfcLadderBlock) {
        if (CLadderViewCore* ladder = DetailLadderView()) {
            // A step's lines begin with its STL statement.
            ladder->SelectLine(kind == kSfcInitialStep || kind == kSfcStep ? place.nLine - 1 : place.nLine);
        }
    } else if (kind == kSfcIlBlock) {
        if (CBooleanViewCore* il = DetailIlView()) {
            il->SelectLine(place.nLine);
        }
    }
    RedrawDetailPane();
}

void CQYPlcViewCore::OnGoToStep()
{
    const std::optional<int32_t> step = AskGoToStep();
    CSfcProgram* program = GetProgram();
    if (!step || program == nullptr || m_frame.m_pDoc == nullptr || !CompileProgram()) {
        return;
    }
    const int32_t line = LineOfStep(program->m_lines, *step);
    if (line >= 0) {
        GoToCompiledLine(line);
    }
}
