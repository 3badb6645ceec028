// What the two league targets share: the input's parts, the record before
// a load, and the invariants and round-trip equality they check.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "league/league_data.h"
#include "league/messages.h"

namespace scorvale::fuzz {

// The input is the names, scores, today, history, settings and hole scores
// files one after the other, separated by NUL bytes; a part that is not there is a
// missing file.
inline std::vector<std::string_view> leagueParts(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (parts.size() < 6) {
        const std::size_t nul = input.find('\0', start);
        parts.push_back(input.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start));
        if (nul == std::string_view::npos) break;
        start = nul + 1;
    }
    return parts;
}

inline void require(bool ok) {
    if (!ok) std::abort();
}

class QuietMessenger : public Messenger {
public:
    Answer show(const Message&) override { return Answer::ok; }
};

inline LeagueData freshLeague(char separator) {
    LeagueData league;
    league.leagueName = "FUZZ";
    league.today = "08-20-2026";
    league.regional.decimalSeparator = separator;
    // A league open before the load: a damaged file keeps some of it.
    league.maxPlayers = 3;
    league.gamesPerPlayer = 6;
    league.defaultRating = 70.0F;
    league.defaultSlope = 113.0F;
    league.createLists();
    league.clearRecords();
    league.player(1).name = "Before";
    league.player(1).games.push_back(Game{.score = 90, .date = "08-20-2026", .rating = 70.0F, .slope = 113.0F});
    league.highestPlayer = 1;
    return league;
}

inline void checkModel(const LeagueData& league) {
    require(league.maxPlayers >= 1 && league.gamesPerPlayer >= 1);
    require(league.players.size() == static_cast<std::size_t>(league.maxPlayers) + 1);
    require(league.highestPlayer >= 0 && league.highestPlayer <= league.maxPlayers);
    for (int p = 1; p <= league.maxPlayers; ++p) {
        const Player& pl = league.player(p);
        require(pl.games.size() <= static_cast<std::size_t>(league.gamesPerPlayer));
        for (const Game& g : pl.games) require(g.score != 0);
        if (p > league.highestPlayer) require(pl.name.empty() && pl.games.empty());
    }
}

// Reals come back to seven significant digits.
inline bool sameReal(float a, float b) {
    if (a == b) return true;
    return std::fabs(static_cast<double>(a) - b) <= 1e-6 * std::fabs(static_cast<double>(a)) + 1e-40;
}

inline void checkSame(const LeagueData& a, const LeagueData& b) {
    require(a.maxPlayers == b.maxPlayers && a.gamesPerPlayer == b.gamesPerPlayer);
    require(a.highestPlayer == b.highestPlayer && a.pageHeading == b.pageHeading);
    require(sameReal(a.reservedValue, b.reservedValue) && sameReal(a.defaultRating, b.defaultRating));
    require(sameReal(a.defaultSlope, b.defaultSlope) && sameReal(a.handicapFraction, b.handicapFraction));
    require(a.seasonLowGross == b.seasonLowGross && a.seasonLowGrossPlayer == b.seasonLowGrossPlayer);
    require(a.seasonLowNet == b.seasonLowNet && a.seasonLowNetPlayer == b.seasonLowNetPlayer);
    require(a.todayLowGross == b.todayLowGross && a.todayLowGrossPlayer == b.todayLowGrossPlayer);
    require(a.todayLowNet == b.todayLowNet && a.todayLowNetPlayer == b.todayLowNetPlayer);
    require(a.rules == b.rules && sameReal(a.par, b.par));
    for (int p = 1; p <= a.highestPlayer; ++p) {
        const Player& x = a.player(p);
        const Player& y = b.player(p);
        require(x.name == y.name && sameReal(x.maxIndex, y.maxIndex));
        require(x.games.size() == y.games.size());
        for (std::size_t g = 0; g < x.games.size(); ++g) {
            require(x.games[g].score == y.games[g].score && x.games[g].date == y.games[g].date);
            require(sameReal(x.games[g].slope, y.games[g].slope));
            // A rating written as 1 comes back as the default rating.
            require(sameReal(x.games[g].rating, y.games[g].rating) || y.games[g].rating == b.defaultRating);
        }
    }
}

}  // namespace scorvale::fuzz
