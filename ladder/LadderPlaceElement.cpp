// Element placement: the tool commands, and the one road by which a typed
// or clicked statement enters the unit through the instruction input
// dialog and the rung operations.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderInputModel.h"
#include "ladder/LadderMessages.h"
#include "ladder/LadderPlacement.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "platform/CodePage.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"

namespace {

// Turns a click or typed text on a ladder cell into an edit of the program. PlaceElement takes a
// start statement from the typed text or, through CellStatement, from the cell, runs the input
// dialog and passes the result to the rung operation for the symbol kind it returns. Insert mode
// first makes room: columns for contacts and comparisons, a new row for outputs. The unit's cursor
// is shared state. CellStatement moves it to an element's head and the rung operations read it, so
// it has to be right before the dispatch. The tool commands set m_nTool, which also decides
// whether contacts go in parallel.
bool IsCompareKind(int32_t kind) { return kind >= kCellCompareHead && kind <= kCellCompareSecond; }
bool IsBoxKind(int32_t kind) { return kind >= kCellBoxHead && kind <= kCellBoxLast; }
bool HoldsElement(const CLadderCell* cell) { return cell != nullptr && cell->m_nKind != kCellEmpty && cell->m_nKind != kCellLine; }

std::string Trimmed(std::string_view text) { return std::string(TrimWhiteSpace(text)); }

} // namespace

// --- Small operations ----------------------------------------------------------

int32_t CLadderViewCore::KindToPrefix(int32_t kind)
{
    switch (kind) {
    case kCellOpenContact: return 1;
    case kCellClosedContact: return 2;
    case kCellRisingContact: return 3;
    case kCellFallingContact: return 4;
    case kCellCoil: return 5;
    case kCellClosedCoil: return 6;
    default: return 0;
    }
}

// Adds up the cells of each blank-separated token, rounding up per token: a token of kCharsPerCell
// + 1 bytes counts 2. PlaceElement uses the sum to open columns for a comparison in insert mode.
int32_t CLadderViewCore::CountStatementCells(const std::string& statement)
{
    const std::string text = Trimmed(statement);
    // An ASC statement counts three cells whatever its length, so its text is not split at blanks.
    // The test ignores case.
    if (platform::ToUpperAscii(text.substr(0, 4)) == "ASC ") {
        return 3;
    }
    int32_t cells = 0;
    for (const std::string& token : SplitAtBlanks(CLadderProgram::FormatStatement(text, 1))) {
        cells += static_cast<int32_t>((token.size() + kCharsPerCell - 1) / kCharsPerCell);
    }
    return cells;
}

void CLadderViewCore::LabelToAlias(std::string& text) const
{
    if (m_frame.m_pDoc == nullptr) {
        return;
    }
    for (const PLabelAlias& alias : m_frame.m_pDoc->m_aliases) {
        // The whole text has to match: with label 3, "P3" is replaced, while "P03" or "P3 K1"
        // stays as it is. The first matching alias wins.
        if (text == "P" + std::to_string(alias.nLabel)) {
            text = alias.strAlias;
            return;
        }
    }
}

void CLadderViewCore::ShowMessage(int32_t code)
{
    m_nMessageCode = code;
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    // Without the text table the stored message is empty, but the code is still kept and shown.
    m_strMessage = texts != nullptr ? texts->FindLadErrorStr(code) : std::string();
    ShowLadderMessage(code);
}

void CLadderViewCore::ClearPlacementMarks()
{
    if (CLadderProgram* unit = GetProgram()) {
        unit->ClearEditKind();
    }
}

// --- Tools ---------------------------------------------------------------------------

void CLadderViewCore::SetTool(int32_t tool)
{
    // The tool is stored before ToolChanged runs, so whatever reacts to the change can read the
    // new one.
    m_nTool = tool;
    ToolChanged();
}

void CLadderViewCore::OnToolCommand(int32_t tool)
{
    // Choosing the active tool again switches it off. The placement marks go only then; a change
    // from one tool to another leaves them.
    if (m_nTool == tool) {
        SetTool(0);
        ClearPlacementMarks();
        return;
    }
    SetTool(tool);
}

void CLadderViewCore::OnToolCursor()
{
    if (m_bHasSelection && !m_selection.empty()) {
        m_bHasSelection = false;
        ClearSelection();
        InvalidateAll();
    }
    SetTool(0);
    ClearPlacementMarks();
}

// --- Placement -----------------------------------------------------------------------

std::string CLadderViewCore::CellStatement(const CLadderRung& rung, const CLadderCell& cell, bool enter)
{
    CLadderProgram& unit = *m_pProgram;
    std::string statement;
    if (IsCompareKind(cell.m_nKind)) {
        // The cell may be any part of the comparison, so the walk goes left to its head, stopping
        // at column 0 at the latest.
        int32_t head = cell.m_nColumn;
        while (head > 0 && rung.GetCell(head) != nullptr && rung.GetCell(head)->m_nKind != kCellCompareHead) {
            --head;
        }
        // The cursor follows to the head, so that the edit replaces the whole element. It stays
        // there even when the dialog is cancelled.
        unit.m_nCursorColumn = head;
        statement = "LD";
        bool first = true;
        for (int32_t column = head; const CLadderCell* part = rung.GetCell(column); ++column) {
            // The head cell keeps a double-word comparison as "D" plus the operator, and the D
            // belongs before the LD: "D>=" becomes "DLD>= ", while a plain "=" becomes "LD= ".
            // PlaceCompareContact takes the statement apart the other way.
            if (first && part->m_nKind == kCellCompareHead && part->m_strText.size() > 1 &&
                part->m_strText.front() == 'D') {
                statement = "D" + statement + part->m_strText.substr(1) + " ";
            } else {
                statement += part->m_strText + " ";
            }
            first = false;
            if (part->m_nKind == kCellCompareSecond && part->m_bEnd) {
                break;
            }
        }
        return Trimmed(statement);
    }
    if (IsBoxKind(cell.m_nKind)) {
        int32_t head = cell.m_nColumn;
        while (head > 0 && rung.GetCell(head) != nullptr && rung.GetCell(head)->m_nKind != kCellBoxHead) {
            --head;
        }
        unit.m_nCursorColumn = head;
        bool math = false;
        for (int32_t column = head; const CLadderCell* part = rung.GetCell(column); ++column) {
            if (!part->m_strText.empty()) {
                // After a MATH mnemonic the cells keep their whole texts aside.
                std::string text = math ? part->RecordComment() : part->m_strText;
                // Labels are shown in the box statement by their aliases, also when the element is
                // opened by Enter.
                LabelToAlias(text);
                statement += text + " ";
                // Set after the mnemonic itself has been added, so that the switch to the record
                // comment begins with the next cell. A long MATH expression is shortened in its
                // cell text, and reading that back would lose its end.
                math = math || IsMathBoxMnemonic(part->m_strText);
            }
            if (part->m_nKind == kCellBoxLast && part->m_bEnd) {
                break;
            }
        }
        return Trimmed(statement);
    }
    statement = Trimmed(cell.m_strText);
    // Opened by Enter, a plain element keeps its label as stored, such as "P3"; otherwise the
    // alias takes its place.
    if (!enter) {
        LabelToAlias(statement);
    }
    return statement;
}

void CLadderViewCore::PlaceElement(CLadderRung* rung, CLadderCell* cell, int32_t prefix)
{
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr || rung == nullptr || cell == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    CLadderInputModel input;
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    input.m_strTitle = texts != nullptr ? texts->LoadString(kStrInputTitle) : std::string();
    // The typed text "Enter" is a command rather than a statement: it opens the element under the
    // cursor for editing, just as a click does.
    const bool enter = m_bTypedInput && m_strTypedInput == "Enter";
    if (m_bTypedInput && !enter) {
        // Typed text that begins with a blank opens the dialog with an empty statement.
        input.m_strStatement = m_strTypedInput.rfind(' ', 0) == 0 ? std::string() : m_strTypedInput;
        input.m_nPrefix = 0;
    } else {
        input.m_strStatement = CellStatement(*rung, *cell, enter);
        const bool run = IsCompareKind(cell->m_nKind) || IsBoxKind(cell->m_nKind);
        // A prefix given by the caller wins. Otherwise the kind of the cell decides, and kinds
        // that KindToPrefix does not list give 0.
        input.m_nPrefix = prefix != 0 ? prefix : (enter && run ? 0 : KindToPrefix(cell->m_nKind));
    }
    input.m_bPrefixEnabled = unit.m_nCursorColumn != -1;
    input.m_bSfcLadder = unit.m_bSfcLadder != 0;
    input.m_bSfcTransition = unit.m_bSfcLadder != 0 && unit.m_nSfcCellRole == 1;
    input.m_pAliases = m_frame.m_pDoc != nullptr ? &m_frame.m_pDoc->m_aliases : nullptr;
    if (!RunInputDialog(input)) {
        ScrollToCursor();
        InvalidateAll();
        return;
    }
    // The rail takes pointer labels only, and they stand nowhere else.
    const bool onRail = unit.m_nCursorColumn == -1;
    // Both mismatches are refused: another element on the rail, and a pointer label off it. The
    // cursor column is read after CellStatement may have moved it.
    if (onRail != (input.m_nSymbolKind == kCellPointerLabel)) {
        ShowMessage(33);
        return;
    }
    CLadderRung* receiving = unit.GetRung(rung->m_nRow);
    if (receiving == nullptr || receiving->m_cells.empty()) {
        return;
    }
    const int32_t column = cell->m_nColumn;
    const int32_t kind = input.m_nSymbolKind;
    const CCommentStore* store = GetCommentStore();
    // Tools 5 to 8 ask for a parallel contact even when the statement does not begin with an OR
    // mnemonic.
    const bool parallel = m_nTool >= 5 && m_nTool <= 8;
    const int32_t shift = 0;
    CLadderRung* target = receiving;
    if (m_bInsertMode && m_bTypedInput && !enter) {
        if (kind >= kCellOpenContact && kind <= kCellInvert) {
            // The opened column is the cursor's: the element stands before
            // the one that moves right.
            if (HoldsElement(receiving->GetCell(column))) {
                OnInsertColumn();
            }
        } else if (kind == kCellCompareHead) {
            const int32_t cells = CountStatementCells(input.m_strStatement);
            // Each occupied cell of the run gets a column of its own. With 3 cells wanted at
            // column 2 and contacts at 2 and 3, the first insertion moves them to 3 and 4, so the
            // next look at column 3 finds one again, and so on until 2 to 4 are free.
            for (int32_t i = 0; i < cells; ++i) {
                if (HoldsElement(receiving->GetCell(column + i))) {
                    unit.InsertNetworkColumn(receiving->m_nRow, column + i);
                    UpdateScrollSizes(m_sizeTotal);
                }
            }
        } else if (kind == kCellCoil || kind == kCellClosedCoil || kind == kCellBoxHead || kind == kCellStandalone) {
            const CLadderCell* output = receiving->GetCell(receiving->OutputColumn());
            if (receiving->m_nRow != unit.RungCount() - 1 && (output == nullptr || output->m_nKind != kCellEmpty)) {
                // A new output branch below, joined one column left.
                const std::vector<int32_t> links = receiving->m_linkFlags;
                const int32_t row = receiving->m_nRow;
                unit.InsertEmptyRung(row + 1);
                if (column != 0 && CLadderProgram::FindRungOnlyInstruction(input.m_strStatement) == -1) {
                    receiving->AddVerticalLine(column - 1);
                }
                target = unit.GetRung(row + 1);
                // A link runs from a row to the next one, so the inserted row has to carry the
                // same links on to the row that used to follow. Index i stands for column i - 2:
                // flag 5 is the link at column 3.
                for (std::size_t i = 0; target != nullptr && i < links.size(); ++i) {
                    if (links[i] != 0) {
                        target->AddVerticalLine(static_cast<int32_t>(i) - 2);
                    }
                }
                // The output operations write to the cursor's row, so the cursor must go to the
                // new branch. It is set after the links because AddVerticalLine can move it.
                unit.m_nCursorRow = row + 1;
                unit.m_nCursorRowKind = kRowCells;
            }
        }
    }
    if (target == nullptr) {
        return;
    }
    switch (kind) {
    case kCellPointerLabel:
        if (column != -1) {
            ShowMessage(31);
            return;
        }
        receiving->PlacePointerLabel(input.m_strResult, column, store);
        break;
    case kCellOpenContact:
        receiving->InsertParallelContact(input.m_tokens, input.m_strResult, column + shift, parallel ? 1 : 0, store);
        break;
    case kCellClosedContact:
        receiving->InsertParallelClosedContact(input.m_tokens, input.m_strResult, column + shift, parallel ? 1 : 0,
                                               store);
        break;
    case kCellRisingContact:
        receiving->InsertParallelRisingContact(input.m_tokens, input.m_strResult, column + shift, parallel ? 1 : 0,
                                               store);
        break;
    case kCellFallingContact:
        receiving->InsertParallelFallingContact(input.m_tokens, input.m_strResult, column + shift,
                                                parallel ? 1 : 0, store);
        break;
    case kCellInvert:
        receiving->PlaceInvert(column + shift);
        break;
    case kCellCompareHead:
        if (column == -1) {
            ShowMessage(31);
            return;
        }
        receiving->PlaceCompareContact(input.m_tokens, input.m_nConnection, column, store);
        break;
    case kCellCoil:
        target->PlaceOutputCoil(input.m_tokens, column, store);
        break;
    case kCellClosedCoil:
        target->PlaceClosedOutputCoil(input.m_tokens, column, store);
        break;
    case kCellBoxHead:
        if (column == -1) {
            ShowMessage(31);
            return;
        }
        target->PlaceInstructionBox(input.m_tokens, input.m_nOperandCount, column, store);
        break;
    case kCellStandalone:
        target->PlaceStandaloneInstruction(input.m_strResult, column);
        break;
    case kCellEnd:
        receiving->PlaceEndInstruction(input.m_strResult);
        break;
    case kInputKindStack:
        ShowMessage(37);
        break;
    default:
        break;
    }
    unit.PadNarrowRungs();
    UpdateScrollSizes(m_sizeTotal);
    ScrollToCursor();
    InvalidateAll();
}
