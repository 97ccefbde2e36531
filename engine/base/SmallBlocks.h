#pragma once
// Memory for the engine's reference-counted objects.  Nodes and actions come and go by the dozen
// each frame; a freed block waits for the next object of its size instead of going back to the
// heap, so steady play does not churn the heap.  Large objects (scenes' layers) use the heap as
// usual.  Under the address sanitizer every block comes from the heap and goes back to it, so that
// a use after free is still caught.
#include <cstddef>

namespace ae::smallblocks {

void* take(std::size_t size);
void give(void* block, std::size_t size);

} // namespace ae::smallblocks
