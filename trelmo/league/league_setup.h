// Choosing and creating a league file: the checks of a typed league name and
// of the new league setup, without any window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "league/league_data.h"

namespace scorvale {

// The message for a league name that cannot be used, in the order the file
// choice tests them; nullopt for a good name. Beyond ".", "?" and "*", names
// that would leave the data directory or that a file system refuses (path
// separators, a drive colon, < > | " and control characters, the reserved
// device names of Windows) get the invalid-character message.
std::optional<std::string> leagueNameProblem(std::string_view name);

// The names offered by the file choice: every "*.scr" in dataDir without its
// extension, sorted without regard to case; "GOLF" when there is none.
std::vector<std::string> leagueFileChoices(const std::string& dataDir);

// The six boxes of the new league setup, as typed.
struct NewLeagueInput {
    std::string players, games, rating, slope, percentage, heading;
};

struct NewLeagueSettings {
    Int16 maxPlayers = 0;
    Int16 gamesPerPlayer = 0;
    float defaultRating = 0.0F;
    float defaultSlope = 0.0F;
    float handicapFraction = 0.0F;
    std::string pageHeading;
};

struct SetupProblem {
    std::string message;
    int focusBox = 0;  // 1..6 for Text1..Text6; 0 leaves the focus where it is
};

std::variant<NewLeagueSettings, SetupProblem> checkNewLeague(const NewLeagueInput& input);

// Makes the record a new, empty league file of that name. Nothing is written.
void createNewLeague(LeagueData& league, const std::string& name, const NewLeagueSettings& settings);

}  // namespace scorvale
