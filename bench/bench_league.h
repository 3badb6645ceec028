// The benchmarks' big league: BENCH in a directory, players x games of
// random gross scores, one game every three days. Two shapes: every game its
// own rating and slope, in date order; or, as a league that plays a few
// courses and enters late scores, four tees and each player's dates shuffled.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "league/dates.h"
#include "league/league_data.h"
#include "league/league_files.h"

namespace scorvale::bench {

namespace sv = scorvale;

enum class LeagueShape {
    dated,     // ratings 68.0-74.0 and slopes 105-145 at random, dates in order
    fourTees,  // four rating and slope pairs, each player's dates out of order
};

inline const char* shapeName(LeagueShape shape) {
    return shape == LeagueShape::dated ? "dated, random tees" : "dates out of order, four tees";
}

inline void generateLeague(const std::string& dir, int players, int games, LeagueShape shape = LeagueShape::dated) {
    sv::LeagueData league;
    league.dataDir = dir;
    league.leagueName = "BENCH";
    league.today = "06-15-2026";
    league.maxPlayers = static_cast<sv::Int16>(players);
    league.gamesPerPlayer = static_cast<sv::Int16>(games);
    league.defaultRating = 71.5F;
    league.defaultSlope = 125.0F;
    league.handicapFraction = 0.8F;
    league.pageHeading = "Benchmark League";
    league.createLists();
    league.clearRecords();
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> gross(70, 110);
    std::uniform_int_distribution<int> rating10(680, 740);
    std::uniform_int_distribution<int> slope(105, 145);
    std::uniform_int_distribution<int> tee(0, 3);
    constexpr float teeRatings[4] = {69.8F, 71.2F, 72.5F, 73.9F};
    constexpr float teeSlopes[4] = {118.0F, 124.0F, 131.0F, 139.0F};
    const long start = sv::daysFromCivil({2020, 1, 1});
    std::vector<int> day(static_cast<std::size_t>(games));
    for (int p = 1; p <= players; ++p) {
        auto& pl = league.player(p);
        pl.name = "Player " + std::to_string(p);
        pl.games.reserve(static_cast<std::size_t>(games));
        for (int g = 0; g < games; ++g) day[static_cast<std::size_t>(g)] = g;
        if (shape == LeagueShape::fourTees) std::shuffle(day.begin(), day.end(), rng);
        for (int g = 0; g < games; ++g) {
            sv::Game game;
            game.score = static_cast<sv::Int16>(gross(rng));
            if (shape == LeagueShape::dated) {
                game.rating = static_cast<float>(rating10(rng)) / 10.0F;
                game.slope = static_cast<float>(slope(rng));
            } else {
                const int t = tee(rng);
                game.rating = teeRatings[t];
                game.slope = teeSlopes[t];
            }
            game.date = sv::scoreFormDate(sv::civilFromDays(start + day[static_cast<std::size_t>(g)] * 3));
            pl.games.push_back(game);
        }
    }
    league.highestPlayer = static_cast<sv::Int16>(players);
    if (const sv::Result<> saved = sv::saveLeagueFile(league); !saved) {
        std::cerr << "generate: could not write " << saved.failure().fileName << ": " << saved.failure().reason << "\n";
        std::exit(1);
    }
}

}  // namespace scorvale::bench
