// The texts of a league's files (names, the page heading) in Windows-1252,
// the code page the Windows program has always written them in, so that a
// league copied between Windows and Linux keeps its names byte for byte. In
// memory every text is UTF-8; these convert at the files' edge only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "league/messages.h"

namespace scorvale {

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
