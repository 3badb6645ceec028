#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "handicap/whs.h"
#include "league/dates.h"
#include "league_fixture.h"

namespace scorvale::whs {
namespace {

using test::game;

// ---------------------------------------------------------------- differentials

struct DifferentialCase {
    int gross;
    float rating;
    float slope;
    Tenths expected;
};

TEST(WhsDifferential, RoundsToTheTenthWithHalvesUp) {
    const DifferentialCase cases[] = {
        {85, 71.0F, 125.0F, 127},                            // 12.656
        {90, 72.3F, 131.0F, 153},                            // 15.268
        {85, 70.5F, 113.0F, 145},                            // exactly 14.5
        {72, 72.0F, 113.0F, 0},   {70, 72.3F, 113.0F, -23},  // below the rating
        {73, 71.7F, 226.0F, 7},                              // 0.65 goes up
        {69, 72.1F, 226.0F, -15},                            // -1.55 goes up to -1.5
        {69, 72.3F, 226.0F, -16},                            // -1.65 goes up to -1.6
        {100, 60.0F, 55.0F, 822},                            // 82.18
        {80, 75.4F, 155.0F, 34},                             // 3.354
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scoreDifferential(c.gross, c.rating, c.slope), c.expected)
            << c.gross << " " << c.rating << " " << c.slope;
    }
}

TEST(WhsRounding, HalvesGoTowardsPlusInfinity) {
    EXPECT_EQ(roundHalfUp(25, 10), 3);
    EXPECT_EQ(roundHalfUp(-25, 10), -2);
    EXPECT_EQ(roundHalfUp(-155, 10), -15);
    EXPECT_EQ(roundHalfUp(-156, 10), -16);
    EXPECT_EQ(roundHalfUp(7, -2), -3);  // -3.5
    EXPECT_EQ(toTenths(71.3F), 713);
    EXPECT_EQ(toTenths(125.0F), 1250);
    EXPECT_EQ(toTenths(-2.5F), -25);
}

// ---------------------------------------------------------------- the index table

TEST(WhsTable, EveryRowOfTheTable) {
    struct Row {
        int scores, counted;
        Tenths adjustment;
    };
    const Row rows[] = {{0, 0, 0},  {2, 0, 0},  {3, 1, -20}, {4, 1, -10}, {5, 1, 0},  {6, 2, -10}, {7, 2, 0},
                        {8, 2, 0},  {9, 3, 0},  {11, 3, 0},  {12, 4, 0},  {14, 4, 0}, {15, 5, 0},  {16, 5, 0},
                        {17, 6, 0}, {18, 6, 0}, {19, 7, 0},  {20, 8, 0},  {25, 8, 0}};
    for (const auto& r : rows) {
        const TableRow got = tableRow(r.scores);
        EXPECT_EQ(got.counted, r.counted) << r.scores;
        EXPECT_EQ(got.adjustment, r.adjustment) << r.scores;
    }
}

std::optional<Tenths> indexOf(const std::vector<Tenths>& differentials) {
    const std::optional<Exact> c = calculatedIndex(differentials);
    if (!c) return std::nullopt;
    return rounded(*c);
}

// n differentials 20.0, 19.0, ... (the newest lowest) at each edge of the
// table, so each row's count and adjustment show.
TEST(WhsIndex, EdgesOfEveryTableRow) {
    struct Case {
        int scores;
        Tenths expected;
    };
    const Case cases[] = {
        {3, 160},              // 18.0 - 2.0
        {4, 160},              // 17.0 - 1.0
        {5, 160},              // 16.0
        {6, 145},              // (15 + 16) / 2 - 1.0
        {7, 145},  {8, 135},   // lowest 2
        {9, 130},  {11, 110},  // lowest 3
        {12, 105}, {14, 85},   // lowest 4
        {15, 80},  {16, 70},   // lowest 5
        {17, 65},  {18, 55},   // lowest 6
        {19, 50},              // lowest 7
        {20, 45},              // lowest 8
    };
    for (const auto& c : cases) {
        std::vector<Tenths> d;
        for (int i = 0; i < c.scores; ++i) d.push_back(200 - 10 * i);
        EXPECT_EQ(indexOf(d), c.expected) << c.scores << " scores";
    }
    EXPECT_EQ(indexOf({}), std::nullopt);
    EXPECT_EQ(indexOf({150, 160}), std::nullopt);
}

TEST(WhsIndex, PublishedExamples) {
    EXPECT_EQ(indexOf({153, 152, 166}), 132);
    EXPECT_EQ(indexOf({407, 424, 361}), 341);
    EXPECT_EQ(indexOf({407, 424, 361, 459, 436, 450}), 374);
}

TEST(WhsIndex, AverageRoundsToTheTenthHalvesUp) {
    EXPECT_EQ(indexOf({100, 101, 300, 300, 300, 300, 300}), 101);            // 10.05
    EXPECT_EQ(indexOf({-1, 0, 300, 300, 300, 300, 300}), 0);                 // -0.05
    EXPECT_EQ(indexOf({100, 100, 101, 300, 300, 300, 300, 300, 300}), 100);  // 10.033
    EXPECT_EQ(indexOf({100, 101, 101, 300, 300, 300, 300, 300, 300}), 101);  // 10.067
    EXPECT_EQ(indexOf({100, 101, 300, 300, 300, 300}), 91);                  // 10.05 - 1.0
}

TEST(WhsIndex, OnlyTheLatestTwentyAndAtMost54) {
    std::vector<Tenths> d{0};  // the oldest, lowest, falls out
    for (int i = 0; i < 20; ++i) d.push_back(100);
    EXPECT_EQ(indexOf(d), 100);
    EXPECT_EQ(indexOf({550, 600, 700, 800, 900}), 540);
    EXPECT_EQ(indexOf({541, 600, 700, 800, 900}), 540);
    EXPECT_EQ(indexOf({539, 600, 700, 800, 900}), 539);
}

TEST(WhsIndex, ReportsWhichDifferentialsCount) {
    std::vector<int> lowest;
    // Equal differentials: the older one counts.
    const std::vector<Tenths> d{120, 100, 150, 100, 90, 130, 100};
    ASSERT_TRUE(calculatedIndex(d, &lowest));
    EXPECT_EQ(lowest, (std::vector<int>{4, 1}));
}

// ---------------------------------------------------------------- caps

TEST(WhsCaps, SoftAndHardCapEdges) {
    struct Case {
        Exact calculated;
        Tenths low;
        Tenths expected;
    };
    const Case cases[] = {
        {{134, 1}, 100, 132},                        // published: low 10.0, calculated 13.4
        {{1971, 10}, 148, 188},                      // published: low 14.8, calculated 19.71
        {{130, 1}, 100, 130},                        // exactly 3.0 above: not capped
        {{131, 1}, 100, 131},                        // 13.05 rounds up
        {{150, 1}, 100, 140},                        // soft cap only
        {{170, 1}, 100, 150},                        // soft cap meets the hard cap
        {{171, 1}, 100, 150},                        // hard cap
        {{400, 1}, 100, 150},   {{80, 1}, 100, 80},  // decreases are never capped
        {{30, 1}, -20, 20},                          // plus index as the low
        {{1003, 10}, 70, 100},                       // just above low + 3.0: 10.015
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cappedIndex(c.calculated, c.low), c.expected) << c.calculated.num << "/" << c.calculated.den;
    }
}

TEST(WhsExceptionalScore, ReductionEdges) {
    struct Case {
        Tenths differential, index, expected;
    };
    const Case cases[] = {
        {131, 200, 0},   // 6.9 below
        {130, 200, 10},  // 7.0 below
        {101, 200, 10},  // 9.9 below
        {100, 200, 20},  // 10.0 below
        {0, 200, 20},   {250, 200, 0}, {-80, -10, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(exceptionalReduction(c.differential, c.index), c.expected);
}

// ---------------------------------------------------------------- course and playing handicap

TEST(WhsPlayingHandicap, PublishedAndHalfCases) {
    struct Case {
        Tenths index;
        float slope, rating, par, fraction;
        int expected;
    };
    const Case cases[] = {
        {86, 125.0F, 71.0F, 71.0F, 0.85F, 8},    // 9.51 x 85%
        {103, 125.0F, 71.0F, 71.0F, 0.85F, 10},  // 11.39 x 85%
        {0, 113.0F, 69.5F, 72.0F, 1.0F, -2},     // -2.5 goes up
        {0, 113.0F, 74.5F, 72.0F, 1.0F, 3},      // 2.5 goes up
        {250, 113.0F, 72.0F, 72.0F, 0.5F, 13},   // 12.5
        {113, 113.0F, 72.0F, 72.0F, 1.0F, 11},  {-12, 113.0F, 72.0F, 72.0F, 1.0F, -1},
        {540, 155.0F, 78.0F, 70.0F, 1.0F, 82},   // 74.07 + 8
        {200, 130.0F, 70.2F, 72.0F, 0.95F, 20},  // (23.01 - 1.8) x 95% = 20.15
    };
    for (const auto& c : cases) {
        EXPECT_EQ(playingHandicap(c.index, c.slope, c.rating, c.par, c.fraction), c.expected) << c.index;
    }
    const Exact course = courseHandicap(86, 125.0F, 71.0F, 71.0F);
    EXPECT_EQ(course.num * 1000 / course.den, 95132);  // 9.5132 in tenths x 1000
}

// ---------------------------------------------------------------- a player's record

// A game whose differential is diff tenths exactly (slope 113, so the
// differential is gross - rating), on day `day` counted from Jan 1, 2024.
Game scoreOf(Tenths diff, int day = 0) {
    const Date d = civilFromDays(daysFromCivil({2024, 1, 1}) + day);
    return game(static_cast<Int16>(80), static_cast<float>(800 - diff) / 10.0F, 113.0F, todayText(d));
}

std::vector<std::optional<Tenths>> indexesAfter(const std::vector<Game>& games, RecordSettings settings = {}) {
    std::vector<std::optional<Tenths>> out;
    const PlayerRecord r = playerRecord(games, settings);
    for (std::size_t g = 1; g < r.games.size(); ++g) out.push_back(r.games[g].indexPlayedOff);
    out.push_back(r.currentIndex);
    return out;
}

TEST(WhsRecord, NoIndexBeforeThreeScoresThenTheTable) {
    std::vector<Game> games{scoreOf(200), scoreOf(190), scoreOf(180), scoreOf(170)};
    const PlayerRecord r = playerRecord(games, {});
    ASSERT_EQ(r.games.size(), 4U);
    EXPECT_EQ(r.games[0].indexPlayedOff, std::nullopt);
    EXPECT_EQ(r.games[1].indexPlayedOff, std::nullopt);
    EXPECT_EQ(r.games[2].indexPlayedOff, std::nullopt);
    EXPECT_EQ(r.games[3].indexPlayedOff, 160);  // 18.0 - 2.0
    EXPECT_EQ(r.currentIndex, 160);             // 17.0 - 1.0
    EXPECT_EQ(r.games[3].differential, 170);
    EXPECT_TRUE(r.games[3].counted);
    EXPECT_FALSE(r.games[2].counted);

    EXPECT_EQ(playerRecord(std::vector<Game>(games.begin(), games.begin() + 2), {}).currentIndex, std::nullopt);
    EXPECT_EQ(playerRecord({}, {}).currentIndex, std::nullopt);
}

TEST(WhsRecord, ExceptionalScoresReduceTheLatestTwentyAndAddUp) {
    // Five scores at 20.0 give 20.0; then 10.0 below it.
    std::vector<Game> games(5, scoreOf(200));
    games.push_back(scoreOf(100));
    PlayerRecord r = playerRecord(games, {});
    EXPECT_EQ(r.games[5].indexPlayedOff, 200);
    for (const auto& g : r.games) EXPECT_EQ(g.reduction, 20);
    EXPECT_EQ(r.currentIndex, 120);  // (8.0 + 18.0) / 2 - 1.0; 14.0 without the reduction

    // 7.0 below: 1.0 off.
    games.back() = scoreOf(130);
    r = playerRecord(games, {});
    EXPECT_EQ(r.games[5].reduction, 10);
    EXPECT_EQ(r.currentIndex, 145);  // (12.0 + 19.0) / 2 - 1.0

    // 6.9 below: nothing.
    games.back() = scoreOf(131);
    EXPECT_EQ(playerRecord(games, {}).games[0].reduction, 0);

    // A second exceptional score adds its reduction to the first.
    games.back() = scoreOf(100);
    games.push_back(scoreOf(20));  // played off 12.0: 10.0 below
    r = playerRecord(games, {});
    EXPECT_EQ(r.games[0].reduction, 40);
    EXPECT_EQ(r.games[6].reduction, 20);
}

TEST(WhsRecord, AnExceptionalScoreReachesOnlyTheLatestTwenty) {
    std::vector<Game> games(24, scoreOf(200));
    games.push_back(scoreOf(50));
    const PlayerRecord r = playerRecord(games, {});
    for (int g = 0; g < 25; ++g) EXPECT_EQ(r.games[static_cast<std::size_t>(g)].reduction, g < 5 ? 0 : 20) << g;
}

// Twenty scores of 10.0 then `high` scores of 40.0, one a day.
std::vector<Game> risingRecord(int high) {
    std::vector<Game> games;
    for (int i = 0; i < 20; ++i) games.push_back(scoreOf(100, i));
    for (int i = 0; i < high; ++i) games.push_back(scoreOf(400, 20 + i));
    return games;
}

TEST(WhsRecord, SoftAndHardCapsAgainstTheLowIndex) {
    const auto after = indexesAfter(risingRecord(20));
    ASSERT_EQ(after.size(), 40U);
    // The low index is 8.0, after the first three scores (10.0 - 2.0).
    EXPECT_EQ(after[2], 80);
    EXPECT_EQ(after[19], 100);  // after game 20
    EXPECT_EQ(after[31], 100);  // 12 high scores: the 8 lowest are all 10.0
    EXPECT_EQ(after[32], 124);  // calculated 13.75: soft cap gives 12.375
    EXPECT_EQ(after[33], 130);  // calculated 17.5: hard cap
    EXPECT_EQ(after[39], 130);  // calculated 40.0: hard cap
}

TEST(WhsRecord, CapsStartWithTheTwentyFirstScore) {
    std::vector<Game> games{scoreOf(0, 0), scoreOf(0, 1), scoreOf(0, 2)};
    for (int i = 3; i < 21; ++i) games.push_back(scoreOf(400, i));
    const auto after = indexesAfter(games);
    // After 20 scores: 3 x 0.0 and 5 x 40.0 over 8 = 25.0, not capped.
    EXPECT_EQ(after[19], 250);
    // The 21st: calculated 30.0 against the low -2.0 (after three scores).
    EXPECT_EQ(after[20], 30);
}

TEST(WhsRecord, LowIndexLooksBack365Days) {
    std::vector<Game> games = risingRecord(14);  // 12.4 after day 32, 13.0 after day 33
    games.push_back(scoreOf(400, 33 + 400));     // over a year after the last game
    const auto after = indexesAfter(games);
    ASSERT_EQ(after.size(), 35U);
    EXPECT_EQ(after[32], 124);
    EXPECT_EQ(after[33], 130);
    // Every lower index was replaced more than 365 days before: the low is
    // 13.0, in effect until this game. Calculated 21.25, soft 18.6, hard 18.0.
    EXPECT_EQ(after[34], 180);

    // Exactly 365 days after the game that replaced 12.4: 12.4 still counts.
    games.back() = scoreOf(400, 33 + 365);
    EXPECT_EQ(indexesAfter(games)[34], 174);  // hard cap 12.4 + 5.0
    games.back() = scoreOf(400, 33 + 366);
    EXPECT_EQ(indexesAfter(games)[34], 180);

    // A date that does not read keeps every earlier index in the window.
    games.back().date = "someday";
    EXPECT_EQ(indexesAfter(games)[34], 130);  // 8.0 + 5.0
}

TEST(WhsRecord, CountedMarksAndThePlayersLimit) {
    std::vector<Game> games;
    for (int i = 0; i < 22; ++i) games.push_back(scoreOf(static_cast<Tenths>(300 - i * 10), i));
    const PlayerRecord r = playerRecord(games, {});
    // Latest 20 are games 3..22 (29.0 .. 9.0); the lowest 8 are games 15..22.
    for (int g = 0; g < 22; ++g) EXPECT_EQ(r.games[static_cast<std::size_t>(g)].counted, g >= 14) << g;

    RecordSettings limited;
    limited.maxIndex = 12.0F;
    std::vector<Game> high(5, scoreOf(200));
    EXPECT_EQ(playerRecord(high, limited).currentIndex, 120);
    EXPECT_EQ(playerRecord(high, {}).currentIndex, 200);
}

TEST(WhsRecord, UnusableSlopeFallsBackToTheDefault) {
    std::vector<Game> games{game(90, 72.0F, 0.0F), game(90, 72.0F, -5.0F), game(90, 72.0F, 113.0F)};
    RecordSettings s;
    s.defaultSlope = 113.0F;
    const PlayerRecord r = playerRecord(games, s);
    EXPECT_EQ(r.games[0].differential, 180);
    EXPECT_EQ(r.games[1].differential, 180);
    s.defaultSlope = 0.0F;  // and to 113 when even the default is unusable
    EXPECT_EQ(playerRecord(games, s).games[0].differential, 180);
}

}  // namespace
}  // namespace scorvale::whs
