#include "document/ProgramConversion.h"

#include <memory>

#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "sfc/IlToSfcConverter.h"
#include "sfc/SfcProgram.h"

namespace {

// The current entry when it is of that kind and has a unit, else null.
ProgramEntry* CurrentEntryOf(std::vector<ProgramEntry>& programs, int32_t current, bool (*wanted)(int32_t type))
{
    if (current < 0 || static_cast<std::size_t>(current) >= programs.size())
        return nullptr;
    ProgramEntry& entry = programs[static_cast<std::size_t>(current)];
    return entry.pUnit && wanted(entry.nType) ? &entry : nullptr;
}

std::unique_ptr<CBooleanProgram> IlUnitWithLines(const CPlcProgram& from)
{
    auto unit = std::make_unique<CBooleanProgram>();
    unit->m_lines = from.m_lines;
    for (const IlLine& line : unit->m_lines)
        if (line.error != 0)
            unit->m_bHasErrors = 1;
    CarryProgramPassword(from, *unit);
    return unit;
}

}  // namespace

void CarryProgramPassword(const CPlcProgram& from, CPlcProgram& to)
{
    to.m_nPasswordState = from.m_nPasswordState;
    to.m_nPasswordFailures = from.m_nPasswordFailures;
    to.m_strPassword = from.m_strPassword;
    to.m_bHasPassword = from.m_bHasPassword;
}

int32_t CQY700Doc::ConvertIlToLadder()
{
    EnsureIlToLadderConverter();
    ProgramEntry* entry =
        CurrentEntryOf(m_programs, m_nCurProgram, [](int32_t type) { return type == kProgramIl; });
    if (!entry)
        return 0;
    auto ladder = std::make_unique<CLadderProgram>(0);
    const IlLines& lines = entry->pUnit->m_lines;
    m_pIlToLadder->m_pLines = &lines;
    m_pIlToLadder->m_pTarget = ladder.get();
    const int32_t converted = m_pIlToLadder->Convert();
    m_pIlToLadder->m_pLines = nullptr;
    m_pIlToLadder->m_pTarget = nullptr;
    if (!converted)
        return 0;
    ladder->m_lines = lines;
    CarryProgramPassword(*entry->pUnit, *ladder);
    entry->nType = kProgramLadder;
    entry->pUnit = std::move(ladder);
    ReselectProgram(static_cast<uint32_t>(m_nCurProgram));
    return 1;
}

void CQY700Doc::EnsureIlToFbdConverter()
{
    if (!m_pIlToFbd)
        m_pIlToFbd = std::make_unique<CIlToFbdConverter>();
}

std::shared_ptr<CFBDProgram> CQY700Doc::BuildFbdProgram(const IlLines& lines)
{
    EnsureIlToFbdConverter();
    auto fbd = std::make_shared<CFBDProgram>();
    m_pIlToFbd->m_pLines = &lines;
    m_pIlToFbd->m_pProgram = fbd.get();
    const bool converted = m_pIlToFbd->Convert();
    m_pIlToFbd->m_pLines = nullptr;
    m_pIlToFbd->m_pProgram = nullptr;
    if (!converted)
        return nullptr;
    fbd->m_lines = lines;
    return fbd;
}

int32_t CQY700Doc::ConvertIlToFbd()
{
    ProgramEntry* entry =
        CurrentEntryOf(m_programs, m_nCurProgram, [](int32_t type) { return type == kProgramIl; });
    if (!entry)
        return 0;
    std::shared_ptr<CFBDProgram> fbd = BuildFbdProgram(entry->pUnit->m_lines);
    if (!fbd)
        return 0;
    CarryProgramPassword(*entry->pUnit, *fbd);
    entry->nType = kProgramFbd;
    entry->pUnit = std::move(fbd);
    ReselectProgram(static_cast<uint32_t>(m_nCurProgram));
    return 1;
}

std::unique_ptr<CSfcProgram> CQY700Doc::MakeSfcFromIl(const CPlcProgram& il)
{
    EnsureIlToSfcConverter();
    EnsureCommentStore();
    std::unique_ptr<CSfcProgram> sfc = MakeSfcUnit(*this);
    if (!m_pIlToSfc->ConvertInto(il.m_lines, *sfc, *m_pIlToLadder, m_pComments.get()))
        return nullptr;
    sfc->m_lines = il.m_lines;
    CarryProgramPassword(il, *sfc);
    sfc->RebuildChart();
    return sfc;
}

int32_t CQY700Doc::ConvertIlToSfc()
{
    ProgramEntry* entry =
        CurrentEntryOf(m_programs, m_nCurProgram, [](int32_t type) { return type == kProgramIl; });
    if (!entry)
        return 0;
    std::unique_ptr<CSfcProgram> sfc = MakeSfcFromIl(*entry->pUnit);
    if (!sfc)
        return 0;
    entry->nType = kProgramSfc;
    entry->pUnit = std::move(sfc);
    ReselectProgram(static_cast<uint32_t>(m_nCurProgram));
    return 1;
}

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
    entry->pUnit = IlUnitWithLines(ladder);
    entry->nType = kProgramIl;
    ReselectProgram(static_cast<uint32_t>(m_nCurProgram));
    return 1;
}

int32_t CQY700Doc::ConvertCurrentToIl()
{
    ProgramEntry* entry = CurrentEntryOf(m_programs, m_nCurProgram, [](int32_t type) {
        return type == kProgramLadder || type == kProgramSfc || type == kProgramFbd;
    });
    if (!entry)
        return 0;
    entry->pUnit = IlUnitWithLines(*entry->pUnit);
    entry->nType = kProgramIl;
    ReselectProgram(static_cast<uint32_t>(m_nCurProgram));
    return 1;
}
