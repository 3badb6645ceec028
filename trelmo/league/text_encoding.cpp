#include "league/text_encoding.h"

#include "league/text_compare.h"

namespace scorvale {
namespace {

// The characters of the bytes 80..9F; A0..FF are U+00A0..U+00FF. The five
// bytes the code page leaves undefined stand for the C1 controls of their
// value, as Windows's own conversion has them.
constexpr char16_t high1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, b < 0x80 ? b : b < 0xA0 ? high1252[b - 0x80] : b);
    }
    return out;
}

// Valid UTF-8 throughout (ASCII included).
bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The byte of a character in Windows-1252; -1 when it has none.
int windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (high1252[i] == c) return 0x80 + i;
    }
    return -1;
}

// The character at s[i] and its length; length 0 for bytes that are no UTF-8.
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& len) {
    len = utf8SequenceLength(s, i);
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (len <= 1) return b0;
    constexpr unsigned char leadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t c = b0 & leadBits[len];
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    return c;
}

}  // namespace

// Why valid UTF-8 is taken as UTF-8: the Linux program wrote names as typed,
// in UTF-8, before the files had one encoding. A name in Windows-1252 is
// valid UTF-8 with a character past ASCII only when an accented capital or a
// symbol is followed by one or two of the bytes 80..BF (such as "Ã©"), which
// no name holds, so the rule reads both kinds of file right.
std::string textFromLeagueFile(std::string_view bytes) {
    if (isAscii(bytes) || isUtf8(bytes)) return std::string(bytes);
    return utf8FromWindows1252(bytes);
}

void convertFromLeagueFile(std::string& text) {
    if (isAscii(text) || isUtf8(text)) return;
    text = utf8FromWindows1252(text);
}

std::optional<std::string> firstUnkeptCharacter(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        const char32_t c = decodeAt(utf8, i, len);
        if (len == 0) return std::string(utf8.substr(i, 1));
        if (windows1252Byte(c) < 0) return std::string(utf8.substr(i, len));
        i += len;
    }
    return std::nullopt;
}

std::string textForLeagueFile(std::string_view utf8) {
    if (isAscii(utf8) || firstUnkeptCharacter(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 0;
        const char32_t c = decodeAt(utf8, i, len);
        out += static_cast<char>(windows1252Byte(c));
        i += len;
    }
    return out;
}

std::optional<Message> unkeptCharacterMessage(std::string_view typed) {
    const std::optional<std::string> c = firstUnkeptCharacter(typed);
    if (!c) return std::nullopt;
    // A byte that is no character shows as the replacement character.
    const std::string shown = isUtf8(*c) ? *c : std::string("\xEF\xBF\xBD");
    return errorMessage("The letter \xE2\x80\x9C" + shown +
                        "\xE2\x80\x9D cannot be kept in the league's files. Please type another.");
}

}  // namespace scorvale
