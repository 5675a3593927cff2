/*
 * Pins two glibc malloc thresholds; setting either turns off their dynamic adjustment.
 */
#include "platform/Heap.h"

#include <malloc.h>

namespace platform {

void SetHeapGiveBack() {
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeHeapBytes));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kKeptFreeHeapBytes));
}

} // namespace platform
