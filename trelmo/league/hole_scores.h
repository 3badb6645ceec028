// A league's hole-by-hole scores, in a side file beside its classic files
// (NAME.HOL), so that a league without one, and its classic files, stay as
// they are. In memory each card is owned by its game (Player::cards); the
// file only says which game each belongs to, and is read once, at the load.
//
//   Scorvale hole scores 2
//   number<TAB>slot<TAB>rating<TAB>slope<TAB>course<TAB>tee<TAB>part<TAB>pars<TAB>indexes<TAB>scores
//
// A line names its game by the player's number and the game's slot, as the
// save that wrote it left them; the game there must have the card's gross
// (the sum of its holes) and the line's rating and slope, or the line is
// damage. The first version named the game by the player's name, its date
// text and its figures instead,
//
//   Scorvale hole scores 1
//   player<TAB>date<TAB>rating<TAB>slope<TAB>course<TAB>tee<TAB>part<TAB>pars<TAB>indexes<TAB>scores
//
// and is read still: each game takes the first such line no earlier slot took.
// The line keeps the course, the tee and the part played, and a copy of each
// hole's par and stroke index, so that a game's adjusted gross stays as it
// was when the library's tee is later corrected or deleted.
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

// Whether a card is sound; else its first problem, naming the field.
Result<> checkGameHoles(const GameHoles& game);

// One line of the side file as read: the card and how it names its game.
struct HoleLine {
    int fileLine = 0;
    int number = 0;  // the player's number and the game's slot; 0: a first-version line
    int slot = 0;
    std::string player;  // a first-version line's player name and date text
    std::string date;
    float rating = 0.0F;
    float slope = 0.0F;
    GameHoles holes;
};

// Reads the side file; on damage the reader's failure names the line and
// `out` is left empty.
void readHoleScores(FileReader& in, std::vector<HoleLine>& out);

// Puts each line's card on the game it names; a game takes one card. The
// file lines of those that found none, in order: damage, which the load
// reports so that the save keeps the file's bytes.
std::vector<int> attachHoleLines(LeagueData& league, std::vector<HoleLine> lines);

// The card of each stored game of `player` (element g - 1 for game g;
// nullptr for a game without one). Empty at once for a player without cards.
void holesOfPlayerGames(const LeagueData& league, int player, std::vector<const GameHoles*>& out);

// The card of stored game `game` (1-based) of `player`, or nullptr.
const GameHoles* holesOfGame(const LeagueData& league, int player, int game);

// Writes the league's side file from the cards of its games.
void writeLeagueHoles(const LeagueData& league, LineWriter& w);

}  // namespace scorvale
