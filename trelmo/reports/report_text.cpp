#include "reports/report_text.h"

#include <cstring>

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

std::string screenRow(const GameFigures& game, char sep) {
    const std::string gross = signedText(game.gross);
    const std::string handicap = signedText(game.courseHandicap);
    const std::string net = signedText(game.net);
    const std::string rating = oneDecimalText(game.rating, sep);
    const std::string slope = oneDecimalText(game.slope, sep);

    std::string s = game.date;
    s += blanks(16 - textLength(game.date));
    s += gross;
    s += game.counted ? "#" : "  ";
    s += blanks(19 - widthFactor * textLength(gross));
    s += handicap;
    s += blanks(22 - widthFactor * textLength(handicap));
    s += net;
    if (game.lowMark) s += '*';
    s += blanks((game.lowMark ? 20 : 21) - widthFactor * textLength(net));
    s += "    ";
    s += rating;
    s += blanks(29 - widthFactor * textLength(rating));
    s += slope;
    s += blanks(22 - widthFactor * textLength(slope));
    s += rowIndexText(game, sep);
    return s;
}

int pageHeadingColumn(std::string_view heading) {
    const double c = roundHalfEven((80.0 - textLength(heading)) / 2.0);
    return c < 1.0 ? 1 : static_cast<int>(c);
}

void writeColumnLine(LineOutput& out) {
    out.toColumn(1);
    out.write("   Date");
    out.toColumn(14);
    out.write("Score");
    out.toColumn(21);
    out.write("Handicap");
    out.toColumn(31);
    out.write("Net Score");
    out.toColumn(42);
    out.write("Course Rating");
    out.toColumn(57);
    out.write("Course Slope");
    out.toColumn(71);
    out.write("Index");
    out.endLine();
}

void writeLongRow(LineOutput& out, const GameFigures& game, char sep) {
    out.toColumn(1);
    out.write(game.date);
    out.toColumn(14);
    out.write(" ");
    out.write(plainText(game.gross));
    if (game.counted) out.write("#");
    out.toColumn(23);
    out.write(printForm(game.courseHandicap, sep));
    out.toColumn(33);
    out.write(signedText(game.net));
    if (game.lowMark) out.write("*");
    out.toColumn(45);
    out.write(oneDecimalText(game.rating, sep));
    out.toColumn(60);
    out.write(oneDecimalText(game.slope, sep));
    out.toColumn(72);
    out.write(rowIndexText(game, sep));
    out.endLine();
}

}  // namespace scorvale
