#include "document/UnitKinds.h"

#include <array>

#include "document/QY700Doc.h"

namespace {

// The built-in rows by kind: instruction list, ladder, SFC, FBD.
constexpr std::array<const UnitKind*, 4> kBuiltInKinds = {nullptr, nullptr, nullptr, nullptr};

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
