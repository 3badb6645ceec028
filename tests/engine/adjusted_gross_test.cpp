#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

#include "handicap/adjusted_gross.h"

namespace scorvale {
namespace {

// A common 18-hole card: odd indexes out, even ones in.
const std::vector<int> par18{4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 4, 3, 5, 4, 4, 3, 4, 5};
const std::vector<int> index18{7, 11, 15, 1, 9, 5, 17, 13, 3, 8, 12, 16, 2, 10, 6, 18, 14, 4};

// ---------------------------------------------------------------- strokes received

TEST(StrokesReceived, EveryHoleOfAnEighteenAtTheHandicapsThatMatter) {
    struct Case {
        int courseHandicap;
        std::vector<int> byIndex;  // strokes on stroke index 1..18
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {18, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {19, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {36, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {40, {3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {56, {4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        // Plus handicaps give back from the highest index down.
        {-2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1}},
        {-5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        for (int si = 1; si <= 18; ++si) {
            EXPECT_EQ(strokesReceived(si, roundHoles, c.courseHandicap), c.byIndex[static_cast<std::size_t>(si - 1)])
                << "course handicap " << c.courseHandicap << ", stroke index " << si;
        }
        int total = 0;
        for (int si = 1; si <= 18; ++si) total += strokesReceived(si, roundHoles, c.courseHandicap);
        EXPECT_EQ(total, c.courseHandicap) << "every stroke is given, none twice";
    }
}

TEST(StrokesReceived, EveryHoleOfANine) {
    struct Case {
        int courseHandicap;
        std::vector<int> byOrder;  // strokes on the holes taking strokes 1..9
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},    {6, {1, 1, 1, 1, 1, 1, 0, 0, 0}},       {9, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {10, {2, 1, 1, 1, 1, 1, 1, 1, 1}},   {18, {2, 2, 2, 2, 2, 2, 2, 2, 2}},      {20, {3, 3, 2, 2, 2, 2, 2, 2, 2}},
        {-2, {0, 0, 0, 0, 0, 0, 0, -1, -1}}, {-5, {0, 0, 0, 0, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        int total = 0;
        for (int order = 1; order <= 9; ++order) {
            const int strokes = strokesReceived(order, nineHoles, c.courseHandicap);
            EXPECT_EQ(strokes, c.byOrder[static_cast<std::size_t>(order - 1)])
                << "course handicap " << c.courseHandicap << ", order " << order;
            total += strokes;
        }
        EXPECT_EQ(total, c.courseHandicap);
    }
}

TEST(StrokeOrder, ANineOfAnEighteenTakesItsIndexesInAscendingOrder) {
    // The front nine of the card above: its 18-hole indexes ranked 1..9.
    const std::vector<int> front(index18.begin(), index18.begin() + 9);
    EXPECT_EQ(strokeOrder(front), (std::vector<int>{4, 6, 8, 1, 5, 3, 9, 7, 2}));
    const std::vector<int> back(index18.begin() + 9, index18.end());
    EXPECT_EQ(strokeOrder(back), (std::vector<int>{4, 6, 8, 1, 5, 3, 9, 7, 2}));
    // A whole tee keeps its own indexes.
    EXPECT_EQ(strokeOrder(index18), index18);
    const std::vector<int> nine{5, 9, 1, 7, 3, 8, 2, 6, 4};
    EXPECT_EQ(strokeOrder(nine), nine);
}

// ---------------------------------------------------------------- the hole limits

TEST(EquitableStrokeControl, EveryBandEdgeOverEighteenAndNineHoles) {
    struct Case {
        int holes, courseHandicap, par, most;
    };
    const Case cases[] = {
        // 18 holes: 9 or less double bogey, 10-19 7, 20-29 8, 30-39 9, 40 and more 10.
        {18, -3, 4, 6},
        {18, 0, 3, 5},
        {18, 9, 5, 7},
        {18, 10, 4, 7},
        {18, 19, 4, 7},
        {18, 20, 4, 8},
        {18, 29, 4, 8},
        {18, 30, 4, 9},
        {18, 39, 4, 9},
        {18, 40, 4, 10},
        {18, 54, 4, 10},
        // 9 holes: 4 or less, 5-9, 10-14, 15-19, 20 and more.
        {9, -1, 4, 6},
        {9, 4, 4, 6},
        {9, 5, 4, 7},
        {9, 9, 4, 7},
        {9, 10, 4, 8},
        {9, 14, 4, 8},
        {9, 15, 4, 9},
        {9, 19, 4, 9},
        {9, 20, 4, 10},
        // A band's number holds whatever the par: 7 on a par 6 as on a par 3.
        {18, 12, 6, 7},
        {18, 12, 3, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equitableStrokeControlLimit(c.par, c.courseHandicap, c.holes), c.most)
            << c.holes << " holes, course handicap " << c.courseHandicap << ", par " << c.par;
    }
}

TEST(EquitableStrokeControl, ThreeBadHolesAtCourseHandicap23) {
    // Course handicap 23: a 9, a 10 and an 11 each count 8, six strokes less.
    std::vector<int> scores{4, 4, 3, 9, 4, 4, 3, 4, 10, 4, 4, 3, 11, 4, 4, 3, 4, 5};
    const RoundHolesView round{par18, index18, scores};
    const int gross = std::accumulate(scores.begin(), scores.end(), 0);
    EXPECT_EQ(adjustedGross(round, 23, HoleLimit::equitableStrokeControl), gross - 6);
}

TEST(NetDoubleBogey, PublishedExamples) {
    struct Case {
        int courseHandicap, par, strokeIndex, most;
    };
    const Case cases[] = {
        {12, 4, 5, 7},                   // receives one stroke: 4 + 2 + 1
        {12, 4, 13, 6},                  // none on the 13th index
        {0, 3, 1, 5},                    // scratch: double bogey
        {18, 5, 18, 8},                  // one on every hole
        {20, 5, 2, 9},                   // two on the two hardest
        {-2, 4, 17, 5},                  // a plus 2 gives one back on indexes 17 and 18
        {-2, 4, 16, 6}, {56, 4, 1, 10},  // four strokes: 4 + 2 + 4, no lower limit
        {56, 4, 3, 9},                   // three strokes: 4 + 2 + 3
        {40, 4, 1, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(netDoubleBogey(c.par, strokesReceived(c.strokeIndex, roundHoles, c.courseHandicap)), c.most)
            << "course handicap " << c.courseHandicap << ", par " << c.par << ", stroke index " << c.strokeIndex;
    }
}

TEST(NetDoubleBogey, TheIssuesNineOnAParFourOfIndexFive) {
    // Course handicap 12, a 9 on the par 4 of stroke index 5, par everywhere else.
    std::vector<int> scores = par18;
    const std::size_t hole = 5;  // the sixth hole has stroke index 5
    ASSERT_EQ(index18[hole], 5);
    scores[hole] = 9;
    const RoundHolesView round{par18, index18, scores};
    EXPECT_EQ(holeMaximums(round, 12, HoleLimit::netDoubleBogey)[hole], 7);
    EXPECT_EQ(adjustedGross(round, 12, HoleLimit::netDoubleBogey), 72 + 3);
    // The classic rule at the same handicap allows a 7 as well.
    EXPECT_EQ(adjustedGross(round, 12, HoleLimit::equitableStrokeControl), 72 + 3);
    // Without an index: par + 5 lets the 9 stand.
    EXPECT_EQ(adjustedGross(round, 12, HoleLimit::parPlusFive), 72 + 5);
}

TEST(HoleLimit, FollowsTheLeaguesRules) {
    EXPECT_EQ(holeLimitFor(HandicapRules::classic, false), HoleLimit::equitableStrokeControl);
    EXPECT_EQ(holeLimitFor(HandicapRules::classic, true), HoleLimit::equitableStrokeControl);
    EXPECT_EQ(holeLimitFor(HandicapRules::whs, false), HoleLimit::netDoubleBogey);
    EXPECT_EQ(holeLimitFor(HandicapRules::whs, true), HoleLimit::parPlusFive);
}

// ---------------------------------------------------------------- whole rounds

TEST(AdjustedGross, ARoundOfBadHolesUnderEachLimit) {
    // Holes 4 (par 5, index 1), 7 (par 3, index 17) and 16 (par 3, index 18)
    // go badly: 11, 8 and 7.
    std::vector<int> scores = par18;
    scores[3] = 11;
    scores[6] = 8;
    scores[15] = 7;
    const RoundHolesView round{par18, index18, scores};
    const int gross = std::accumulate(scores.begin(), scores.end(), 0);
    ASSERT_EQ(gross, 72 + 6 + 5 + 4);

    struct Case {
        int courseHandicap;
        HoleLimit limit;
        int adjusted;
    };
    const Case cases[] = {
        // Double bogey: 7, 5, 5.
        {5, HoleLimit::equitableStrokeControl, 72 + 2 + 2 + 2},
        // Seven on every hole: 7, 7, 7.
        {15, HoleLimit::equitableStrokeControl, 72 + 2 + 4 + 4},
        // Ten: nothing is cut but the 11.
        {45, HoleLimit::equitableStrokeControl, gross - 1},
        // Index 1 takes a stroke, 17 and 18 none: 8, 5, 5.
        {10, HoleLimit::netDoubleBogey, 72 + 3 + 2 + 2},
        // Two on index 1, one elsewhere: 9, 6, 6.
        {19, HoleLimit::netDoubleBogey, 72 + 4 + 3 + 3},
        // A plus 2 gives back on 17 and 18: 7, 4, 4.
        {-2, HoleLimit::netDoubleBogey, 72 + 2 + 1 + 1},
        // Par + 5: 10, 8, 8.
        {0, HoleLimit::parPlusFive, 72 + 5 + 5 + 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(adjustedGross(round, c.courseHandicap, c.limit), c.adjusted)
            << "course handicap " << c.courseHandicap << ", limit " << static_cast<int>(c.limit);
    }
}

TEST(AdjustedGross, ANineOfAnEighteenTakesStrokesByItsRankedIndexes) {
    // The back nine (indexes 8 12 16 2 10 6 18 14 4), a 9-hole course
    // handicap of 3: strokes on indexes 2, 4 and 6 (holes 13, 18, 15).
    const std::vector<int> par(par18.begin() + 9, par18.end());
    const std::vector<int> index(index18.begin() + 9, index18.end());
    std::vector<int> scores{9, 9, 9, 9, 9, 9, 9, 9, 9};
    const RoundHolesView round{par, index, scores};
    const std::vector<int> expected{6, 6, 5, 8, 6, 7, 5, 6, 8};
    EXPECT_EQ(holeMaximums(round, 3, HoleLimit::netDoubleBogey), expected);
    EXPECT_EQ(adjustedGross(round, 3, HoleLimit::netDoubleBogey), std::accumulate(expected.begin(), expected.end(), 0));
    // The classic rule over nine holes at 9-hole handicap 7: seven on every hole.
    EXPECT_EQ(adjustedGross(round, 7, HoleLimit::equitableStrokeControl), 9 * 7);
}

TEST(AdjustedGross, HolesThatMakeNoRoundGiveNone) {
    const std::vector<int> short17(par18.begin(), par18.end() - 1);
    const std::vector<int> scores = par18;
    EXPECT_FALSE(adjustedGross({short17, index18, scores}, 10, HoleLimit::netDoubleBogey));
    std::vector<int> twice = index18;
    twice[1] = twice[0];
    EXPECT_FALSE(adjustedGross({par18, twice, scores}, 10, HoleLimit::netDoubleBogey));
    std::vector<int> nineteen = index18;
    nineteen[0] = 19;
    EXPECT_FALSE(adjustedGross({par18, nineteen, scores}, 10, HoleLimit::netDoubleBogey));
    EXPECT_TRUE(holeMaximums({par18, index18, short17}, 10, HoleLimit::parPlusFive).empty());
}

// ---------------------------------------------------------------- two nines

TEST(CombineNines, RatingsAddedSlopesAveragedHalfUp) {
    EXPECT_EQ(combineNines({40, 354, 126}, {44, 358, 131}), (CombinedScore{84, 712, 129}));  // 128.5 goes up
    EXPECT_EQ(combineNines({45, 360, 126}, {47, 352, 130}), (CombinedScore{92, 712, 128}));
    EXPECT_EQ(combineNines({38, 341, 55}, {41, 349, 56}), (CombinedScore{79, 690, 56}));
}

// The manual's worked example: course handicap 12, a 9 on hole 7 (par 4,
// stroke index 5) and an 8 on hole 12 (par 3, stroke index 16), 95 in all.
TEST(AdjustedGross, TheManualsWorkedExampleUnderBothRules) {
    const std::vector<int> par = {4, 4, 3, 5, 4, 3, 4, 5, 4, 4, 4, 3, 5, 4, 3, 4, 5, 4};
    const std::vector<int> index = {1, 9, 17, 3, 11, 15, 5, 7, 13, 2, 10, 16, 4, 12, 18, 6, 8, 14};
    const std::vector<int> scores = {6, 6, 3, 5, 6, 3, 9, 5, 4, 6, 6, 8, 5, 5, 3, 6, 5, 4};
    ASSERT_EQ(std::accumulate(scores.begin(), scores.end(), 0), 95);
    const RoundHolesView round{par, index, scores};
    EXPECT_EQ(adjustedGross(round, 12, HoleLimit::equitableStrokeControl), 92);
    EXPECT_EQ(adjustedGross(round, 12, HoleLimit::netDoubleBogey), 90);
}

}  // namespace
}  // namespace scorvale
