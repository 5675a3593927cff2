#include "document/UnitKinds.h"

#include <array>

#include "document/QY700Doc.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"

namespace {

std::unique_ptr<CPlcProgram> CreateIl(CQY700Doc&) { return std::make_unique<CBooleanProgram>(); }

void SaveIl(const CPlcProgram& unit, CByteWriter& out) { static_cast<const CBooleanProgram&>(unit).Save(out); }

bool LoadIl(CPlcProgram& unit, CByteReader& in, CQY700Doc&) { return static_cast<CBooleanProgram&>(unit).Load(in); }

constexpr UnitKind kIlKind = {CreateIl, SaveIl, LoadIl};

std::unique_ptr<CPlcProgram> CreateLadder(CQY700Doc&) { return std::make_unique<CLadderProgram>(); }

void SaveLadder(const CPlcProgram& unit, CByteWriter& out) { static_cast<const CLadderProgram&>(unit).Save(out); }

bool LoadLadder(CPlcProgram& unit, CByteReader& in, CQY700Doc&) { return static_cast<CLadderProgram&>(unit).Load(in); }

// The networks stay compiled, so later edits recompile only what they touch.
int32_t CompileLadder(CPlcProgram& unit, CQY700Doc& doc)
{
    auto& ladder = static_cast<CLadderProgram&>(unit);
    if (ladder.GenerateInstructionList())
        return 1;
    doc.SetErrorText(ladder.GetErrorText());
    return 0;
}

constexpr UnitKind kLadderKind = {CreateLadder, SaveLadder, LoadLadder, CompileLadder};

// The built-in rows by kind: instruction list, ladder, SFC, FBD. The SFC
// and FBD units plug in here as their languages arrive.
constexpr std::array<const UnitKind*, 4> kBuiltInKinds = {&kIlKind, &kLadderKind, nullptr, nullptr};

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
