// A league that follows the World Handicap System: every way the program
// asks for a handicap (one game, a player's pass, the marks, score entry,
// the records and the report texts) gives the same WHS figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/score_entry.h"
#include "handicap/engine.h"
#include "handicap/records.h"
#include "handicap/whs.h"
#include "league/numbers.h"
#include "league_fixture.h"
#include "reports/report_run.h"
#include "reports/report_text.h"

namespace scorvale {
namespace {

using test::addPlayer;
using test::game;
using test::makeLeague;

// Default course 71.0 / 125, par 71, 85 %: the published playing handicap example.
LeagueData whsLeague() {
    LeagueData league = makeLeague(3, 20, 125.0F, 0.85F);
    league.defaultRating = 71.0F;
    league.rules = HandicapRules::whs;
    league.par = 71.0F;
    return league;
}

// Differentials 15.3, 15.2, 16.6 (slope 113), then 9.9 at 71.0 / 125.
std::vector<Game> fourGames() {
    return {game(87, 71.7F, 113.0F, "Mar 01, 2026"), game(87, 71.8F, 113.0F, "Mar 02, 2026"),
            game(88, 71.4F, 113.0F, "Mar 03, 2026"), game(82, 71.0F, 125.0F, "Mar 04, 2026")};
}

TEST(WhsLeague, OneGameThePassAndTheMarksAgree) {
    LeagueData league = whsLeague();
    addPlayer(league, 1, "Ann", fourGames());

    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    ASSERT_EQ(pass.gameCount, 4);
    for (int g = 1; g <= 3; ++g) {
        const GameHandicap& h = pass.games[static_cast<std::size_t>(g - 1)];
        EXPECT_TRUE(h.noIndex) << g;
        EXPECT_EQ(h.course, 0);
        EXPECT_EQ(h.net, league.gameScore(1, g));
    }
    // Game 4 is played off 13.2 (15.2 - 2.0): 13.2 x 125 / 113 + 0 = 14.60, x 85 % = 12.41.
    const GameHandicap& fourth = pass.games[3];
    EXPECT_FALSE(fourth.noIndex);
    EXPECT_EQ(fourth.index, 13.2F);
    EXPECT_EQ(fourth.course, 12);
    EXPECT_EQ(fourth.net, 70);
    // 9.9 is 3.3 below 13.2: no reduction. Four scores: the lowest - 1.0.
    EXPECT_EQ(pass.current.index, 8.9F);
    EXPECT_EQ(pass.current.course, 8);  // 8.9 x 125 / 113 = 9.85, x 85 % = 8.37
    EXPECT_TRUE(fourth.counted);
    EXPECT_FALSE(pass.games[1].counted);

    for (int g = 1; g <= 5; ++g) {
        SCOPED_TRACE("game " + std::to_string(g));
        const Handicap one = handicapFor(league, 1, g);
        const Handicap& expected = g <= 4 ? Handicap{pass.games[static_cast<std::size_t>(g - 1)].index,
                                                     pass.games[static_cast<std::size_t>(g - 1)].course,
                                                     pass.games[static_cast<std::size_t>(g - 1)].noIndex}
                                          : pass.current;
        EXPECT_EQ(one.index, expected.index);
        EXPECT_EQ(one.course, expected.course);
        EXPECT_EQ(one.noIndex, expected.noIndex);
        league.currentPlayer = 1;
        league.currentGame = static_cast<Int16>(g);
        computeHandicap(league);
        EXPECT_EQ(league.courseHandicap, expected.course);
        EXPECT_EQ(league.noHandicapIndex, expected.noIndex);
        if (g <= 4) {
            EXPECT_EQ(netScore(league, league.gameScore(1, g)), pass.games[static_cast<std::size_t>(g - 1)].net);
        }
    }

    league.currentPlayer = 1;
    markIndexGames(league, 4);
    EXPECT_EQ(league.usedForIndex, (std::vector<bool>{false, false, false, true}));
    markIndexGames(league, 3);
    EXPECT_EQ(league.usedForIndex, (std::vector<bool>{false, true, false, false}));
}

TEST(WhsLeague, ReportTextsShowOneDecimalAndNoIndexYet) {
    LeagueData league = whsLeague();
    addPlayer(league, 1, "Ann", fourGames());
    addPlayer(league, 2, "Bob", {game(90, 72.0F, 113.0F, "Mar 01, 2026")});

    const PlayerFigures ann = workOutPlayer(league, 1);
    EXPECT_EQ(screenHeading(ann, league.defaultSlope),
              "Player # 1: Ann  Current Index = 8.9 Handicap (at slope 125) = 8");
    EXPECT_EQ(ann.games[0].index, 0.0F);
    EXPECT_EQ(screenRow(ann.games[0], '.').substr(screenRow(ann.games[0], '.').size() - 1), "-");
    EXPECT_EQ(screenRow(ann.games[3], ',').substr(screenRow(ann.games[3], ',').size() - 4), "13,2");
    EXPECT_TRUE(ann.games[3].lowMark);  // net 70

    const PlayerFigures bob = workOutPlayer(league, 2);
    EXPECT_EQ(printHeading(bob, league.defaultSlope),
              "Player # 2: Bob\r Current Index = none yet Handicap (at slope 125) = 0");

    // The same league under the classic rule keeps the classic texts.
    league.rules = HandicapRules::classic;
    const PlayerFigures classic = workOutPlayer(league, 1);
    EXPECT_FALSE(classic.whs);
    EXPECT_EQ(screenRow(classic.games[0], '.').substr(screenRow(classic.games[0], '.').size() - 3), "0.0");
}

TEST(WhsLeague, ScoreEntryShowsTheWhsFigures) {
    LeagueData league = whsLeague();
    league.today = "03-04-2026";
    addPlayer(league, 1, "Ann");
    const std::vector<Game> games = fourGames();
    std::vector<StoredGame> stored;
    for (const Game& g : games) stored.push_back(storeGame(league, 1, {g.score, g.rating, g.slope, g.date.str()}));

    EXPECT_EQ(stored[1].lines[2], "Player has no handicap index yet (it takes 3 scores).");
    EXPECT_EQ(stored[1].lines[3], "Handicap for next game will be 0 on the default course.");
    // After three scores: 13.2, and at 71.0 / 125 / par 71 / 85 % that plays as 12.
    EXPECT_EQ(stored[2].lines[2], "Player's handicap index is 13.2.");
    EXPECT_EQ(stored[2].lines[3], "Handicap for next game will be 12 on the default course.");
    EXPECT_EQ(stored[3].lines[0], "Player's handicap for this game is  12");
    EXPECT_EQ(stored[3].lines[1], "Player's net score is 70");
    EXPECT_EQ(stored[3].lines[2], "Player's handicap index is 8.9.");

    // The records take WHS nets, when entered and when recomputed.
    EXPECT_EQ(league.seasonLowNet, 70);
    EXPECT_EQ(league.todayLowNet, 70);
    league.clearRecords();
    recomputeLowScores(league);
    EXPECT_EQ(league.seasonLowNet, 70);
    EXPECT_EQ(league.seasonLowGross, 82);
}

TEST(WhsLeague, APlayersLimitAndAPlusIndex) {
    LeagueData league = whsLeague();
    league.handicapFraction = 1.0F;
    // Three scores 4.0 below a 72.0 rating at slope 113: index -4.0 - 2.0.
    addPlayer(league, 1, "Pro", {game(68), game(68), game(68)});
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    EXPECT_EQ(pass.current.index, -6.0F);
    // -6.0 x 125 / 113 + 0 = -6.64: a plus handicap of 7 added to the gross.
    EXPECT_EQ(pass.current.course, -7);

    addPlayer(league, 2, "Capped", {game(110), game(110), game(110)}, 20.0F);
    playerHandicaps(league, 2, pass);
    EXPECT_EQ(pass.current.index, 20.0F);  // 38.0 - 2.0 limited to the player's 20.0
}

}  // namespace
}  // namespace scorvale
