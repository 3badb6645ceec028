#include "reports/report_text.h"

#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "league/numbers.h"
#include "league/text_compare.h"

namespace scorvale {
namespace {

// In the window's rows one digit is taken to be as wide as two blanks.
constexpr int widthFactor = 2;

std::string heading(Int16 player, std::string_view name, std::string_view beforeIndex, std::string_view index,
                    float defaultSlope, Int16 handicap) {
    std::string s = "Player #";
    s += signedText(player);
    s += ": ";
    s += name;
    s += beforeIndex;
    s += index;
    s += " Handicap (at slope";
    s += signedText(defaultSlope);
    s += ") = ";
    s += plainText(handicap);
    return s;
}

}  // namespace

int textLength(std::string_view text) {
    // Numbers, dates and most names are ASCII: one character a byte.
    std::size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    if (ascii == text.size()) return static_cast<int>(ascii);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = utf8SequenceLength(text, i);
        if (len == 0) return static_cast<int>(text.size());
        i += len;
        ++chars;
    }
    return static_cast<int>(chars);
}

std::string blanks(int k) { return k > 0 ? std::string(static_cast<std::size_t>(k), ' ') : std::string(); }

std::string screenHeading(Int16 player, std::string_view name, float index, float defaultSlope, Int16 handicap) {
    return heading(player, name, "  Current Index = ", plainText(index), defaultSlope, handicap);
}

std::string printHeading(Int16 player, std::string_view name, float index, float defaultSlope, Int16 handicap) {
    return heading(player, name, "\r Current Index = ", plainText(index), defaultSlope, handicap);
}

std::string headingIndexText(const PlayerFigures& f) {
    if (!f.whs) return plainText(f.currentIndex);
    return f.noIndex ? std::string("none yet") : oneDecimalText(f.currentIndex, '.');
}

std::string rowIndexText(const GameFigures& game, char sep) {
    return game.noIndex ? std::string("-") : oneDecimalText(game.index, sep);
}

std::string screenHeading(const PlayerFigures& f, float defaultSlope) {
    return heading(f.player, f.name, "  Current Index = ", headingIndexText(f), defaultSlope, f.currentHandicap);
}

std::string printHeading(const PlayerFigures& f, float defaultSlope) {
    return heading(f.player, f.name, "\r Current Index = ", headingIndexText(f), defaultSlope, f.currentHandicap);
}

std::string noScoresText(Int16 player, std::string_view name) {
    std::string s = "No scores for player # ";
    s += signedText(player);
    s += ": ";
    s += name;
    return s;
}

std::string scoreCell(const GameFigures& game, bool hardCopy) {
    char cell[2 * maxNumberText + 8];
    char* p = cell;
    if (game.counted) {
        *p++ = '#';
    } else {
        *p++ = ' ';
        if (!hardCopy) *p++ = ' ';
    }
    p = putPlainText(p, game.gross);
    *p++ = ':';
    p = putPlainText(p, game.net);
    std::memcpy(p, game.lowMark ? "*    " : "     ", 5);
    return std::string(cell, p + 5);
}

std::string adjustedMark(const GameFigures& game) {
    std::string mark;
    if (game.adjusted != 0) mark = "AGS " + plainText(game.adjusted);
    if (game.waitingNine) {
        if (!mark.empty()) mark += ", ";
        mark += waitingNineText;
    }
    return mark;
}

std::string screenRow(const GameFigures& game, char sep) {
    const std::string texts[] = {
        game.date,
        signedText(game.gross),
        signedText(game.courseHandicap),
        signedText(game.net),
        oneDecimalText(game.rating, sep),
        oneDecimalText(game.slope, sep),
        rowIndexText(game, sep),
    };
    // An unmarked score keeps the mark's room: two blanks for "#", one for "*".
    const std::string_view marks[std::size(longFormColumns)] = {
        {}, game.counted ? "#" : "  ", {}, game.lowMark ? "*" : " ", {}, {}, {},
    };
    std::string s;
    for (std::size_t i = 0; i < std::size(longFormColumns); ++i) {
        const LongFormColumn& c = longFormColumns[i];
        const int measure = c.screenMeasure == ScreenMeasure::digits ? widthFactor : 1;
        s += texts[i];
        s += marks[i];
        s += blanks(c.screenWidth - measure * textLength(texts[i]));
    }
    return s;
}

std::string screenAdjustedRow(const GameFigures& game) {
    return blanks(longFormColumns[0].screenWidth) + adjustedMark(game);
}

int pageHeadingColumn(std::string_view heading) {
    const double c = roundHalfEven((80.0 - textLength(heading)) / 2.0);
    return c < 1.0 ? 1 : static_cast<int>(c);
}

namespace {

// Room for any entry but the date.
constexpr std::size_t entryRoom = maxNumberText + 2;

// Entry I of a Long Form row on the file and the printer, but the date.
template <std::size_t I>
char* putEntry(char* p, const GameFigures& game, char sep) {
    static_assert(I >= 1 && I < std::size(longFormColumns));
    if constexpr (I == 1) {  // a blank, the gross score and "#" directly behind it
        *p++ = ' ';
        p = putPlainText(p, game.gross);
        if (game.counted) *p++ = '#';
        return p;
    } else if constexpr (I == 2) {  // written as a number
        return putPrintForm(p, game.courseHandicap);
    } else if constexpr (I == 3) {
        p = putSignedText(p, game.net);
        if (game.lowMark) *p++ = '*';
        return p;
    } else if constexpr (I == 4) {
        return putOneDecimalText(p, game.rating, sep);
    } else if constexpr (I == 5) {
        return putOneDecimalText(p, game.slope, sep);
    } else {
        if (!game.noIndex) return putOneDecimalText(p, game.index, sep);
        *p++ = '-';
        return p;
    }
}

template <std::size_t... I>
void writeEntries(LineOutput& out, const GameFigures& game, char sep, std::index_sequence<I...>) {
    const auto write = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
        out.toColumn(longFormColumns[J].rowStart);
        char entry[entryRoom];
        out.write(std::string_view(entry, putEntry<J>(entry, game, sep)));
    };
    (write(std::integral_constant<std::size_t, I + 1>{}), ...);
}

// Blanks up to entry I's column, then the entry; false when the row already
// reaches that column. `length` counts the row's characters.
template <std::size_t I>
bool putAtColumn(char*& p, int& length, const GameFigures& game, char sep) {
    constexpr int start = longFormColumns[I].rowStart;
    if (length >= start) return false;
    // Every gap is shorter than the row's spare room: one fixed store fills it.
    static_assert(start - longFormColumns[I - 1].rowStart <= 16);
    std::memcpy(p, "                ", 16);
    p += start - 1 - length;
    char* const end = putEntry<I>(p, game, sep);
    length = start - 1 + static_cast<int>(end - p);
    p = end;
    return true;
}

template <std::size_t... I>
bool putEntries(char*& p, int& length, const GameFigures& game, char sep, std::index_sequence<I...>) {
    return (putAtColumn<I + 1>(p, length, game, sep) && ...);
}

constexpr auto laterColumns = std::make_index_sequence<std::size(longFormColumns) - 1>{};

}  // namespace

void writeColumnLine(LineOutput& out) {
    for (const LongFormColumn& c : longFormColumns) {
        out.toColumn(c.captionStart);
        out.write(c.caption);
    }
    out.endLine();
}

void writeLongRow(LineOutput& out, const GameFigures& game, char sep) {
    out.toColumn(longFormColumns[0].rowStart);
    out.write(game.date);
    writeEntries(out, game, sep, laterColumns);
    out.endLine();
    if (hasMarkLine(game)) {
        out.toColumn(longFormColumns[1].rowStart + 1);  // under the score's digits
        out.write(adjustedMark(game));
        out.endLine();
    }
}

std::size_t longRowRoom(const GameFigures& game) {
    return game.date.size() + static_cast<std::size_t>(longFormColumns[std::size(longFormColumns) - 1].rowStart) +
           std::size(longFormColumns) * entryRoom + 16;
}

char* putLongRow(char* row, const GameFigures& game, char sep) {
    const std::string_view date = game.date;
    // A date beyond ASCII (a regional month name) is left to the column
    // writer, which writes it in the file's code page.
    int length = textLength(date);
    if (length != static_cast<int>(date.size()) || hasMarkLine(game)) return nullptr;
    std::memcpy(row, date.data(), date.size());
    char* p = row + date.size();
    return putEntries(p, length, game, sep, laterColumns) ? p : nullptr;
}

}  // namespace scorvale
