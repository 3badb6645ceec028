// The texts of a league's files (names, the page heading) in Windows-1252,
// the code page the Windows program has always written them in, so that a
// league copied between Windows and Linux keeps its names byte for byte. In
// memory every text is UTF-8; these convert at the files' edge only.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "league/messages.h"

namespace scorvale {

// Whether every byte is below 0x80, as nearly every text of a league is:
// asked of every date a save writes, so eight bytes at a time.
inline bool isAscii(std::string_view text) {
    const char* const p = text.data();
    const std::size_t n = text.size();
    std::uint64_t bytes = 0;
    auto take = [&](std::size_t at, std::size_t size) {
        std::uint64_t word = 0;
        std::memcpy(&word, p + at, size);
        bytes |= word;
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) take(i, 8);
        take(n - 8, 8);  // the last eight, over the loop's last word
    } else if (n >= 4) {
        take(0, 4);
        take(n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) take(i, 1);
    }
    return (bytes & 0x8080808080808080ULL) == 0;
}

// A text as a league file holds it, in UTF-8. The five bytes Windows-1252
// leaves undefined (81 8D 8F 90 9D) become U+0081 ... U+009D, as Windows
// itself maps them, so that any bytes come back unchanged. A text that is
// valid UTF-8 with a character beyond ASCII was written by the Linux program
// before the files had one encoding: it is taken as UTF-8 (and written as
// Windows-1252 by the next save). ASCII is returned as it is.
std::string textFromLeagueFile(std::string_view bytes);
// The same, in place; plain ASCII costs one scan.
void convertFromLeagueFile(std::string& text);

// The first character of a UTF-8 text that Windows-1252 cannot hold (as
// its UTF-8 bytes), nullopt when every one fits. Bytes that are not UTF-8
// are such a character each.
std::optional<std::string> firstUnkeptCharacter(std::string_view utf8);

// A UTF-8 text as a league file holds it. A text with a character the code
// page lacks (typed text is refused before it gets here) is written in UTF-8
// as it is, which the reading rule above takes back unchanged: never a '?'.
std::string textForLeagueFile(std::string_view utf8);

// The refusal of typed text that holds such a character, naming it; nullopt
// when the files can keep the text.
std::optional<Message> unkeptCharacterMessage(std::string_view typed);

}  // namespace scorvale
