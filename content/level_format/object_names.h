// Names of the objects of a level container. The name of a one-time coin is its save key and
// every direct child's name is looked up in the save at level start, so the names must be
// unique over all levels and never equal a preferences key: "L03-CoinFirsts-2" has a dash,
// which no preferences key has.
#pragma once
#include <string>
#include <string_view>

namespace content {

// "L<level, at least two digits>-<word>-<ordinal>", e.g. objectName(3, "CoinFirsts", 2) is
// "L03-CoinFirsts-2". Entities use their tag as the word and count from 1 per tag in reading
// order; the scene builder names walls and floor pieces the same way.
std::string objectName(int levelNumber, std::string_view word, int ordinal);

}  // namespace content
