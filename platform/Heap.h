#pragma once
// How the process's heap gives memory back to the system.

#include <cstddef>

namespace platform {

// Freed heap memory the process keeps before handing it back, and the size
// from which a block gets its own mapping.
constexpr size_t kKeptFreeHeapBytes = 32u * 1024u * 1024u;

// Fixes both at kKeptFreeHeapBytes. Left to themselves they move with what
// the process freed last, so a large unit rebuilt or converted again would
// now reuse its freed grid and now fault a new one in, and the same edit
// would take several times as long from one run to the next. Call it first
// thing in main, before the heap is used much.
void SetHeapGiveBack();

} // namespace platform
