// The benchmarks' big league: BENCH in a directory, players x games of
// random gross scores, ratings and slopes, one game every three days.
#pragma once

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "league/dates.h"
#include "league/league_data.h"
#include "league/league_files.h"

namespace scorvale::bench {

namespace sv = scorvale;

inline void generateLeague(const std::string& dir, int players, int games) {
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
    const long start = sv::daysFromCivil({2020, 1, 1});
    for (int p = 1; p <= players; ++p) {
        auto& pl = league.player(p);
        pl.name = "Player " + std::to_string(p);
        pl.games.reserve(static_cast<std::size_t>(games));
        for (int g = 0; g < games; ++g) {
            sv::Game game;
            game.score = static_cast<sv::Int16>(gross(rng));
            game.rating = static_cast<float>(rating10(rng)) / 10.0F;
            game.slope = static_cast<float>(slope(rng));
            game.date = sv::scoreFormDate(sv::civilFromDays(start + g * 3));
            pl.games.push_back(game);
        }
    }
    league.highestPlayer = static_cast<sv::Int16>(players);
    if (auto e = sv::saveLeagueFile(league)) {
        std::cerr << "generate: could not write " << e->fileName << ": " << e->reason << "\n";
        std::exit(1);
    }
}

}  // namespace scorvale::bench
