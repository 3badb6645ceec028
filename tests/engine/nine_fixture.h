// Nines as the nine-hole tests write them: nine holes of par 4 adding up to
// a gross, and a date a slot apart.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace scorvale::test {

// Nine holes of par 4 adding up to `gross` (27..54), the higher scores
// last: no hole above a double bogey.
inline std::vector<int> evenNine(int gross) {
    std::vector<int> s(9, gross / 9);
    for (int i = 0; i < gross % 9; ++i) ++s[static_cast<std::size_t>(8 - i)];
    return s;
}

// June's `slot`th day, 2026 (1..30).
inline std::string dateOf(int slot) {
    return "06-" + std::to_string(slot < 10 ? 0 : slot / 10) + std::to_string(slot % 10) + "-2026";
}

}  // namespace scorvale::test
