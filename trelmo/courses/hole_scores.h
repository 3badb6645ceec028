// A league's hole-by-hole scores, in a side file beside its classic files
// (NAME.HOL), so that a league without one, and its classic files, stay as
// they are.
//
// One line per game played hole by hole, found again by what the classic
// files hold of the game: the player's name, the date text byte for byte,
// and the gross score, which is the sum of the holes. Slots may move (the
// oldest game dropped, the games sorted by date) without touching this
// file; two such games of a player on one date with one gross are taken in
// the order of their slots. The line keeps the course, the tee and the part
// played, and a copy of each hole's par and stroke index, so that a game's
// adjusted gross stays as it was when the library's tee is later corrected
// or deleted.
//
//   Scorvale hole scores 1
//   player<TAB>date<TAB>course<TAB>tee<TAB>part<TAB>pars<TAB>indexes<TAB>scores
//
// part is "all" (every hole of an 18- or 9-hole tee), "front" or "back" (a
// nine of an 18-hole tee, with its 18-hole stroke indexes); the lists are
// numbers parted by single blanks. In the texts a backslash is written "\\"
// and a tab "\t". UTF-8; read within fixed bounds, every value checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handicap/adjusted_gross.h"
#include "league/file_reader.h"
#include "league/line_io.h"

namespace scorvale {

inline constexpr std::string_view holeScoresExtension = ".HOL";
inline constexpr int maxHoleScore = 30;
inline constexpr int maxPlayerNameBytes = 255;
inline constexpr int maxDateBytes = 64;

enum class TeePart { all, front, back };

struct GameHoles {
    std::string player;  // as the names file gives it
    std::string date;    // the game's date text, byte for byte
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

// The first problem of a game's line, naming the field; nullopt when none.
std::optional<std::string> gameHolesProblem(const GameHoles& game);

// The holes of a player's game: the `occurrence`-th (from 0) line with that
// player, date text and gross, or nullptr.
const GameHoles* findGameHoles(const HoleScores& scores, std::string_view player, std::string_view date, int gross,
                               int occurrence = 0);

// Reads the side file; on damage the reader's failure names the line and
// `out` is left empty.
void readHoleScores(FileReader& in, HoleScores& out);
// Writes it; every game must be without problem.
void writeHoleScores(const HoleScores& scores, LineWriter& w);

}  // namespace scorvale
