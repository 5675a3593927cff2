/*
 * Changes the current program of the document between instruction list, ladder, FBD and SFC. A
 * conversion from IL builds a new unit with a converter and accepts it only when its statements,
 * as KeptStatements reads them, equal those of the source; until then the program list is
 * untouched. SwapInCurrent then puts the unit in place, carries the password over and selects the
 * program again. ConvertCurrentThroughIl joins two steps by way of a temporary IL unit and puts
 * the old entry back when the second one fails.
 */
#include "document/ProgramConversion.h"

#include <array>
#include <memory>
#include <string_view>

#include "document/QY700Doc.h"
#include "document/UnitKinds.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"
#include "sfc/IlToSfcConverter.h"
#include "sfc/SfcProgram.h"

namespace {

// A load followed by a block OR or AND is the one contact ORed or ANDed.
struct FoldedLoad {
    std::string_view load;
    std::string_view orForm;
    std::string_view andForm;
};

constexpr std::array<FoldedLoad, 4> kFoldedLoads = {{
    {"LD", "OR", "AND"},
    {"LDI", "ORI", "ANI"},
    {"LDP", "ORP", "ANDP"},
    {"LDF", "ORF", "ANDF"},
}};

// "OR,a" for "LD,a" before ORB, and so on; empty when the statement is no
// load of one contact.
std::string Folded(const std::string& load, std::string_view block)
{
    // Only a statement with exactly one comma can fold: "LD,a" before ORB becomes "OR,a", while a
    // load without operand or with two gives an empty text.
    const std::size_t comma = load.find(',');
    if (comma == std::string::npos || load.find(',', comma + 1) != std::string::npos)
        return {};
    const std::string_view mnemonic(load.data(), comma);
    for (const FoldedLoad& form : kFoldedLoads)
        if (mnemonic == form.load)
            return std::string(block == "ORB" ? form.orForm : form.andForm) + load.substr(comma);
    return {};
}

// The current entry when it is of that kind and has a unit, else null.
ProgramEntry* CurrentEntryOf(std::vector<ProgramEntry>& programs, int32_t current, bool (*wanted)(int32_t type))
{
    // The pointer returned leads into the program vector, so it holds only while that vector
    // neither grows nor shrinks.
    if (current < 0 || static_cast<std::size_t>(current) >= programs.size())
        return nullptr;
    ProgramEntry& entry = programs[static_cast<std::size_t>(current)];
    return entry.pUnit && wanted(entry.nType) ? &entry : nullptr;
}

bool IsIlType(int32_t type) { return type == kProgramIl; }

// Makes an IL unit from lines that are already compiled. It is not compiled again, so the unit's
// error flag is derived from the flags of the lines.
std::unique_ptr<CBooleanProgram> IlUnitWithLines(const CPlcProgram& from, IlLines lines)
{
    auto unit = std::make_unique<CBooleanProgram>();
    unit->m_lines = std::move(lines);
    for (const IlLine& line : unit->m_lines)
        if (line.error != 0)
            unit->m_bHasErrors = 1;
    CarryProgramPassword(from, *unit);
    return unit;
}

// An FBD unit's lines without the NOP its compile put behind each network:
// the list another kind is made of, so that a chart or a ladder shown as
// FBD and back gains nothing.
IlLines WithoutNetworkNops(const CFBDProgram& fbd)
{
    IlLines lines;
    for (const CFBDNetwork& network : fbd.m_networks)
        lines.insert(lines.end(), network.m_lines.begin(), network.m_lines.end());
    return lines;
}

// Every network of a freshly converted ladder compiled again from its
// cells, not taken from the records the conversion wrote.
void DropCompiledNetworks(CLadderProgram& ladder)
{
    // The row ranges are copied out before the records they come from are dropped; they tell the
    // next compile which rows to work through.
    const auto& networks = ladder.m_compiledNetworks.items();
    ladder.m_compileRanges = std::vector<RowRange>(networks.begin(), networks.end());
    ladder.m_compiledNetworks = std::vector<CompiledNetwork>();
}

} // namespace

void CarryProgramPassword(const CPlcProgram& from, CPlcProgram& to)
{
    to.m_nPasswordState = from.m_nPasswordState;
    to.m_nPasswordFailures = from.m_nPasswordFailures;
    to.m_strPassword = from.m_strPassword;
    to.m_bHasPassword = from.m_bHasPassword;
}

std::vector<std::string> KeptStatements(const IlLines& lines, bool withoutNops)
{
    std::vector<std::string> kept;
    // True while kept.back() is a statement that ORB or ANB may fold into. A comment between the
    // load and the block instruction clears it, since kept.back() is then the comment's text;
    // skipped lines leave it as it is.
    bool lastIsStatement = false;
    for (const IlLine& line : lines) {
        if (line.kind == kIlLineComment) {
            kept.push_back(line.text);
            lastIsStatement = false;
            continue;
        }
        if (!line.IsInstruction())
            continue;
        std::string statement = NormalizeStatement(line.text);
        if (withoutNops && statement == "NOP")
            continue;
        // After a fold the last statement is no longer a plain load, so a second block instruction
        // stays on its own: LD a, ORB, ORB gives "OR,a" and "ORB".
        if ((statement == "ORB" || statement == "ANB") && lastIsStatement) {
            if (std::string folded = Folded(kept.back(), statement); !folded.empty()) {
                kept.back() = std::move(folded);
                continue;
            }
        }
        kept.push_back(std::move(statement));
        lastIsStatement = true;
    }
    return kept;
}

// Proves a converted unit by compiling it and comparing its statements with the source.
// Differences in form that KeptStatements evens out do not count; any other difference refuses the
// conversion.
bool CQY700Doc::CompilesBackTo(CPlcProgram& unit, int32_t kind, const IlLines& source)
{
    if (auto* ladder = dynamic_cast<CLadderProgram*>(&unit)) {
        // The error marks are in the compiled records, so they must be read before
        // DropCompiledNetworks empties them.
        if (std::any_of(ladder->m_compiledNetworks.items().begin(), ladder->m_compiledNetworks.items().end(),
                        [](const CompiledNetwork& network) { return network.error != 0; }))
            return false;
        DropCompiledNetworks(*ladder);
    }
    const UnitKind* operations = FindUnitKind(kind);
    // The compile registered for the kind goes first, as it also receives the document; the unit's
    // own Compile serves kinds without one.
    const int32_t compiled = operations && operations->compile ? operations->compile(unit, *this) : unit.Compile();
    const bool fbd = kind == kProgramFbd;
    // For FBD the NOPs are left out on both sides, so a NOP written in the source is lost without
    // refusing the conversion.
    return compiled != 0 && KeptStatements(unit.m_lines, fbd) == KeptStatements(source, fbd);
}

// The entry must be the one at m_nCurProgram, because that index is selected again at the end.
void CQY700Doc::SwapInCurrent(ProgramEntry& entry, int32_t type, std::shared_ptr<CPlcProgram> unit)
{
    // Copied first, while the entry still holds the old unit; the assignment to pUnit may destroy
    // it.
    CarryProgramPassword(*entry.pUnit, *unit);
    entry.nType = type;
    entry.pUnit = std::move(unit);
    ReselectProgram(static_cast<uint32_t>(m_nCurProgram));
}

// Returns the new ladder, or null when the conversion fails or does not compile back to the same
// statements. The document itself is not changed apart from creating the converter.
std::unique_ptr<CLadderProgram> CQY700Doc::BuildLadderProgram(const IlLines& lines)
{
    EnsureIlToLadderConverter();
    auto ladder = std::make_unique<CLadderProgram>(0);
    m_pIlToLadder->m_pLines = &lines;
    m_pIlToLadder->m_pTarget = ladder.get();
    const int32_t converted = m_pIlToLadder->Convert();
    // The converter lives on in the document, while the lines and the ladder may not. Both
    // pointers are therefore taken back before any return.
    m_pIlToLadder->m_pLines = nullptr;
    m_pIlToLadder->m_pTarget = nullptr;
    if (!converted || !CompilesBackTo(*ladder, kProgramLadder, lines))
        return nullptr;
    return ladder;
}

int32_t CQY700Doc::ConvertIlToLadder()
{
    ProgramEntry* entry = CurrentEntryOf(m_programs, m_nCurProgram, IsIlType);
    if (!entry)
        return 0;
    std::unique_ptr<CLadderProgram> ladder = BuildLadderProgram(entry->pUnit->m_lines);
    if (!ladder)
        return 0;
    SwapInCurrent(*entry, kProgramLadder, std::move(ladder));
    return 1;
}

void CQY700Doc::EnsureIlToFbdConverter()
{
    if (!m_pIlToFbd)
        m_pIlToFbd = std::make_unique<CIlToFbdConverter>();
}

// Follows the same course as BuildLadderProgram: lend the pointers, convert, take them back, then
// compile and compare.
std::shared_ptr<CFBDProgram> CQY700Doc::BuildFbdProgram(const IlLines& lines)
{
    EnsureIlToFbdConverter();
    auto fbd = std::make_shared<CFBDProgram>();
    m_pIlToFbd->m_pLines = &lines;
    m_pIlToFbd->m_pProgram = fbd.get();
    const bool converted = m_pIlToFbd->Convert();
    m_pIlToFbd->m_pLines = nullptr;
    m_pIlToFbd->m_pProgram = nullptr;
    if (!converted || !CompilesBackTo(*fbd, kProgramFbd, lines))
        return nullptr;
    return fbd;
}

int32_t CQY700Doc::ConvertIlToFbd()
{
    ProgramEntry* entry = CurrentEntryOf(m_programs, m_nCurProgram, IsIlType);
    if (!entry)
        return 0;
    std::shared_ptr<CFBDProgram> fbd = BuildFbdProgram(entry->pUnit->m_lines);
    if (!fbd)
        return 0;
    SwapInCurrent(*entry, kProgramFbd, std::move(fbd));
    return 1;
}

std::unique_ptr<CSfcProgram> CQY700Doc::MakeSfcFromIl(const CPlcProgram& il)
{
    // The call below dereferences the SFC converter, the ladder converter and the comment store,
    // so all of them must exist by then.
    EnsureIlToSfcConverter();
    EnsureCommentStore();
    std::unique_ptr<CSfcProgram> sfc = MakeSfcUnit(*this);
    if (!m_pIlToSfc->ConvertInto(il.m_lines, *sfc, *m_pIlToLadder, m_pComments.get()))
        return nullptr;
    CarryProgramPassword(il, *sfc);
    sfc->RebuildChart();
    // The converter compiled every block it kept: the unit's lines are that
    // compile, checked here without compiling the cells again.
    if (KeptStatements(sfc->m_lines, false) != KeptStatements(il.m_lines, false))
        return nullptr;
    return sfc;
}

int32_t CQY700Doc::ConvertIlToSfc()
{
    ProgramEntry* entry = CurrentEntryOf(m_programs, m_nCurProgram, IsIlType);
    if (!entry)
        return 0;
    std::unique_ptr<CSfcProgram> sfc = MakeSfcFromIl(*entry->pUnit);
    if (!sfc)
        return 0;
    SwapInCurrent(*entry, kProgramSfc, std::move(sfc));
    return 1;
}

// Unlike ConvertCurrentToIl, which takes the lines as they are, this compiles the ladder first.
// When that fails, the program stays a ladder and the error text goes to m_strCompileError.
int32_t CQY700Doc::ConvertLadderToIl()
{
    ProgramEntry* entry =
        CurrentEntryOf(m_programs, m_nCurProgram, [](int32_t type) { return type == kProgramLadder; });
    if (!entry)
        return 0;
    auto& ladder = static_cast<CLadderProgram&>(*entry->pUnit);
    if (!ladder.Compile()) {
        m_strCompileError = ladder.GetErrorText();
        return 0;
    }
    SwapInCurrent(*entry, kProgramIl, IlUnitWithLines(ladder, ladder.m_lines));
    return 1;
}

int32_t CQY700Doc::ConvertCurrentToIl()
{
    ProgramEntry* entry = CurrentEntryOf(m_programs, m_nCurProgram, [](int32_t type) {
        return type == kProgramLadder || type == kProgramSfc || type == kProgramFbd;
    });
    if (!entry)
        return 0;
    SwapInCurrent(*entry, kProgramIl, IlUnitWithLines(*entry->pUnit, entry->pUnit->m_lines));
    return 1;
}

int32_t CQY700Doc::ConvertCurrentThroughIl(int32_t (CQY700Doc::*convert)())
{
    ProgramEntry* entry = CurrentEntryOf(m_programs, m_nCurProgram, [](int32_t) { return true; });
    if (!entry)
        return 0;
    if (entry->nType == kProgramIl)
        return (this->*convert)();
    // This copy shares ownership of the old unit, which keeps it alive through the swap and lets
    // it return unchanged.
    const ProgramEntry before = *entry;
    const auto* fbd = dynamic_cast<const CFBDProgram*>(entry->pUnit.get());
    IlLines lines = fbd != nullptr ? WithoutNetworkNops(*fbd) : entry->pUnit->m_lines;
    SwapInCurrent(*entry, kProgramIl, IlUnitWithLines(*entry->pUnit, std::move(lines)));
    // The conversion looks up the current entry by itself and now finds an IL program there, as
    // its own kind test demands.
    if ((this->*convert)() != 0)
        return 1;
    // Nothing came of it: the program is what it was.
    m_programs[static_cast<std::size_t>(m_nCurProgram)] = before;
    ReselectProgram(static_cast<uint32_t>(m_nCurProgram));
    return 0;
}
