#include "document/UnitKinds.h"

#include <array>

#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRedraw.h"
#include "program/BooleanProgram.h"
#include "sfc/SfcProgram.h"

namespace {

std::unique_ptr<CPlcProgram> CreateIl(CQY700Doc&) { return std::make_unique<CBooleanProgram>(); }

void SaveIl(const CPlcProgram& unit, CByteWriter& out) { static_cast<const CBooleanProgram&>(unit).Save(out); }

bool LoadIl(CPlcProgram& unit, CByteReader& in, CQY700Doc&) { return static_cast<CBooleanProgram&>(unit).Load(in); }

constexpr UnitKind kIlKind = {CreateIl, SaveIl, LoadIl};

std::unique_ptr<CPlcProgram> CreateLadder(CQY700Doc&) { return std::make_unique<CLadderProgram>(); }

void SaveLadder(const CPlcProgram& unit, CByteWriter& out) { static_cast<const CLadderProgram&>(unit).Save(out); }

bool LoadLadder(CPlcProgram& unit, CByteReader& in, CQY700Doc&) { return static_cast<CLadderProgram&>(unit).Load(in); }

// Compiles the ladder, then rebuilds its rungs from the instruction list, so
// that the diagram shows what the PLC gets; the show flags survive the
// rebuild. A rebuild that fails stops the compile there.
int32_t CompileLadder(CPlcProgram& unit, CQY700Doc& doc)
{
    auto& ladder = static_cast<CLadderProgram&>(unit);
    if (!ladder.GenerateInstructionList()) {
        doc.SetErrorText(ladder.GetErrorText());
        return 0;
    }
    doc.EnsureIlToLadderConverter();
    return RedrawLadderFromLines(ladder, *doc.GetIlToLadderConverter());
}

constexpr UnitKind kLadderKind = {CreateLadder, SaveLadder, LoadLadder, CompileLadder};

// A new SFC unit gets the document's converter and an editing chart laid
// out from its (empty) list; a loaded one is laid out from what it read.
std::unique_ptr<CPlcProgram> CreateSfc(CQY700Doc& doc)
{
    std::unique_ptr<CSfcProgram> unit = MakeSfcUnit(doc);
    unit->RebuildChart();
    return unit;
}

void SaveSfc(const CPlcProgram& unit, CByteWriter& out) { static_cast<const CSfcProgram&>(unit).Save(out); }

bool LoadSfc(CPlcProgram& unit, CByteReader& in, CQY700Doc&)
{
    auto& sfc = static_cast<CSfcProgram&>(unit);
    if (!sfc.Load(in))
        return false;
    sfc.RebuildChart();
    return true;
}

// The SFC unit's own compile reports where it failed; the document's text
// names the failure for the callers that show it.
int32_t CompileSfc(CPlcProgram& unit, CQY700Doc& doc)
{
    const int32_t compiled = unit.Compile();
    if (!compiled)
        doc.SetErrorTextById(61597);
    return compiled;
}

void AdoptSfc(CPlcProgram& unit, CQY700Doc& doc) { static_cast<CSfcProgram&>(unit).BelongTo(doc); }

constexpr UnitKind kSfcKind = {CreateSfc, SaveSfc, LoadSfc, CompileSfc, AdoptSfc};

std::unique_ptr<CPlcProgram> CreateFbd(CQY700Doc&) { return std::make_unique<CFBDProgram>(); }

void SaveFbd(const CPlcProgram& unit, CByteWriter& out) { static_cast<const CFBDProgram&>(unit).Save(out); }

bool LoadFbd(CPlcProgram& unit, CByteReader& in, CQY700Doc&) { return static_cast<CFBDProgram&>(unit).Load(in); }

// The failing block's text is the document's compile error as well.
int32_t CompileFbd(CPlcProgram& unit, CQY700Doc& doc)
{
    auto& fbd = static_cast<CFBDProgram&>(unit);
    const int32_t compiled = fbd.Compile();
    if (!compiled)
        doc.SetErrorText(fbd.m_strMessage);
    return compiled;
}

constexpr UnitKind kFbdKind = {CreateFbd, SaveFbd, LoadFbd, CompileFbd};

// The built-in rows by kind: instruction list, ladder, SFC, FBD.
constexpr std::array<const UnitKind*, 4> kBuiltInKinds = {&kIlKind, &kLadderKind, &kSfcKind, &kFbdKind};

std::array<const UnitKind*, 4> g_kinds = kBuiltInKinds;

bool IsKind(int32_t kind) { return kind >= 0 && kind < static_cast<int32_t>(g_kinds.size()); }

} // namespace

const UnitKind* FindUnitKind(int32_t kind) { return IsKind(kind) ? g_kinds[static_cast<std::size_t>(kind)] : nullptr; }

void OverrideUnitKind(int32_t kind, const UnitKind* operations)
{
    if (IsKind(kind))
        g_kinds[static_cast<std::size_t>(kind)] =
            operations ? operations : kBuiltInKinds[static_cast<std::size_t>(kind)];
}
