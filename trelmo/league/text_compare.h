// Text comparisons that ignore letter case, as every comparison of names,
// file names and dates held as text does. Texts are UTF-8 where they are
// valid UTF-8 and single bytes (Latin-1) otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scorvale {

// <0, 0, >0 like strcmp, on case-folded characters.
int compareIgnoreCase(std::string_view a, std::string_view b);

// Only ASCII letters change case: the locale is never consulted, and bytes
// of other scripts stay as they are.
inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string lowerAscii(std::string_view s);

// Letter case ignored, ASCII letters only: for file names, which are bytes,
// and for the program's own keywords. Bytes compare unsigned.
int compareIgnoringAsciiCase(std::string_view a, std::string_view b);
inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareIgnoringAsciiCase(a, b) == 0;
}

// Length of the valid UTF-8 sequence that starts at s[i]; 0 when there is
// none (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);

// Whether a line of one of our own text files is text: valid UTF-8 without
// control bytes (tabs only where the file allows them). UTF-16 (NUL bytes,
// its byte order mark) or stray bytes are never read as something else.
enum class Tabs { refused, allowed };
bool isPlainText(std::string_view line, Tabs tabs);

}  // namespace scorvale
