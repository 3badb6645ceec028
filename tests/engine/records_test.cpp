#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "handicap/engine.h"
#include "handicap/records.h"
#include "league_fixture.h"

namespace scorvale {
namespace {

using test::addPlayer;
using test::game;
using test::gamesDated;
using test::makeLeague;

struct Records {
    Int16 seasonGross, seasonGrossPlayer, seasonNet, seasonNetPlayer;
    Int16 todayGross, todayGrossPlayer, todayNet, todayNetPlayer;
    friend bool operator==(const Records&, const Records&) = default;
};

Records recordsOf(const LeagueData& l) {
    return {l.seasonLowGross, l.seasonLowGrossPlayer, l.seasonLowNet, l.seasonLowNetPlayer,
            l.todayLowGross,  l.todayLowGrossPlayer,  l.todayLowNet,  l.todayLowNetPlayer};
}

void PrintTo(const Records& r, std::ostream* os) {
    *os << "season " << r.seasonGross << "/" << r.seasonGrossPlayer << " net " << r.seasonNet << "/"
        << r.seasonNetPlayer << ", today " << r.todayGross << "/" << r.todayGrossPlayer << " net " << r.todayNet << "/"
        << r.todayNetPlayer;
}

std::vector<std::string> datesOf(const LeagueData& league, int p) {
    std::vector<std::string> out;
    for (const Game& g : league.player(p).games) out.push_back(g.date.str());
    return out;
}

TEST(LowerRecords, OnlyStrictlyLowerAndTodayOnlyForToday) {
    LeagueData league = makeLeague();
    lowerRecords(league, 2, 80, 75, false);
    EXPECT_EQ(recordsOf(league), (Records{80, 2, 75, 2, noScore, 0, noScore, 0}));

    lowerRecords(league, 3, 80, 75, true);  // equal: season holders stay
    EXPECT_EQ(recordsOf(league), (Records{80, 2, 75, 2, 80, 3, 75, 3}));

    lowerRecords(league, 4, 79, 76, true);  // gross lower, net not
    EXPECT_EQ(recordsOf(league), (Records{79, 4, 75, 2, 79, 4, 75, 3}));

    lowerRecords(league, 5, 90, 70, false);  // not today's: today's net stays
    EXPECT_EQ(recordsOf(league), (Records{79, 4, 70, 5, 79, 4, 75, 3}));

    lowerNetRecords(league, 1, 60, true);
    EXPECT_EQ(recordsOf(league), (Records{79, 4, 60, 1, 79, 4, 60, 1}));
}

TEST(LowerRecords, ForAStoredGameUsesItsHandicapAndDate) {
    // Six games; game 6 is handicapped from the five before it: index 13.4,
    // course 13 at slope 113, so 85 nets 72.
    LeagueData league = makeLeague(3, 20);
    std::vector<Game> games;
    for (int d : {20, 15, 18, 14, 22}) games.push_back(game(static_cast<Int16>(72 + d), 72.0F, 113.0F, "03-01-2026"));
    games.push_back(game(85, 72.0F, 113.0F, "Mar 05, 2026"));
    addPlayer(league, 2, "Bob", games);
    EXPECT_EQ(lowerRecordsForGame(league, 2, 6), 72);
    EXPECT_EQ(league.currentPlayer, 2);
    EXPECT_EQ(league.currentGame, 6);
    EXPECT_EQ(league.courseHandicap, 13);
    EXPECT_EQ(recordsOf(league), (Records{85, 2, 72, 2, 85, 2, 72, 2}));

    lowerRecordsForGame(league, 2, 4);  // 86 on another day, no handicap yet
    EXPECT_EQ(recordsOf(league), (Records{85, 2, 72, 2, 85, 2, 72, 2}));
}

TEST(TodaysGame, AnyFormOfTodaysDateCounts) {
    LeagueData league = makeLeague();
    league.today = "12-11-2026";
    struct Case {
        const char* date;
        bool todays;
    };
    const Case cases[] = {{"12-11-2026", true},  {"Dec 11, 2026", true},  {"12/11/2026", true},
                          {"12-10-2026", false}, {"Dec 11, 2025", false}, {"", false},
                          {"not a date", false}};
    for (const Case& c : cases) EXPECT_EQ(todaysGame(league, c.date), c.todays) << c.date;
}

// Three players; player 2 is free but holds a stale game that must not count.
LeagueData recordLeague() {
    LeagueData league = makeLeague(4, 20, 113.0F, 0.8F);
    league.today = "03-05-2026";
    addPlayer(league, 1, "Ann", {game(84, 72.0F, 113.0F, "03-01-2026"), game(81, 72.0F, 113.0F, "Mar 05, 2026")});
    addPlayer(league, 3, "Cy", {game(81, 72.0F, 113.0F, "03-05-2026"), game(79, 72.0F, 113.0F, "03-02-2026")});
    addPlayer(league, 4, "Di", std::vector<Game>(5, game(92, 72.0F, 113.0F, "03-04-2026")));
    league.player(4).games.push_back(game(88, 72.0F, 113.0F, "03-05-2026"));
    league.player(2).games = {game(60, 72.0F, 113.0F, "03-05-2026")};
    return league;
}

TEST(RecomputeLowScores, LowestOfAllStoredGamesLowerPlayerWinsTies) {
    LeagueData league = recordLeague();
    recomputeLowScores(league);
    // Di's sixth game: index 19.2 (20 x 0.96), course 19, net 88 - 15.2 = 72.8 -> 73.
    // Today: Ann's 81 and Cy's 81 tie; Ann, the lower number, keeps it.
    EXPECT_EQ(recordsOf(league), (Records{79, 3, 73, 4, 81, 1, 73, 4}));
    // The working fields hold the last game looked at, Di's sixth.
    EXPECT_EQ(league.currentPlayer, 4);
    EXPECT_EQ(league.currentGame, 6);
    EXPECT_EQ(league.handicapIndex, 19.2F);
    EXPECT_EQ(league.courseHandicap, 19);
}

TEST(RecomputeLowScores, ResetKeepsHoldersAndRecomputeBringsTheLowestBack) {
    LeagueData league = recordLeague();
    recomputeLowScores(league);
    const Records computed = recordsOf(league);

    resetLowScores(league);
    EXPECT_EQ(recordsOf(league), (Records{noScore, 3, noScore, 4, noScore, 1, noScore, 4}));

    // Records lowered by hand are replaced too: every record starts afresh.
    lowerRecords(league, 1, 50, 40, true);
    recomputeLowScores(league);
    EXPECT_EQ(recordsOf(league), computed);
}

TEST(RecomputeLowScores, NoGamesLeavesNoRecords) {
    LeagueData league = makeLeague(3, 20);
    addPlayer(league, 1, "Ann");
    lowerRecords(league, 1, 70, 70, true);
    recomputeLowScores(league);
    EXPECT_EQ(league.seasonLowGross, noScore);
    EXPECT_EQ(league.seasonLowNet, noScore);
    EXPECT_EQ(league.todayLowGross, noScore);
    EXPECT_EQ(league.todayLowNet, noScore);
}

// The records and working fields as every stored game gives them in turn,
// the plain way.
void recomputeGameByGame(LeagueData& league) {
    resetLowScores(league);
    const int top = std::min<int>(league.maxPlayers, static_cast<int>(league.players.size()) - 1);
    for (int p = 1; p <= top; ++p) {
        if (league.player(p).name.empty()) continue;
        int stored = 0;
        while (stored < league.gameCount(p) && league.gameScore(p, stored + 1) != 0) ++stored;
        for (int g = 1; g <= std::min<int>(stored, league.gamesPerPlayer); ++g) lowerRecordsForGame(league, p, g);
    }
}

// The quick way passes over the games that cannot lower a net record and
// reads each date text once; the records and the working fields must come
// out as game by game, whatever the handicap fraction (a damaged one too),
// the scores, today's games and the rules.
TEST(RecomputeLowScores, SameAsEveryGameInTurn) {
    const float fractions[] = {0.8F,
                               1.0F,
                               0.0F,
                               -0.5F,
                               1e6F,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
    std::vector<std::string> dates = {"03-05-2026", "Mar 05, 2026", "3/5/2026", "03-04-2026", "Mar 06, 2026", "someday",
                                      "",
                                      "March 05, 2026 ",  // past the short form: looked up the long way
                                      "September 5, 2025",
                                      // Today's but for bytes past the eighth.
                                      "03-05-2025", "Mar 05, 2025"};
    std::mt19937 rng(20261213);
    for (const float fraction : fractions) {
        if (fraction == 0.0F) {
            // From here on hundreds of distinct dates, today's still among them.
            for (int d = 0; d < 400; ++d) {
                dates.push_back(std::to_string(1 + d % 12) + "-" + std::to_string(1 + d / 12) + "-2025");
            }
        }
        for (const HandicapRules rules : {HandicapRules::classic, HandicapRules::whs}) {
            for (int round = 0; round < 6; ++round) {
                SCOPED_TRACE("fraction " + std::to_string(fraction) + ", round " + std::to_string(round) +
                             (rules == HandicapRules::whs ? ", WHS" : ""));
                LeagueData league = makeLeague(12, 25, 113.0F, fraction);
                league.rules = rules;
                league.today = "03-05-2026";
                for (int p = 1; p <= 12; ++p) {
                    std::vector<Game> games;
                    const int count = std::uniform_int_distribution<int>(0, 30)(rng);
                    for (int g = 0; g < count; ++g) {
                        const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
                        Int16 score = static_cast<Int16>(std::uniform_int_distribution<int>(62, 118)(rng));
                        if (kind == 0) score = 32000;
                        if (kind == 1) score = -32000;
                        if (kind == 2) score = 1;
                        // Now and then a rating that makes the differential huge
                        // (or no finite number at all).
                        float rating = std::uniform_real_distribution<float>(66.0F, 76.0F)(rng);
                        if (kind == 4 && rng() % 8 == 0) rating = 3.0e38F;
                        if (kind == 5) rating = -1.0e6F;
                        games.push_back(game(
                            score, rating, kind == 3 ? 0.0F : std::uniform_real_distribution<float>(95.0F, 150.0F)(rng),
                            dates[std::uniform_int_distribution<std::size_t>(0, dates.size() - 1)(rng)]));
                    }
                    addPlayer(league, p, p % 5 == 0 ? "" : "P" + std::to_string(p), games, p % 4 == 0 ? 12.5F : 0.0F);
                }
                LeagueData quick = league;
                LeagueData plain = league;
                recomputeLowScores(quick);
                recomputeGameByGame(plain);
                ASSERT_EQ(recordsOf(quick), recordsOf(plain));
                EXPECT_EQ(quick.currentPlayer, plain.currentPlayer);
                EXPECT_EQ(quick.currentGame, plain.currentGame);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(quick.handicapIndex),
                          std::bit_cast<std::uint32_t>(plain.handicapIndex));
                EXPECT_EQ(quick.courseHandicap, plain.courseHandicap);
            }
        }
    }
}

// The records' net floor where the float arithmetic rounds a game's course
// handicap up from just below a half: there the floor needs the room it
// leaves for the rounding, and the game's record must still be found.
TEST(RecordsNetFloor, HoldsWhereTheRoundingIsAtItsEdge) {
    struct Case {
        const char* what;
        std::vector<Game> earlier;  // the latest 20 of them counted
        float maxIndex;
        float slope;   // of the game after them
        Int16 course;  // its course handicap
    };
    // Games 2 to 21 count the huge one: course 40, net 70.
    std::vector<Game> withHugeFirst(21, game(110, 92.0F));
    withHugeFirst[0].rating = -1.0e30F;
    const Case cases[] = {
        // Added lowest first in float the differentials make 67.1875, exactly
        // 67.1722: index 21.5 and course 22, where the exact sum gives 21.48.
        {"float sum above the exact one",
         {game(73, 1000494.88F), game(115, -1000331.75F), game(114, 71.7028122F)},
         0.0F,
         113.0F,
         22},
        // A differential of 1e30 before the window leaves the running sums
        // nothing of the twenty 18s after it: index 17.2.
        {"a huge differential before the window", withHugeFirst, 0.0F, 113.0F, 17},
        // 0.96 x 12.8125 is just below 12.3 in double and 12.3000002 as a
        // float: index 12.3, and at this slope x = 5.5 exactly.
        {"index held above its tenth", {game(80, 67.1875F)}, 0.0F, 50.5284538F, 6},
        // The cap, the float just below 12.5, is written "12.5": it goes up.
        {"course written as a half", {game(92, 72.0F)}, std::nextafter(12.5F, 0.0F), 113.0F, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueData league = makeLeague(2, 30, 113.0F, 1.0F);
        league.useAllGames = true;
        std::vector<Game> games = c.earlier;
        games.push_back(game(70, 72.0F, c.slope));
        const int k = static_cast<int>(games.size());
        const auto net = static_cast<Int16>(70 - c.course);
        // Player 1 holds the record one above the game's net, so only a floor
        // at or below that net lets the recompute look at it.
        addPlayer(league, 1, "Ann", {game(static_cast<Int16>(net + 1))});
        addPlayer(league, 2, "Bob", games, c.maxIndex);
        ASSERT_EQ(handicapFor(league, 2, k).course, c.course);

        ClassicNetFloor floor;
        ASSERT_TRUE(floor.start(league, 2, k));
        for (int g = 1; g <= k; ++g) {
            const Int16 gross = league.gameScore(2, g);
            EXPECT_LE(floor.lowestNet(g), netScoreFor(gross, handicapFor(league, 2, g).course, 1.0F)) << "game " << g;
        }
        LeagueData quick = league;
        LeagueData plain = league;
        recomputeLowScores(quick);
        recomputeGameByGame(plain);
        EXPECT_EQ(recordsOf(quick), recordsOf(plain));
        EXPECT_EQ(quick.seasonLowNet, net);
        EXPECT_EQ(quick.seasonLowNetPlayer, 2);
    }
}

TEST(SortGameDates, OrdersByCalendarAndMovesWholeGames) {
    LeagueData league = makeLeague(2, 20);
    addPlayer(league, 1, "Ann",
              {game(90, 70.0F, 120.0F, "05-03-2026"), game(85, 71.0F, 121.0F, "Mar 04, 2026"),
               game(88, 72.0F, 122.0F, "3/2/2026")});
    EXPECT_TRUE(sortGameDates(league));
    EXPECT_EQ(datesOf(league, 1), (std::vector<std::string>{"3/2/2026", "Mar 04, 2026", "05-03-2026"}));
    const auto& g = league.player(1).games;
    EXPECT_EQ(g[0].score, 88);
    EXPECT_EQ(g[0].rating, 72.0F);
    EXPECT_EQ(g[0].slope, 122.0F);
    EXPECT_EQ(g[2].score, 90);
    EXPECT_EQ(g[2].rating, 70.0F);
    EXPECT_EQ(g[2].slope, 120.0F);
}

TEST(SortGameDates, SortedGamesAndSameDayOrder) {
    struct Case {
        std::vector<std::string> before, after;
    };
    const Case cases[] = {
        {{"03-01-2026", "03-02-2026", "03-02-2026", "04-01-2026"},
         {"03-01-2026", "03-02-2026", "03-02-2026", "04-01-2026"}},
        // A and B on one day, then an earlier C: C, B, A.
        {{"03-05-2026", "Mar 05, 2026", "03-01-2026"}, {"03-01-2026", "Mar 05, 2026", "03-05-2026"}},
        {{"12-31-2025", "01-01-2025", "06-15-2025", "01-01-2026", "02-28-2025"},
         {"01-01-2025", "02-28-2025", "06-15-2025", "12-31-2025", "01-01-2026"}},
    };
    for (const Case& c : cases) {
        LeagueData league = makeLeague(1, 20);
        addPlayer(league, 1, "Ann", gamesDated(c.before));
        EXPECT_TRUE(sortGameDates(league));
        EXPECT_EQ(datesOf(league, 1), c.after);
    }
}

TEST(SortGameDates, InvalidDateStopsTheSort) {
    LeagueData league = makeLeague(3, 20);
    addPlayer(league, 1, "Ann", gamesDated({"03-03-2026", "03-01-2026", "03-02-2026"}));
    addPlayer(league, 2, "Bob", gamesDated({"03-03-2026", "03-01-2026", "03/45/2026"}));
    addPlayer(league, 3, "Cy", gamesDated({"03-03-2026", "03-01-2026"}));
    const Result<> sorted = sortGameDates(league);
    ASSERT_FALSE(sorted);
    EXPECT_EQ(datesOf(league, 1), (std::vector<std::string>{"03-01-2026", "03-02-2026", "03-03-2026"}));
    EXPECT_EQ(datesOf(league, 2), (std::vector<std::string>{"03-03-2026", "03-01-2026", "03/45/2026"}));
    EXPECT_EQ(datesOf(league, 3), (std::vector<std::string>{"03-03-2026", "03-01-2026"}));
    const Message m = dateSortAbortMessage(sorted.failure());
    EXPECT_EQ(m.text, "Player Bob has an invalid date: 03/45/2026. Please correct this date.");
    EXPECT_EQ(m.title, "Error! Date sort aborting!");
    EXPECT_EQ(m.icon, Icon::stop);
    EXPECT_EQ(m.buttons, Buttons::ok);
}

TEST(SortGameDates, ExchangesBeforeTheInvalidDateRemain) {
    LeagueData league = makeLeague(1, 20);
    addPlayer(league, 1, "Ann", gamesDated({"03-10-2026", "someday", "03-01-2026"}));
    const Result<> sorted = sortGameDates(league);
    ASSERT_FALSE(sorted);
    EXPECT_EQ(datesOf(league, 1), (std::vector<std::string>{"03-01-2026", "someday", "03-10-2026"}));
    EXPECT_EQ(sorted.failure().reason, "Player Ann has an invalid date: someday. Please correct this date.");
}

TEST(SortGameDates, FewGamesAndSlotsAfterAnEmptySlotAreNotTouched) {
    LeagueData league = makeLeague(3, 20);
    addPlayer(league, 1, "Ann", gamesDated({"not a date"}));
    addPlayer(league, 2, "Bob");
    // A damaged list: the games end at the first score of 0.
    addPlayer(league, 3, "Cy", gamesDated({"03-05-2026", "03-04-2026", "bad", "03-01-2026"}));
    league.player(3).games[2].score = 0;
    EXPECT_TRUE(sortGameDates(league));
    EXPECT_EQ(datesOf(league, 3), (std::vector<std::string>{"03-04-2026", "03-05-2026", "bad", "03-01-2026"}));
}

}  // namespace
}  // namespace scorvale
