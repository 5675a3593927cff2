#include "app/ui/StandardShortcuts.h"

namespace {

constexpr StandardShortcut kStandardShortcuts[] = {
    {32822, QKeySequence::New},   // File, New
    {32855, QKeySequence::Open},  // File, Open
    {32776, QKeySequence::Save},  // File, Save
    {57607, QKeySequence::Print}, // File, Print
};

} // namespace

std::span<const StandardShortcut> StandardShortcuts() { return kStandardShortcuts; }
