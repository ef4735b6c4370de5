#pragma once

namespace skyloom {

// The heap of a program that runs for days: blocks from 4 MiB (the text of a large category's
// list, a preview's picture) come from the system and go back to it once freed. Left to itself,
// glibc raises that bound to the largest block freed so far, after which every large list of a
// later update is carved from the heap and leaves it at its high-water mark.
void settleHeapForALongRun();

} // namespace skyloom
