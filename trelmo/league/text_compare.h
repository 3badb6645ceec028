// Text comparisons that ignore letter case, as every comparison of names,
// file names and dates held as text does. Texts are UTF-8 where they are
// valid UTF-8 and single bytes (Latin-1) otherwise.
#pragma once

#include <string_view>

namespace scorvale {

// <0, 0, >0 like strcmp, on case-folded characters.
int compareIgnoreCase(std::string_view a, std::string_view b);
inline bool equalsIgnoreCase(std::string_view a, std::string_view b) { return compareIgnoreCase(a, b) == 0; }

}  // namespace scorvale
