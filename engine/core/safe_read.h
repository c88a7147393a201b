// Reading a whole file the game did not write itself this run: a level, a font, a cache, a
// script. Only a regular file of a plausible size is read; a directory, a FIFO, a device (or a
// link to one) or a file past the limit is refused with the reason, at once: nothing here
// blocks on a pipe or reads without a bound.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class ReadRefusal { None, CannotOpen, NotRegular, TooBig, CannotRead };

// The bytes of `path` when it is a regular file of at most `maxBytes`; else none, with `why`
// saying what was found ("is a directory", "is a FIFO", "holds 3000000 bytes, more than ..."),
// in a form that follows "<path> ", and `refusal` (when given) its kind.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& why,
                                         ReadRefusal* refusal = nullptr);

}  // namespace engine
