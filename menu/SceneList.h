// Reading the scene's lists by index: an entry the scene does not have reads as an empty
// handle, so every write through it is skipped instead of reaching past the list.
#pragma once
#include <cstddef>
#include <vector>

namespace menu {

template <class T>
T at(const std::vector<T>& list, std::size_t index) {
  return index < list.size() ? list[index] : T{};
}

}  // namespace menu
