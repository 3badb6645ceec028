// The window-free part of the player's menu and the score form: the record
// lines, the date list, the checks of a typed game with their messages,
// storing the game and the four result lines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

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
// next-game figures.
StoredGame storeGame(LeagueData& league, int player, const TypedGame& game);

}  // namespace scorvale
