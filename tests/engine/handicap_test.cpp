/*
 * Tests a golf-style handicap engine. It turns up to twenty earlier games into an index built from
 * the lowest differentials, turns that index and a slope into a course handicap, and gives net
 * scores. It also marks which games counted and reads or writes a one-line flag file. The four
 * ways of getting figures are checked against each other and against a plain reference
 * implementation: handicapFor for one game, handicapsOfPlayer for all games, the single pass
 * playerHandicaps, and markIndexGames. markIndexGames works on league.currentPlayer, so each test
 * sets that first. A game k always looks only at the k − 1 games before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "handicap/engine.h"
#include "league/numbers.h"
#include "league_fixture.h"

namespace scorvale {
namespace {

using test::addPlayer;
using test::game;
using test::makeLeague;

// The seven games of the worked example: default slope 125, fraction 0.8.
LeagueData sevenGameLeague(float maxIndex = 0.0F) {
    // Ann's differentials, 113 × (gross − rating) / slope, are 18.83, 14.125, 14.92, 15.00, 20.72,
    // 11.30 and 15.07. maxIndex becomes her cap, and 0 means no cap.
    LeagueData league = makeLeague(3, 20, 125.0F, 0.8F);
    addPlayer(league, 1, "Ann",
              {game(90, 70.0F, 120.0F), game(85, 70.0F, 120.0F), game(88, 71.5F, 125.0F), game(84, 69.0F, 113.0F),
               game(92, 70.0F, 120.0F), game(83, 70.0F, 130.0F), game(86, 70.0F, 120.0F)},
              maxIndex);
    return league;
}

// Returns the 1-based game numbers from 1 to upTo whose mark is set, in ascending order, so a test
// can compare them with a literal list.
std::vector<int> markedSlots(const LeagueData& league, int upTo) {
    std::vector<int> out;
    for (int g = 1; g <= upTo; ++g) {
        if (league.isUsedForIndex(g)) out.push_back(g);
    }
    return out;
}

// A game whose differential is `diff` exactly: rating 72, slope 113.
Game withDifferential(int diff) { return game(static_cast<Int16>(72 + diff), 72.0F, 113.0F); }

TEST(HandicapWorkedExample, SevenGamesGiveIndexCourseAndNet) {
    LeagueData league = sevenGameLeague();
    // A copy taken before the call, used to show that computeHandicap leaves the stored games
    // untouched.
    const std::vector<Game> before = league.player(1).games;
    league.currentPlayer = 1;
    league.currentGame = 8;
    // Game 8 has seven earlier games, so the two lowest count: 11.30 (game 6) and 14.125 (game 2).
    // That gives 0.96 × 25.425 / 2 = 12.204, floored to 12.2. Slot 8 holds no game, so the default
    // slope 125 applies: 12.2 × 125 / 113 = 13.4956, which rounds to 13. Net is 88 − 13 × 0.8 =
    // 77.6, which rounds to 78.
    computeHandicap(league);
    EXPECT_EQ(league.handicapIndex, 12.2F);
    EXPECT_EQ(league.courseHandicap, 13);
    EXPECT_EQ(netScore(league, 88), 78);
    // Inputs and stored games stay as they were.
    EXPECT_EQ(league.currentPlayer, 1);
    EXPECT_EQ(league.currentGame, 8);
    ASSERT_EQ(league.player(1).games.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(league.player(1).games[i].score, before[i].score);
        EXPECT_EQ(league.player(1).games[i].slope, before[i].slope);
    }

    // handicapsOfPlayer gives one entry per stored game plus one for the next game, so seven games
    // give eight entries.
    std::vector<Handicap> all;
    handicapsOfPlayer(league, 1, all);
    ASSERT_EQ(all.size(), 8U);
    EXPECT_EQ(all[7].index, 12.2F);
    EXPECT_EQ(all[7].course, 13);
    EXPECT_EQ(all[4].index, 0.0F);  // game 5: four earlier games

    // The argument is the count of earlier games, so 7 gives the marks behind game 8's index.
    markIndexGames(league, 7);
    EXPECT_EQ(markedSlots(league, 20), (std::vector<int>{2, 6}));
    EXPECT_EQ(league.usedForIndex.size(), 7U);  // follows the stored games
}

TEST(HandicapWorkedExample, MaxIndexCapsIndexAndCourse) {
    const LeagueData league = sevenGameLeague(10.0F);
    // The cap of 10 replaces 12.2, and the course handicap is worked from the capped value: 10 ×
    // 125 / 113 = 11.06, which rounds to 11.
    const Handicap h = handicapFor(league, 1, 8);
    EXPECT_EQ(h.index, 10.0F);
    EXPECT_EQ(h.course, 11);
}

TEST(HandicapWorkedExample, UseAllWithThreeGames) {
    LeagueData league = sevenGameLeague();
    league.useAllGames = true;
    // With only three games left, useAllGames counts all of them: (18.83 + 14.125 + 14.92) / 3 =
    // 15.96, times 0.96 is 15.32, floored to 15.3. Course is 15.3 × 125 / 113 = 16.92, which
    // rounds to 17.
    league.player(1).games.resize(3);
    const Handicap h = handicapFor(league, 1, 4);
    EXPECT_EQ(h.index, 15.3F);
    EXPECT_EQ(h.course, 17);
}

TEST(HandicapCount, TableOfCountedGames) {
    // expected[b − 5] is how many games count when there are b earlier games. From 20 earlier
    // games on, the count stays at 10.
    const int expected[] = {/*b=5*/ 1, 1, 2, 2, 3,  3,  4,  4,  5,  5,          6,
                            6,         7, 8, 9, 10, 10, 10, 10, 10, /*b=25*/ 10};
    for (int b = 5; b <= 25; ++b) {
        LeagueData league = makeLeague(1, 30);
        std::vector<Game> games;
        // Differentials cycle through 5 to 17 so the lowest ones fall in scattered slots.
        for (int g = 1; g <= b; ++g) games.push_back(withDifferential(5 + (g * 7) % 13));
        addPlayer(league, 1, "Ann", games);
        league.currentPlayer = 1;
        markIndexGames(league, static_cast<Int16>(b));
        const std::vector<int> marked = markedSlots(league, b);
        EXPECT_EQ(static_cast<int>(marked.size()), expected[b - 5]) << "b = " << b;
        // Each marked slot must lie in the latest twenty, slots b − 19 to b.
        for (int slot : marked) EXPECT_GT(slot, b - 20) << "b = " << b;
    }
}

TEST(HandicapCount, FourEarlierGamesGiveNothingFiveGiveTheLowest) {
    LeagueData league = makeLeague(1, 20);
    addPlayer(
        league, 1, "Ann",
        {withDifferential(20), withDifferential(15), withDifferential(18), withDifferential(14), withDifferential(22)});
    // Game 5 has only four earlier games: index and course are both zero, and a zero course leaves
    // the gross unchanged.
    const Handicap four = handicapFor(league, 1, 5);
    EXPECT_EQ(four.index, 0.0F);
    EXPECT_EQ(four.course, 0);
    EXPECT_EQ(netScoreFor(90, four.course, 0.8F), 90);

    // Five earlier games: only the single lowest counts, 14 in slot 4, and 0.96 × 14 = 13.44.
    const Handicap five = handicapFor(league, 1, 6);
    EXPECT_EQ(five.index, 13.4F);  // 14 x 0.96 = 13.44
    EXPECT_EQ(five.course, 13);

    league.currentPlayer = 1;
    // Four earlier games mark nothing, and five mark only slot 4.
    markIndexGames(league, 4);
    EXPECT_TRUE(markedSlots(league, 20).empty());
    markIndexGames(league, 5);
    EXPECT_EQ(markedSlots(league, 20), (std::vector<int>{4}));
}

TEST(HandicapCount, OnlyTheLatestTwentyGamesCount) {
    // Five old games far below the rest, then ten at 10 and ten at 20.
    LeagueData league = makeLeague(1, 30);
    // Slots 1 to 5 hold −12. Slots 6 to 25 alternate, with 20 in the even slots and 10 in the odd
    // ones.
    std::vector<Game> games(5, withDifferential(-12));
    for (int i = 0; i < 20; ++i) games.push_back(withDifferential(i % 2 ? 10 : 20));
    addPlayer(league, 1, "Ann", games);
    // Game 26's window is slots 6 to 25, so the −12 games are outside it. Its ten lowest are the
    // ten 10s in the odd slots.
    const Handicap h = handicapFor(league, 1, 26);
    EXPECT_EQ(h.index, 9.6F);  // 0.96 x 100 / 10
    league.currentPlayer = 1;
    markIndexGames(league, 25);
    EXPECT_EQ(markedSlots(league, 25), (std::vector<int>{7, 9, 11, 13, 15, 17, 19, 21, 23, 25}));

    // All games switch: still only the latest 20, all of them.
    league.useAllGames = true;
    // 0.96 x 300 / 20 = 14.4, held as 14.3999996: floored to 14.3.
    EXPECT_EQ(handicapFor(league, 1, 26).index, 14.3F);
    markIndexGames(league, 25);
    // Slot 5, with −12, lies outside the window, so it stays unmarked even when all games count.
    EXPECT_EQ(markedSlots(league, 25).size(), 20U);
    EXPECT_FALSE(league.isUsedForIndex(5));
}

// The rule written out plainly, with the full exchange sort over all earlier
// games: the reference for the engine's quicker ordering.
Handicap referenceHandicap(const LeagueData& league, int p, int k, std::vector<int>& marked) {
    // table[b] is how many games count for b earlier games while b is below 20. From 20 on the
    // count is fixed at 10.
    static const int table[] = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9};
    marked.clear();
    const int b = k - 1;
    // Too few earlier games return a zero Handicap: five are needed normally, one with
    // useAllGames.
    if (league.useAllGames ? b < 1 : b < 5) return {};
    struct Entry {
        float key, differential;
        int slot;
    };
    std::vector<Entry> e;
    // The window is the latest twenty earlier slots, or all of them from slot 1 when there are
    // fewer.
    for (int slot = std::max(1, b - 19); slot <= b; ++slot) {
        const float slope = league.gameSlope(p, slot) > 0.0F ? league.gameSlope(p, slot) : league.defaultSlope;
        const float num = static_cast<float>(league.gameScore(p, slot)) - league.gameRating(p, slot);
        // The key (gross − rating) / slope orders games like the differential does. The two are
        // rounded separately as floats, though, so equal keys can carry different differentials.
        e.push_back({num / slope, num * 113.0F / slope, slot});
    }
    const int n = static_cast<int>(e.size());
    // Pass i scans from the end back to i + 1 and swaps whenever a later key is strictly below
    // e[i]. Equal keys never swap, and that decides which game of a tie counts. With keys 3, 1, 5,
    // 1, 7, the second 1 (slot 4) reaches the front.
    for (int i = 0; i < n - 1; ++i) {
        for (int j = n - 1; j > i; --j) {
            if (e[static_cast<std::size_t>(j)].key < e[static_cast<std::size_t>(i)].key) std::swap(e[i], e[j]);
        }
    }
    const int m = league.useAllGames ? n : (b >= 20 ? 10 : table[b]);
    float sum = 0.0F;
    for (int i = 0; i < m; ++i) {
        sum = sum + e[static_cast<std::size_t>(i)].differential;
        marked.push_back(e[static_cast<std::size_t>(i)].slot);
    }
    // Sorted so the list matches markedSlots, which scans in ascending order.
    std::sort(marked.begin(), marked.end());
    Handicap h;
    // The sum is taken in float and the average in double, then the result is truncated to one
    // decimal.
    h.index = truncateTo(static_cast<float>(0.96 * static_cast<double>(sum) / m), 1);
    const float cap = league.player(p).maxIndex;
    if (cap > 0.0F && h.index > cap) h.index = cap;
    // A game's own slope is used only for a slot within gamesPerPlayer that has a positive slope.
    // A slot past the stored games reads 0 and falls to the default.
    const float own = k <= league.gamesPerPlayer ? league.gameSlope(p, k) : 0.0F;
    const float x = h.index * (own > 0.0F ? own : league.defaultSlope) / 113.0F;
    // Rounded with halves going up, then clamped to the range −3 to 40.
    h.course = static_cast<Int16>(std::clamp(roundHalfUp(x, 0), -3.0F, 40.0F));
    return h;
}

TEST(HandicapCount, SameAsThePlainExchangeSortWithManyTies) {
    // Few distinct values make equal keys common: equal keys with different
    // differentials, ties across the count boundary, runs of equal games.
    struct Spread {
        int grossLow, grossHigh;
        std::vector<float> ratings, slopes;
    };
    const Spread spreads[] = {
        {80, 82, {70.0F}, {113.0F}},
        {78, 84, {70.0F, 71.5F}, {113.0F, 120.0F, 0.0F}},
        {60, 120, {68.3F, 70.1F, 72.9F}, {101.0F, 113.0F, 126.0F, 139.0F}},
        {70, 110, {}, {}},  // wide random ratings and slopes: hardly any ties
    };
    // A fixed seed makes every run draw the same games.
    std::mt19937 rng(20260305);
    for (const Spread& sp : spreads) {
        for (bool useAll : {false, true}) {
            LeagueData league = makeLeague(1, 40, 120.0F, 0.8F);
            league.useAllGames = useAll;
            for (int round = 0; round < 40; ++round) {
                std::vector<Game> games;
                for (int g = 0; g < 40; ++g) {
                    // Draws from the given list when there is one, otherwise uniformly between lo
                    // and hi.
                    const auto pick = [&](const std::vector<float>& v, float lo, float hi) {
                        if (v.empty()) return std::uniform_real_distribution<float>(lo, hi)(rng);
                        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
                    };
                    games.push_back(
                        game(static_cast<Int16>(std::uniform_int_distribution<int>(sp.grossLow, sp.grossHigh)(rng)),
                             pick(sp.ratings, 66.0F, 76.0F), pick(sp.slopes, 95.0F, 150.0F)));
                }
                // Every fourth round gives the player a cap of 9.5, so capped and uncapped indexes
                // are both compared.
                addPlayer(league, 1, "Ann", games, round % 4 == 0 ? 9.5F : 0.0F);
                league.currentPlayer = 1;
                std::vector<Handicap> all;
                handicapsOfPlayer(league, 1, all);
                ASSERT_EQ(all.size(), 41U);
                std::vector<int> expectedMarks;
                // Games 1 to 41 cover too few games, a partial window, a full window and the next,
                // unplayed game.
                for (int k = 1; k <= 41; ++k) {
                    const Handicap want = referenceHandicap(league, 1, k, expectedMarks);
                    const Handicap got = handicapFor(league, 1, k);
                    ASSERT_EQ(got.index, want.index) << "game " << k;
                    ASSERT_EQ(got.course, want.course) << "game " << k;
                    ASSERT_EQ(all[static_cast<std::size_t>(k - 1)].index, want.index) << "all games, game " << k;
                    ASSERT_EQ(all[static_cast<std::size_t>(k - 1)].course, want.course) << "all games, game " << k;
                    // k − 1 earlier games, so these are the marks behind game k's index.
                    markIndexGames(league, static_cast<Int16>(k - 1));
                    ASSERT_EQ(markedSlots(league, 40), expectedMarks) << "game " << k;
                }
                // The one pass gives the same figures, nets and marks.
                PlayerHandicaps pass;
                playerHandicaps(league, 1, pass);
                ASSERT_EQ(pass.gameCount, 40);
                ASSERT_EQ(pass.games.size(), 40U);
                // Marks for game 41. A game's counted flag in the pass means it is among the games
                // behind the current index.
                markIndexGames(league, 40);
                for (int k = 1; k <= 40; ++k) {
                    const GameHandicap& g = pass.games[static_cast<std::size_t>(k - 1)];
                    const Handicap want = handicapFor(league, 1, k);
                    // Comparing bit patterns tells −0.0 from 0.0, which float equality treats as
                    // the same.
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(g.index), std::bit_cast<std::uint32_t>(want.index)) << k;
                    ASSERT_EQ(g.course, want.course) << k;
                    ASSERT_EQ(g.net, netScoreFor(league.gameScore(1, k), want.course, league.handicapFraction)) << k;
                    ASSERT_EQ(g.counted, league.isUsedForIndex(k)) << k;
                }
                ASSERT_EQ(pass.current.index, handicapFor(league, 1, 41).index);
                ASSERT_EQ(pass.current.course, handicapFor(league, 1, 41).course);
                PlayerHandicaps current;
                // PassScope::current skips the per-game entries but must still give the same
                // current figures.
                playerHandicaps(league, 1, current, PassScope::current);
                ASSERT_TRUE(current.games.empty());
                ASSERT_EQ(current.current.index, pass.current.index);
                ASSERT_EQ(current.current.course, pass.current.course);
            }
        }
    }
}

TEST(HandicapCount, UseAllWithOneGame) {
    LeagueData league = makeLeague(1, 20);
    league.useAllGames = true;
    addPlayer(league, 1, "Ann", {game(85, 70.0F, 120.0F)});  // differential 14.125
    const Handicap h = handicapFor(league, 1, 2);
    EXPECT_EQ(h.index, 13.5F);  // 13.56 floored
    EXPECT_EQ(h.course, 14);    // 13.5 exactly: the half goes up
    EXPECT_EQ(handicapFor(league, 1, 1).index, 0.0F);
}

TEST(HandicapCount, TiesKeepTheExchangeSortChoice) {
    // Keys 3, 1, 5, 1, 7: the exchange sort brings slot 4 to the front.
    LeagueData league = makeLeague(1, 20);
    addPlayer(
        league, 1, "Ann",
        {withDifferential(3), withDifferential(1), withDifferential(5), withDifferential(1), withDifferential(7)});
    league.currentPlayer = 1;
    markIndexGames(league, 5);
    EXPECT_EQ(markedSlots(league, 5), (std::vector<int>{4}));
}

// (72 - 68.1) / 117 and (73 - 68.6) / 132 are one float key, but their
// differentials, 3.76666808 and 3.76666784, differ. Counted beside a game
// of -3.76666808 they make the index 0.0 or -0.1: the exchange sort, not
// the key order, says which of the two counts.
TEST(HandicapCount, EqualKeysWithDifferentDifferentialsFollowTheExchangeSort) {
    const Game low = game(60, 63.9F, 117.0F);
    const Game a = game(72, 68.1F, 117.0F);
    const Game b = game(73, 68.6F, 132.0F);
    const Game high = withDifferential(20);
    struct Case {
        const char* what;
        Game third, fifth;
        float index;
    };
    // The second pass scans from the last slot back: the first of the pair
    // it meets takes the place of slot 2's high game, the other stays put.
    const Case cases[] = {{"a in slot 3, b in slot 5", a, b, -0.1F}, {"b in slot 3, a in slot 5", b, a, 0.0F}};
    for (const Case& c : cases) {
        LeagueData league = makeLeague(1, 20);
        // Game 8 has seven earlier games: the two lowest count.
        addPlayer(league, 1, "Ann", {low, high, c.third, high, c.fifth, high, high, high});
        // Where slot 5 holds b, the sum with low is slightly negative and floors to −0.1. Where
        // slot 5 holds a, the sum with low is exactly zero.
        EXPECT_EQ(handicapFor(league, 1, 8).index, c.index) << c.what;
        PlayerHandicaps pass;
        playerHandicaps(league, 1, pass);
        ASSERT_EQ(pass.games.size(), 8U);
        EXPECT_EQ(pass.games[7].index, c.index) << c.what;
    }
}

// A key that is no number holds the window to the plain sort while it is
// in it; the games after it has left must still come out as one by one.
TEST(HandicapCount, GamesAfterAKeyThatIsNoNumberLeavesTheWindow) {
    std::mt19937 rng(20261213);
    for (int round = 0; round < 20; ++round) {
        for (bool useAll : {false, true}) {
            LeagueData league = makeLeague(1, 60, 120.0F, 0.8F);
            league.useAllGames = useAll;
            std::vector<Game> games;
            for (int g = 0; g < 60; ++g) {
                games.push_back(game(static_cast<Int16>(std::uniform_int_distribution<int>(70, 110)(rng)),
                                     std::uniform_real_distribution<float>(66.0F, 76.0F)(rng),
                                     std::uniform_real_distribution<float>(95.0F, 150.0F)(rng)));
            }
            // Damaged ratings: no number, and infinities either way.
            games[static_cast<std::size_t>(round % 7)].rating = std::numeric_limits<float>::quiet_NaN();
            games[static_cast<std::size_t>(25 + round % 5)].rating = std::numeric_limits<float>::quiet_NaN();
            games[static_cast<std::size_t>(40 + round % 3)].rating = std::numeric_limits<float>::infinity();
            games[static_cast<std::size_t>(44)].rating = -std::numeric_limits<float>::infinity();
            addPlayer(league, 1, "Ann", games);
            PlayerHandicaps pass;
            playerHandicaps(league, 1, pass);
            ASSERT_EQ(pass.games.size(), 60U);
            for (int k = 1; k <= 60; ++k) {
                const Handicap want = handicapFor(league, 1, k);
                const GameHandicap& got = pass.games[static_cast<std::size_t>(k - 1)];
                // Compared bit for bit, so a −0.0 or any odd value from the pass must match
                // handicapFor exactly.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(got.index), std::bit_cast<std::uint32_t>(want.index))
                    << "round " << round << " game " << k;
                ASSERT_EQ(got.course, want.course) << "round " << round << " game " << k;
            }
        }
    }
}

TEST(HandicapCount, MarksFollowTheLastPlayerOnly) {
    LeagueData league = makeLeague(2, 20);
    addPlayer(league, 1, "Ann", std::vector<Game>(12, withDifferential(10)));
    addPlayer(league, 2, "Bob", std::vector<Game>(3, withDifferential(10)));
    league.currentPlayer = 1;
    // Twelve earlier games give four counted ones.
    markIndexGames(league, 12);
    EXPECT_EQ(markedSlots(league, 12).size(), 4U);
    league.currentPlayer = 2;
    // Bob's marks replace Ann's, and the mark vector resizes to his three games.
    markIndexGames(league, 3);
    EXPECT_TRUE(markedSlots(league, 12).empty());
    EXPECT_EQ(league.usedForIndex.size(), 3U);
}

// useAll, one game of gross 80 whose rating and slope make v land on an exact
// float; the index is v floored to one decimal in double.
TEST(HandicapRounding, IndexIsFlooredToOneDecimal) {
    struct Case {
        float rating, slope, index;
        Int16 course;
    };
    // Each index is v floored to one decimal. −1.25 goes down to −1.3, not toward zero, and
    // 10.6999998 gives 10.6. The course handicap then rounds the floored index: −1.3 gives −1, and
    // 10.6 gives 11.
    const Case cases[] = {
        {81.3000031F, 112.819458F, -1.3F, -1},  // v = -1.25
        {68.9000015F, 112.535309F, 10.6F, 11},  // v = 10.7, held as 10.6999998
        {67.1999969F, 112.889786F, 12.3F, 12},  // v = 12.3, held as 12.3000002
        {67.1999969F, 112.981644F, 12.2F, 12},  // v = 12.29
    };
    for (const Case& c : cases) {
        LeagueData league = makeLeague(1, 20);
        league.useAllGames = true;
        addPlayer(league, 1, "Ann", {game(80, c.rating, c.slope)});
        const Handicap h = handicapFor(league, 1, 2);
        EXPECT_EQ(h.index, c.index) << "rating " << c.rating;
        EXPECT_EQ(h.course, c.course) << "rating " << c.rating;
    }
}

TEST(HandicapRounding, CourseHandicapRoundsHalfUpAndClamps) {
    // Index reached through a cap or a single game; default slope 113 keeps
    // the course value equal to the index.
    struct Case {
        int diffTenths;  // differential of the one game, in tenths
        float maxIndex;
        float index;  // NaN: not checked
        Int16 course;
    };
    const float any = std::numeric_limits<float>::quiet_NaN();
    // The index is 0.96 × the differential, floored, then capped. 20 gives 19.2, which the 12.5
    // cap lowers. −2.6 gives −2.496, floored to −2.5, which rounds up to −2 rather than down to
    // −3.
    const Case cases[] = {
        {200, 12.5F, 12.5F, 13},  // 12.5 -> 13
        {-26, 0.0F, -2.5F, -2},   // -2.5 -> -2
        {500, 40.5F, 40.5F, 40},  // 40.5 -> 41, clamped to 40
        {-43, 0.0F, -4.2F, -3},   // -4.2 -> -4, clamped to -3
        {133, 0.0F, 12.7F, 13},   // ordinary rounding to nearest
        {900, 0.0F, any, 40},     // far above the range
        {-900, 0.0F, any, -3},    // far below
    };
    for (const Case& c : cases) {
        LeagueData league = makeLeague(1, 20);
        league.useAllGames = true;
        // Rating 80 − diffTenths / 10 against gross 80 and slope 113 makes the differential
        // diffTenths / 10.
        addPlayer(league, 1, "Ann", {game(80, 80.0F - static_cast<float>(c.diffTenths) / 10.0F, 113.0F)}, c.maxIndex);
        const Handicap h = handicapFor(league, 1, 2);
        if (!std::isnan(c.index)) {
            EXPECT_EQ(h.index, c.index) << "differential " << c.diffTenths / 10.0;
        }
        EXPECT_EQ(h.course, c.course) << "differential " << c.diffTenths / 10.0;
    }
}

TEST(HandicapRounding, MaxIndexLimitsOnlyWhenPositive) {
    // One game with differential 21: index 20.1 (0.96 x 21 = 20.16).
    struct Case {
        float maxIndex, index;
    };
    // A cap of zero or below is ignored. 18.45 comes back as given, not floored, because the cap
    // is applied after flooring.
    const Case cases[] = {{0.0F, 20.1F}, {-5.0F, 20.1F}, {25.0F, 20.1F}, {18.45F, 18.45F}, {20.1F, 20.1F}};
    for (const Case& c : cases) {
        LeagueData league = makeLeague(1, 20);
        league.useAllGames = true;
        addPlayer(league, 1, "Ann", {withDifferential(21)}, c.maxIndex);
        EXPECT_EQ(handicapFor(league, 1, 2).index, c.index) << "maxIndex " << c.maxIndex;
    }
}

TEST(HandicapSlope, OwnSlopeWithinTheSlotsDefaultBeyond) {
    // Six games of a six-slot league: index 13.4 for game 6 and for game 7.
    LeagueData league = makeLeague(1, 6, 113.0F);
    addPlayer(league, 1, "Ann",
              {withDifferential(20), withDifferential(15), withDifferential(18), withDifferential(14),
               withDifferential(22), game(90, 72.0F, 140.0F)});
    const Handicap own = handicapFor(league, 1, 6);
    EXPECT_EQ(own.index, 13.4F);
    // Game 6 is stored in slot 6 with its own slope of 140, and that slope turns 13.4 into 16.6.
    EXPECT_EQ(own.course, 17);  // 13.4 x 140 / 113 = 16.6

    league.player(1).games[5].slope = 0.0F;  // no slope of its own
    // A zero slope falls back to the default 113, so the course equals the rounded index.
    EXPECT_EQ(handicapFor(league, 1, 6).course, 13);

    league.player(1).games[5].slope = 140.0F;
    league.defaultSlope = 130.0F;
    // Game 7 lies beyond gamesPerPlayer: the default slope, 13.4 x 130 / 113 = 15.4.
    EXPECT_EQ(handicapFor(league, 1, 7).index, 13.4F);
    EXPECT_EQ(handicapFor(league, 1, 7).course, 15);
    // A free slot within the slots has no slope either.
    league.gamesPerPlayer = 20;
    EXPECT_EQ(handicapFor(league, 1, 7).course, 15);
}

TEST(HandicapSlope, BadSlopesAndExtremeValuesStayFinite) {
    const float big = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        float rating1, slope1, rating2, slope2, defaultSlope;
    };
    const Case cases[] = {
        {"zero slopes", 72.0F, 0.0F, 70.0F, 0.0F, 125.0F},
        {"negative slopes", 72.0F, -113.0F, 70.0F, -1.0F, 125.0F},
        {"no usable slope anywhere", 72.0F, 0.0F, 70.0F, -3.0F, 0.0F},
        {"negative default", 72.0F, 0.0F, 70.0F, 0.0F, -125.0F},
        {"tiny slope", 72.0F, 1e-38F, 70.0F, 113.0F, 125.0F},
        {"huge slope", 72.0F, big, 70.0F, 113.0F, big},
        {"huge rating", big, 113.0F, 70.0F, 113.0F, 125.0F},
        {"huge negative rating", -big, 113.0F, 70.0F, 113.0F, 125.0F},
        {"opposite infinities", -big, 113.0F, big, 113.0F, 125.0F},
        {"tiny slope and huge rating", -big, 1e-38F, 70.0F, 1e-38F, 1e-38F},
        {"infinite rating", std::numeric_limits<float>::infinity(), big, 70.0F, 113.0F, 125.0F},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 113.0F, 70.0F, 113.0F, 125.0F},
    };
    for (const Case& c : cases) {
        for (bool useAll : {true, false}) {
            LeagueData league = makeLeague(1, 8, c.defaultSlope);
            league.useAllGames = useAll;
            std::vector<Game> games = {game(90, c.rating1, c.slope1), game(85, c.rating2, c.slope2)};
            // Five more games reuse rating1 with slope2, so the bad values fill much of the
            // window.
            for (int i = 0; i < 5; ++i) games.push_back(game(88, c.rating1, c.slope2));
            addPlayer(league, 1, "Ann", games);
            std::vector<Handicap> all;
            handicapsOfPlayer(league, 1, all);
            for (int k = 1; k <= 8; ++k) {
                const Handicap h = handicapFor(league, 1, k);
                // Every mix of these inputs must give a finite index and a course from −3 to 40,
                // and handicapsOfPlayer must agree with handicapFor bit for bit.
                EXPECT_TRUE(std::isfinite(h.index)) << c.what << " game " << k;
                EXPECT_GE(h.course, -3) << c.what;
                EXPECT_LE(h.course, 40) << c.what;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(all[static_cast<std::size_t>(k - 1)].index),
                          std::bit_cast<std::uint32_t>(h.index))
                    << c.what << " game " << k;
                EXPECT_EQ(all[static_cast<std::size_t>(k - 1)].course, h.course) << c.what << " game " << k;
            }
        }
    }
}

TEST(HandicapSlope, BadSlopeCountsAsTheDefaultSlope) {
    LeagueData bad = makeLeague(1, 20, 125.0F);
    bad.useAllGames = true;
    // Slopes 0 and −20 are both non-positive, so both take the default 125: the differentials
    // become 18.08 and 13.56, the same as the games given 125 outright.
    addPlayer(bad, 1, "Ann", {game(90, 70.0F, 0.0F), game(85, 70.0F, -20.0F)});
    LeagueData good = makeLeague(1, 20, 125.0F);
    good.useAllGames = true;
    addPlayer(good, 1, "Ann", {game(90, 70.0F, 125.0F), game(85, 70.0F, 125.0F)});
    EXPECT_EQ(handicapFor(bad, 1, 3).index, handicapFor(good, 1, 3).index);
    EXPECT_EQ(handicapFor(bad, 1, 3).index, 15.1F);  // 0.96 x (18.08 + 13.56) / 2

    // Neither the game nor the league has a slope: 113 stands in.
    bad.defaultSlope = 0.0F;
    addPlayer(good, 1, "Ann", {game(90, 70.0F, 113.0F), game(85, 70.0F, 113.0F)});
    good.defaultSlope = 0.0F;
    EXPECT_EQ(handicapFor(bad, 1, 3).index, handicapFor(good, 1, 3).index);
}

TEST(HandicapEdges, TooFewOrInvalidGivesZero) {
    LeagueData league = makeLeague(2, 20);
    addPlayer(league, 1, "Ann", std::vector<Game>(10, withDifferential(10)));
    // Players 0, −1 and 3 lie outside the two-player league, and player 2 has no games.
    for (int player : {0, 2, 3, -1}) {
        EXPECT_EQ(handicapFor(league, player, 11).index, 0.0F) << player;
    }
    // Game numbers of zero or below, and games with fewer than five earlier games, give a zero
    // index and course.
    for (int g : {-5, 0, 1, 5}) {
        EXPECT_EQ(handicapFor(league, 1, g).index, 0.0F) << g;
        EXPECT_EQ(handicapFor(league, 1, g).course, 0) << g;
    }
    // Pre-sized to 3, so the test shows that an invalid player empties the vector instead of
    // leaving it unchanged.
    std::vector<Handicap> all(3);
    handicapsOfPlayer(league, 3, all);
    EXPECT_TRUE(all.empty());
    handicapsOfPlayer(league, 2, all);
    EXPECT_EQ(all.size(), 1U);  // the next game only
    // With no current player, the old marks are cleared, not kept.
    league.currentPlayer = 0;
    league.usedForIndex.assign(5, true);
    markIndexGames(league, 10);
    EXPECT_TRUE(league.usedForIndex.empty());
}

TEST(NetScore, RoundsHalvesUpAndSaturates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Int16 gross, course;
        float fraction;
        Int16 net;
    };
    // Net is gross − course × fraction, rounded with halves going up and saturated to the Int16
    // range. A NaN fraction leaves the gross as it is.
    const Case cases[] = {
        {90, 10, 0.85F, 82},  // 81.5 goes up
        {88, 13, 0.8F, 78},   // 77.6
        {90, 10, 1.0F, 80},
        {72, -3, 1.0F, 75},
        {72, -3, 0.5F, 74},  // 73.5 goes up
        {85, 0, 0.8F, 85},
        {85, 7, 0.9F, 79},   // 78.7
        {10, 21, 0.5F, 0},   // -0.5 goes up to 0
        {10, 23, 0.5F, -1},  // -1.5 up to -1
        {10, 11, 1.0F, -1},
        {10, 10, 1.06F, -1},           // -0.6
        {32767, -40, 1000.0F, 32767},  // beyond the range
        {-32768, 40, 1000.0F, -32768},
        {90, 40, FLT_MAX, -32768},
        {90, 10, nan, 90},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(netScoreFor(c.gross, c.course, c.fraction), c.net) << c.gross << " " << c.course << " " << c.fraction;
    }
    // netScore reads the league's courseHandicap and handicapFraction: 90 − 8.5 = 81.5, which
    // rounds up to 82.
    LeagueData league = makeLeague(1, 20, 113.0F, 0.85F);
    league.courseHandicap = 10;
    EXPECT_EQ(netScore(league, 90), 82);
}

// Gives each test its own empty temporary directory, named from the random seed and the test name,
// and removes it before and after the test.
class UseAllFlag : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("scorvale_useall_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Ends with a separator because the tests add subdirectory names straight onto dataDir.
        dataDir = dir.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string dataDir;
};

TEST_F(UseAllFlag, WritesOneLineAndDeletes) {
    EXPECT_FALSE(useAllGamesFlag(dataDir));
    ASSERT_TRUE(setUseAllGamesFlag(dataDir, true));
    EXPECT_TRUE(useAllGamesFlag(dataDir));
    auto contents = [&] {
        // Closed again at once: Windows refuses to delete an open file.
        std::ifstream in(dir / "UseAll.dat", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Read in binary so the exact bytes show: an X and a CR LF line end.
    EXPECT_EQ(contents(), "X\r\n");

    ASSERT_TRUE(setUseAllGamesFlag(dataDir, true));  // overwritten, not appended
    EXPECT_EQ(contents(), "X\r\n");

    // Clearing the flag deletes the file rather than writing a different value.
    EXPECT_TRUE(setUseAllGamesFlag(dataDir, false));
    EXPECT_FALSE(useAllGamesFlag(dataDir));
    EXPECT_FALSE(std::filesystem::exists(dir / "UseAll.dat"));
    // Clearing when the file is already gone still reports success.
    EXPECT_TRUE(setUseAllGamesFlag(dataDir, false));  // missing file: no error
}

TEST_F(UseAllFlag, UnwritableDirectoryFails) {
    // Writing into a directory that does not exist fails, reading there gives false, and clearing
    // there still succeeds.
    EXPECT_FALSE(setUseAllGamesFlag(dataDir + "missing/", true));
    EXPECT_FALSE(useAllGamesFlag(dataDir + "missing/"));
    EXPECT_TRUE(setUseAllGamesFlag(dataDir + "missing/", false));
}

}  // namespace
}  // namespace scorvale
