// Bytes the program holds through operator new right now. The counting operators live in
// heap_count.cpp and replace the global ones for the whole executable; they count under the
// sanitizers too, where malloc's own figures say nothing.
#pragma once
#include <cstdint>

namespace soak {

std::int64_t heapBytesInUse();
// What glibc's malloc reports in use (every malloc, not only operator new); 0 where the
// allocator is not glibc's, as under AddressSanitizer.
std::int64_t mallocBytesInUse();

}  // namespace soak
