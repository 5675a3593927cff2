/*
 * Turns wizard networks into ladder rungs: a network becomes one contact in column 0, followed by
 * its outputs, one to a rung, from column 1. The unit's cursor links the steps: the contact goes
 * to the cursor row, and a placed output must have moved the cursor to the next row, where the
 * following network starts. The ladder reports a refusal through the rung's m_nErrorCode, which is
 * therefore cleared before an operation and read after it.
 */
#include "wizards/WizardRungs.h"

#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace {

using ContactPlacement = void (CLadderRung::*)(const std::vector<std::string>&, const std::string&, int32_t, int32_t,
                                               const CCommentStore*);

struct ContactForm {
    const char* mnemonic;
    ContactPlacement place;
};

// Compared as exact text, so a mnemonic has to be in upper case already, as
// BuildConditionStatement leaves it.
constexpr ContactForm kContactForms[] = {
    {"LD", &CLadderRung::InsertParallelContact},
    {"LDI", &CLadderRung::InsertParallelClosedContact},
    {"LDP", &CLadderRung::InsertParallelRisingContact},
    {"LDF", &CLadderRung::InsertParallelFallingContact},
};

CLadderRung* CursorRung(CLadderProgram& unit)
{
    CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    // A rung without cells is treated like a missing one, which leaves callers a single null test.
    return rung != nullptr && rung->IsCellRung() ? rung : nullptr;
}

bool CellHolds(const CLadderRung& rung, int32_t column)
{
    const CLadderCell* cell = rung.GetCell(column);
    return cell != nullptr && cell->m_nKind != kCellEmpty;
}

// The output from column 1 of the cursor's rung; the ladder moves the
// cursor to the next row when it placed it.
bool PlaceOutput(CLadderProgram& unit, CLadderRung& rung, const WizardOutput& output, const CCommentStore* store)
{
    // An empty box is the ladder's to refuse; an empty coil would be placed.
    if (output.coil && output.tokens.empty())
        return false;
    unit.m_nCursorRow = rung.m_nRow;
    unit.m_nCursorColumn = 1;
    rung.m_nErrorCode = 0;
    // Kept from before the placement, so the check below looks the rung up by the row it had then.
    const int32_t row = rung.m_nRow;
    // A box is also given its token count without the first token: three tokens are passed as 2.
    if (output.coil)
        rung.PlaceOutputCoil(output.tokens, 1, store);
    else
        rung.PlaceInstructionBox(output.tokens, static_cast<int32_t>(output.tokens.size()) - 1, 1, store);
    const CLadderRung* placed = unit.GetRung(row);
    // For a rung on row 5, success means no error code, a filled column 1 on row 5 and the cursor
    // on row 6.
    return rung.m_nErrorCode == 0 && placed != nullptr && unit.m_nCursorRow == row + 1 && CellHolds(*placed, 1);
}

} // namespace

CLadderRung* PlaceConditionContact(CLadderProgram& unit, const CCommentStore* store, const std::string& condition)
{
    const std::size_t blank = condition.find(' ');
    const std::string mnemonic = condition.substr(0, blank);
    const std::string operand = CLadderProgram::FormatStatement(
        platform::ToUpperAscii(blank == std::string::npos ? std::string() : condition.substr(blank + 1)), 0);
    const auto form = std::find_if(std::begin(kContactForms), std::end(kContactForms),
                                   [&](const ContactForm& f) { return mnemonic == f.mnemonic; });
    // Tested before a rung is inserted, so an unknown mnemonic or an empty operand leaves the unit
    // unchanged.
    if (form == std::end(kContactForms) || operand.empty())
        return nullptr;
    unit.InsertEmptyRung(unit.m_nCursorRow);
    CLadderRung* rung = CursorRung(unit);
    if (rung == nullptr)
        return nullptr;
    unit.m_nCursorColumn = 0;
    rung->m_nErrorCode = 0;
    (rung->*form->place)({mnemonic, operand}, operand, 0, 0, store);
    if (rung->m_nErrorCode != 0)
        return nullptr;
    // On the unit's last row the ladder puts the contact on a fresh rung
    // above it, where the cursor now is.
    CLadderRung* placed = CursorRung(unit);
    // This may be another rung than the one inserted above, so callers have to go on with the
    // returned pointer.
    return placed != nullptr && CellHolds(*placed, 0) ? placed : nullptr;
}

bool PlaceFirstBox(CLadderProgram& unit, CLadderRung& rung, const WizardOutput& output, const CCommentStore* store)
{
    return PlaceOutput(unit, rung, output, store);
}

CLadderRung* AppendParallelBox(CLadderProgram& unit, CLadderRung& previous, const WizardOutput& output,
                               const CCommentStore* store)
{
    // The new rung is inserted before the line is drawn, so that the line has a row below to join.
    unit.InsertEmptyRung(previous.m_nRow + 1);
    previous.m_nErrorCode = 0;
    previous.AddVerticalLine(0);
    if (previous.m_nErrorCode != 0)
        return nullptr;
    CLadderRung* rung = unit.GetRung(previous.m_nRow + 1);
    if (rung == nullptr || !rung->IsCellRung())
        return nullptr;
    return PlaceOutput(unit, *rung, output, store) ? rung : nullptr;
}

bool WriteWizardNetworks(CLadderProgram& unit, const CCommentStore* store, const std::vector<WizardNetwork>& networks)
{
    for (const WizardNetwork& network : networks) {
        // Without an output the contact would lead nowhere, so such a network writes nothing.
        if (network.outputs.empty())
            continue;
        CLadderRung* rung = PlaceConditionContact(unit, store, network.condition);
        if (rung == nullptr || !PlaceFirstBox(unit, *rung, network.outputs.front(), store))
            return false;
        for (std::size_t i = 1; i < network.outputs.size(); ++i) {
            // Each output is joined to the one before it: with the contact on row 5, three outputs
            // stand on rows 5, 6 and 7, and the next network starts at row 8.
            rung = AppendParallelBox(unit, *rung, network.outputs[i], store);
            if (rung == nullptr)
                return false;
        }
    }
    return true;
}
