#pragma once
// Every operator new of the benchmark program is counted, so a benchmark can tell how many heap
// allocations a frame makes.
#include <cstdint>

namespace bench {

// Allocations through operator new so far.
std::uint64_t heapAllocations();

} // namespace bench
