#include "main/app/heap.h"

#include <malloc.h>

namespace skyloom {

void settleHeapForALongRun() {
    // A fixed bound also stops glibc from moving it.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
}

} // namespace skyloom
