// The one check that a player's pass gives what the plain way gives, game
// by game: index, course handicap, net score, the counted marks and the
// current handicap.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "handicap/engine.h"
#include "league/league_data.h"

namespace scorvale::test {

inline void expectPassIsThePlainWay(LeagueData& league, int player) {
    PlayerHandicaps pass;
    playerHandicaps(league, player, pass);
    const auto& games = league.player(player).games;
    for (int k = 1; k <= pass.gameCount; ++k) {
        SCOPED_TRACE("game " + std::to_string(k));
        const GameHandicap& g = pass.games[static_cast<std::size_t>(k - 1)];
        const Handicap plain = handicapFor(league, player, k);
        EXPECT_EQ(g.index, plain.index);
        EXPECT_EQ(g.course, plain.course);
        EXPECT_EQ(g.noIndex, plain.noIndex);
        // The net scores keep the real gross.
        const Int16 gross = games[static_cast<std::size_t>(k - 1)].score;
        const Int16 net =
            league.whs() ? static_cast<Int16>(gross - g.course) : netScoreFor(gross, g.course, league.handicapFraction);
        EXPECT_EQ(g.net, net);
    }
    const Handicap current = handicapFor(league, player, pass.gameCount + 1);
    EXPECT_EQ(pass.current.index, current.index);
    EXPECT_EQ(pass.current.course, current.course);
    league.currentPlayer = static_cast<Int16>(player);
    markIndexGames(league, pass.gameCount);
    for (int k = 1; k <= pass.gameCount; ++k) {
        EXPECT_EQ(league.isUsedForIndex(k), pass.games[static_cast<std::size_t>(k - 1)].counted) << "game " << k;
    }
    PlayerHandicaps currentOnly;
    playerHandicaps(league, player, currentOnly, PassScope::current);
    EXPECT_EQ(currentOnly.current.index, pass.current.index);
    EXPECT_EQ(currentOnly.current.course, pass.current.course);
    EXPECT_TRUE(currentOnly.games.empty());
}

}  // namespace scorvale::test
