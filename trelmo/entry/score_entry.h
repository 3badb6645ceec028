// The window-free part of the player's menu and the score form: the record
// lines, the date list, the checks of a typed game with their messages,
// storing the game and the four result lines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/hole_scores.h"
#include "league/league_data.h"

namespace scorvale {

// The player's menu: season gross, season net, today gross, today net; a
// pair is empty when its gross record holds no score.
std::array<std::string, 4> playerMenuLines(const LeagueData& league);

// The score form's date list: today, then each day back to seven days ago,
// as "mmm dd, yyyy". Empty when today does not read.
std::vector<std::string> scoreFormDates(const LeagueData& league);

// What the score form does when it loads: lastGameDate becomes today as
// "mmm dd, yyyy" when it is still empty.
void startLastGameDate(LeagueData& league);

// The four fields as typed.
struct ScoreFields {
    std::string score;
    std::string rating;
    std::string slope;
    std::string date;
};

// A typed game that passed the checks.
struct TypedGame {
    Int16 score = 0;
    float rating = 0.0F;
    float slope = 0.0F;
    std::string date;
    // A game typed hole by hole: its holes, whose total is the score; the
    // player and date are filled in when the game is stored.
    std::optional<GameHoles> holes = std::nullopt;
};

// Which field a refused input points at (1 score, 2 rating, 3 slope, 4 date).
struct ScoreProblem {
    std::string message;
    int field = 0;
};

// The checks of the score form, in order; the first failure is returned.
// Beyond the form's own three checks, a score that does not fit 16 bits is an
// invalid score, and a rating or slope beyond a 32-bit float, or a slope of 0
// or less (which would leave every later handicap of the player undefined),
// is refused.
std::optional<ScoreProblem> checkScoreFields(const ScoreFields& fields, const Regional& regional);
// The fields read as a game; only meaningful once checkScoreFields passed.
TypedGame readScoreFields(const ScoreFields& fields);

// A round typed hole by hole on a tee of the library: the tee as the form
// took it (names, pars and stroke indexes, 9 or 18 holes) and one text per
// hole.
struct HoleFields {
    std::string course;
    std::string tee;
    std::vector<int> par;
    std::vector<int> strokeIndex;
    std::vector<std::string> scores;
};

// A hole's typed score: a whole number from 1 to maxHoleScore, else nullopt.
std::optional<int> typedHoleScore(const std::string& text);
// The total of the holes typed so far (those that read); nullopt while none
// does, so that an untouched row leaves the score empty.
std::optional<int> typedHolesTotal(const std::vector<std::string>& scores);
// The first hole (from 1) whose text does not read; 0 when all do.
int firstUnreadHole(const std::vector<std::string>& scores);
// "Hole 7: the score must be from 1 to 30."
std::string holeScoreRangeText(int hole);
// The typed holes as the game's line, part "all", for TypedGame::holes; a
// hole that does not read is refused with a message naming it ("Hole 7: ...").
Result<GameHoles> readHoleFields(const HoleFields& fields);

// A total typed for a round on a tee of `teeHoles` holes (0: no tee of the
// library picked). A round on a 9-hole tee is a nine, and only its holes
// make it one: outside a nine-hole league its total alone would count as an
// 18-hole score (a 9-hole 42 the season's low gross), so it is refused with
// the way to enter it, under either rule. Nothing to say: nullopt.
std::optional<std::string> nineHoleTotalProblem(const LeagueData& league, int teeHoles);
inline constexpr std::string_view nineHoleTotalText =
    "A round on a 9-hole tee counts as a nine only when it is entered hole by hole: tick \"Hole by hole\" and "
    "enter its holes.";

// What storing a game gives.
struct StoredGame {
    Int16 slot = 0;            // where the game went
    Int16 courseHandicap = 0;  // for this game
    Int16 net = 0;
    float nextIndex = 0.0F;            // index for the next game
    Int16 nextHandicap = 0;            // at the default slope
    std::array<std::string, 4> lines;  // the form's four result lines
};

// Stores the game in the player's first empty slot, dropping the oldest game
// when all are full; lowers the records the game beats (today's two only for
// today's game); sets lastGameDate; leaves currentPlayer, currentGame
// (the slot after the game), handicapIndex and courseHandicap as the
// next-game figures. A game with holes keeps them as its card; they must
// add up to the score.
StoredGame storeGame(LeagueData& league, int player, const TypedGame& game);

}  // namespace scorvale
