// A league's hole-by-hole scores, in a side file beside its classic files
// (NAME.HOL), so that a league without one, and its classic files, stay as
// they are.
//
// One line per game played hole by hole, found again by what the classic
// files hold of the game: the player's name, the date text byte for byte,
// the course rating and slope, and the gross score, which is the sum of the
// holes. Slots may move (the games sorted by date) without touching this
// file; two games of a player alike in all of these are taken in the order
// of their slots.
// A renamed player's lines and a corrected date, rating or slope follow their games; the
// lines of games no longer stored go at the save. The line keeps the course, the tee and the part
// played, and a copy of each hole's par and stroke index, so that a game's
// adjusted gross stays as it was when the library's tee is later corrected
// or deleted.
//
//   Scorvale hole scores 1
//   player<TAB>date<TAB>rating<TAB>slope<TAB>course<TAB>tee<TAB>part<TAB>pars<TAB>indexes<TAB>scores
//
// The rating and slope are written and read as the scores file writes and
// reads them, so that they compare equal to the game's after any save.
// part is "all" (every hole of an 18- or 9-hole tee), "front" or "back" (a
// nine of an 18-hole tee, with its 18-hole stroke indexes); the lists are
// numbers parted by single blanks. In the texts a backslash is written "\\"
// and a tab "\t". UTF-8; read within fixed bounds, every value checked.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "league/result.h"

namespace scorvale {

class FileReader;
class LineWriter;
struct LeagueData;
struct Game;

inline constexpr std::string_view holeScoresExtension = ".HOL";
inline constexpr int maxHoleScore = 30;
inline constexpr int maxPlayerNameBytes = 255;
inline constexpr int maxDateBytes = 64;

inline constexpr int roundHoles = 18;
inline constexpr int nineHoles = 9;
// What a course's holes and names may be, here and in the course library.
inline constexpr int maxCourseNameLength = 60;  // characters
inline constexpr int maxTeeNameLength = 30;
inline constexpr int lowestPar = 3;
inline constexpr int highestPar = 6;

// One round's holes in playing order: par, stroke index and score of each.
struct RoundHolesView {
    std::span<const int> par;
    std::span<const int> strokeIndex;
    std::span<const int> scores;
};

enum class TeePart { all, front, back };
// As the side file (and the CSV export) names a part.
constexpr std::string_view teePartName(TeePart part) {
    return part == TeePart::front ? "front" : part == TeePart::back ? "back" : "all";
}

struct GameHoles {
    std::string player;   // as the names file gives it
    std::string date;     // the game's date text, byte for byte
    float rating = 0.0F;  // the game's course rating and slope
    float slope = 0.0F;
    std::string course;  // as the library named them when the game was entered
    std::string tee;
    TeePart part = TeePart::all;
    std::vector<int> par;          // per hole played, in playing order
    std::vector<int> strokeIndex;  // the tee's own: 1..18 or 1..9
    std::vector<int> scores;

    int gross() const;
    RoundHolesView round() const { return {par, strokeIndex, scores}; }
    bool operator==(const GameHoles&) const = default;
};

struct HoleScores {
    std::vector<GameHoles> games;
    bool operator==(const HoleScores&) const = default;
};

// Whether a game's line is sound; else its first problem, naming the field.
Result<> checkGameHoles(const GameHoles& game);

// The line of each stored game of `player` (element g - 1 for game g;
// nullptr for a game without one): of the lines with the player's name, the
// game's date text, gross, rating and slope, the first that no earlier slot
// took.
// Empty at once for a league without hole scores.
void holesOfPlayerGames(const LeagueData& league, int player, std::vector<const GameHoles*>& out);

// Takes out the lines whose game is no longer stored (deleted, dropped as
// the oldest, its player gone), so that none is ever taken for a later game
// of that date and gross; true when any went.
bool dropUnstoredHoles(LeagueData& league);

// The line of stored game `game` (1-based) of `player`, or nullptr.
const GameHoles* holesOfGame(const LeagueData& league, int player, int game);

// Whether a game's line can hold this date text. A date it cannot hold is
// refused, with this text, where it is typed for a game with holes, so that
// the holes are never lost without a word.
bool holesKeepDate(std::string_view date);
inline constexpr std::string_view holesDateTooLongText = "This date is too long to be kept with hole scores.";

// A player's new name on the lines of his stored games.
void renameHoles(LeagueData& league, int player, const std::string& newName);
// The line `line` (from holesOfGame, taken before the game was corrected)
// takes the game's corrected date, rating and slope; the date must be one
// holesKeepDate takes.
void holesFollowGame(LeagueData& league, const GameHoles* line, const Game& game);

// Reads the side file; on damage the reader's failure names the line and
// `out` is left empty.
void readHoleScores(FileReader& in, HoleScores& out);
// Writes it; every game must be without problem.
void writeHoleScores(const HoleScores& scores, LineWriter& w);
// The league's side file, for the save.
void writeLeagueHoles(const LeagueData& league, LineWriter& w);

}  // namespace scorvale
