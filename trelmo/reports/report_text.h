// The texts of the player score reports: headings, score cells, the rows of
// the Long Form window and of the saved and printed Long Form, and the
// figures of one player they are built from. No window, file or printer here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "league/league_data.h"

namespace scorvale {

enum class ReportKind { handicapsOnly, shortForm, longForm };

struct ReportOptions {
    ReportKind kind = ReportKind::handicapsOnly;
    bool hardCopy = false;      // to the printer
    bool saveToFile = false;    // to Report.txt
    bool alphabetical = false;  // only for all players
};

// Handicaps only and Short Form share the short flow (the ShortForm window);
// Long Form has the long flow (the PlayerReport window).
inline bool isLongFlow(ReportKind kind) { return kind == ReportKind::longForm; }

// One stored game as the report shows it.
struct GameFigures {
    Int16 slot = 0;
    std::string date;
    Int16 gross = 0;
    float rating = 0.0F;
    float slope = 0.0F;
    float index = 0.0F;        // the index in force for this game
    Int16 courseHandicap = 0;  // the handicap for this game
    Int16 net = 0;
    bool counted = false;      // "#": counts in the current index
    bool lowMark = false;      // "*": first game with the lowest net
    bool noIndex = false;      // WHS: played before the player had an index
    Int16 adjusted = 0;        // the adjusted gross of a round entered hole by hole; 0 for none
    bool waitingNine = false;  // a nine whose partner is still to come: counts nowhere yet
};

// One player's part of the report.
struct PlayerFigures {
    Int16 player = 0;
    std::string name;
    Int16 gameCount = 0;
    Int16 lowestNet = 0;             // lowest net of the games ("*")
    float currentIndex = 0.0F;       // from all stored games
    Int16 currentHandicap = 0;       // at the league's default slope
    bool whs = false;                // figures by the World Handicap System
    bool noIndex = false;            // WHS: no current index yet
    std::vector<GameFigures> games;  // slot order
};

// Characters of a text: UTF-8 characters when the text is valid UTF-8,
// bytes otherwise (as names are compared).
int textLength(std::string_view text);

// k blanks; none when k is 0 or less.
std::string blanks(int k);

// "Player # 3: Ann  Current Index = 12.3 Handicap (at slope 113) = 12"
std::string screenHeading(Int16 player, std::string_view name, float index, float defaultSlope, Int16 handicap);
// The same with a lone carriage return (character 13) after the name and one
// blank fewer before "Current": two lines on screen and on paper.
std::string printHeading(Int16 player, std::string_view name, float index, float defaultSlope, Int16 handicap);
// The index as the headings show it: the classic rule's plain number text;
// by WHS one decimal, or "none yet".
std::string headingIndexText(const PlayerFigures& figures);
// The index of a game as the Long Form rows show it: one decimal; "-" for a
// WHS game played before the player had an index.
std::string rowIndexText(const GameFigures& game, char decimalSeparator);
std::string screenHeading(const PlayerFigures& figures, float defaultSlope);
std::string printHeading(const PlayerFigures& figures, float defaultSlope);

// "No scores for player #  4: Ann"
std::string noScoresText(Int16 player, std::string_view name);

// "#85:73*    ": the mark, gross, ":", net and the low mark with its filler.
// An unmarked game has one blank in front on the printer (and in a file made
// together with a printout), two otherwise.
std::string scoreCell(const GameFigures& game, bool hardCopy);

// How the Long Form window's row lines an entry up, for a proportional font
// where a digit is about as wide as two blanks.
enum class ScreenMeasure { characters, digits };

// A column of the Long Form: its caption and where it starts on the column
// line of the file and the printer, where a row's entry starts there, and
// the room the window's row gives the entry (blanks follow it, less the
// entry's length in the column's measure).
struct LongFormColumn {
    std::string_view caption;
    int captionStart;  // counted from 1
    int rowStart;      // counted from 1
    int screenWidth;
    ScreenMeasure screenMeasure;
};

// Date, score, handicap, net score, course rating, course slope, index.
// clang-format off
inline constexpr LongFormColumn longFormColumns[] = {
    {"   Date",        1,  1,  16, ScreenMeasure::characters},
    {"Score",         14, 14,  19, ScreenMeasure::digits},
    {"Handicap",      21, 23,  22, ScreenMeasure::digits},
    {"Net Score",     31, 33,  24, ScreenMeasure::digits},
    {"Course Rating", 42, 45,  29, ScreenMeasure::digits},
    {"Course Slope",  57, 60,  22, ScreenMeasure::digits},
    {"Index",         71, 72,   0, ScreenMeasure::digits},
};
// clang-format on

// "AGS 92" for a round entered hole by hole, whose handicap counted its
// adjusted gross, and "nine waiting for its partner" for a nine that counts
// nowhere yet; empty for any other game.
std::string adjustedMark(const GameFigures& game);
// Whether the game has that line under its row.
inline bool hasMarkLine(const GameFigures& game) { return game.adjusted != 0 || game.waitingNine; }
inline constexpr std::string_view waitingNineText = "nine waiting for its partner";

// One row of the Long Form window's list, lined up for a proportional font.
std::string screenRow(const GameFigures& game, char decimalSeparator);
// The list's line under the row of a round entered hole by hole: its
// adjusted score under the score, as on paper (a mark after the index would
// run past the list's edge).
std::string screenAdjustedRow(const GameFigures& game);

// Column where a page heading starts so that it stands centred on an
// 80-column line; never below 1.
int pageHeadingColumn(std::string_view heading);

// A sequence of lines written item by item, as to a file or a printer.
class LineOutput {
public:
    virtual ~LineOutput() = default;
    virtual void write(std::string_view text) = 0;
    // Blanks up to column n (counted from 1) so the next item starts there;
    // when the line already holds n or more characters it is ended first and
    // the new line gets n - 1 blanks. n below 1 means column 1.
    virtual void toColumn(int column) = 0;
    virtual void endLine() = 0;
};

// The Long Form's column line and one row per game, for the file and the
// printer, written entry by entry to the columns. An adjusted score's mark
// goes on a line of its own under the score, so that a row keeps within 80
// columns.
void writeColumnLine(LineOutput& out);
void writeLongRow(LineOutput& out, const GameFigures& game, char decimalSeparator);

// Bytes that putLongRow may write for `game`.
std::size_t longRowRoom(const GameFigures& game);
// The same row, up to its line end, built in one piece at `row` as
// writeLongRow writes it to a line that starts empty; returns its end, or
// nullptr when an entry reaches the next column's start (writeLongRow then
// ends the line there and goes on from that column on a new one), the date
// is not ASCII or the game has an adjusted score's line.
char* putLongRow(char* row, const GameFigures& game, char decimalSeparator);

}  // namespace scorvale
