// Correcting single games of one player, without windows: the list lines,
// the value each parameter shows, and the rules of a change or deletion.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "league/league_data.h"
#include "league/messages.h"

namespace scorvale {

enum class GameParameter { none = 0, date = 1, score = 2, rating = 3, slope = 4, deleteGame = 5 };

// "No scores for player #  3: Ann" (title "Sorry", exclamation icon).
Message noScoresMessage(const LeagueData& league, Int16 player);
// "Game data for player # 3: Ann"
std::string gameDataHeading(const LeagueData& league, Int16 player);

inline constexpr const char* changeDataInstructions =
    "Select game to change, then game parameter, then input new value and click on Change. Click on Exit when "
    "done.";
inline constexpr const char* changeDataColumns =
    "Game      Date            Score      Course rating       Course slope";

// One line of the list for game `game`, and all of them from game 1 on.
std::string gameListLine(const LeagueData& league, Int16 player, int game);
std::vector<std::string> gameListLines(const LeagueData& league, Int16 player);

// What the text box shows when a value parameter is chosen.
std::string parameterText(const LeagueData& league, Int16 player, int game, GameParameter parameter);

// "&Change" with a value parameter: stores the typed value in game `game` and
// lowers the records as the parameter calls for. On a refusal nothing
// changes and the message to show comes back. A score outside 1..32767 and a
// slope of 0 or below are refused: a score of 0 would cut the player's
// later games at the next save, and no handicap can divide by such a slope.
std::optional<Message> changeGame(LeagueData& league, Int16 player, int game, GameParameter parameter,
                                  const std::string& typed);

// What deleting game `game` asks first, without its "?": "Delete game 3 of
// Ann, 86 on Jun 04, 2026" (and "with its holes" for a game entered hole by
// hole).
std::string deleteGameQuestion(const LeagueData& league, Int16 player, int game);

// Removes the game with its card; the later ones move down one number. The
// records stay.
void deleteGame(LeagueData& league, Int16 player, int game);

}  // namespace scorvale
