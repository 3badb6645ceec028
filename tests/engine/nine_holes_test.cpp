// Nine-hole games under the classic rule: two nines in the order played make
// one 18-hole score, counted once in the window at its second nine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "entry/score_entry.h"
#include "handicap/adjusted_gross.h"
#include "handicap/engine.h"
#include "handicap/records.h"
#include "league/hole_scores.h"
#include "league_fixture.h"
#include "maintenance/settings.h"
#include "nine_fixture.h"
#include "pass_check.h"
#include "reports/report_run.h"

namespace scorvale {
namespace {

using test::addPlayer;
using test::dateOf;
using test::evenNine;
using test::expectPassIsThePlainWay;
using test::game;
using test::makeLeague;

// 45 with a 13 on the first hole (stroke index 1): what a limit makes of it
// shows which limit held.
std::vector<int> disasterNine() { return {13, 4, 4, 4, 4, 4, 4, 4, 4}; }

GameHoles lineOf(std::vector<int> scores, TeePart part = TeePart::front) {
    GameHoles g;
    g.course = "Pine Hills";
    g.tee = "White";
    g.part = part;
    g.par.assign(scores.size(), 4);
    for (int i = 1; i <= static_cast<int>(scores.size()); ++i) g.strokeIndex.push_back(i);
    g.scores = std::move(scores);
    return g;
}

// One game as a test writes it: a nine (its holes), an 18-hole game played
// hole by hole, or a total only.
struct Played {
    Int16 gross;
    float rating = 72.0F;
    float slope = 113.0F;
    std::vector<int> holes;  // 9 or 18 scores; empty: the total only
};

LeagueData leagueOf(const std::vector<Played>& games, bool useAll, Int16 slots = 30) {
    LeagueData league = makeLeague(5, slots);
    league.useAllGames = useAll;
    Player& ann = addPlayer(league, 1, "Ann");
    for (std::size_t g = 0; g < games.size(); ++g) {
        const std::string date = dateOf(static_cast<int>(g) + 1);
        ann.addGame(game(games[g].gross, games[g].rating, games[g].slope, date));
        if (!games[g].holes.empty())
            ann.setCard(g, lineOf(games[g].holes, games[g].holes.size() == 9 ? TeePart::front : TeePart::all));
    }
    return league;
}

// ---------------------------------------------------------------- one pair

TEST(NinesPaired, TwoNinesMakeOneEighteenHoleDifferential) {
    struct Case {
        const char* what;
        Played first, second;
        Int16 firstAdjusted, secondAdjusted;
        float index;  // 0.96 x the pair's differential, the one score of the index
    };
    const Case cases[] = {
        // 84 at 71.2 / 129: 12.8 x 113 / 129 = 11.21, index 10.7.
        {"slopes 126 and 131 average 128.5, which goes up",
         {40, 35.4F, 126.0F, evenNine(40)},
         {44, 35.8F, 131.0F, evenNine(44)},
         40,
         44,
         10.7F},
        // 92 at 71.2 / 128: 18.36, index 17.6.
        {"an even sum of slopes", {45, 36.0F, 126.0F, evenNine(45)}, {47, 35.2F, 130.0F, evenNine(47)}, 45, 47, 17.6F},
        // 79 at 69.0 / 56: 20.18, index 19.3.
        {"the lowest slopes", {38, 34.1F, 55.0F, evenNine(38)}, {41, 34.9F, 56.0F, evenNine(41)}, 38, 41, 19.3F},
        // No index before either nine: double bogey holds the 13 to 6, so
        // 38 + 37 = 75 at 72.0 / 113: 3.0, index 2.8.
        {"each nine held by the limit",
         {45, 36.0F, 113.0F, disasterNine()},
         {37, 36.0F, 113.0F, evenNine(37)},
         38,
         37,
         2.8F},
        // The back nine's rating is typed with a figure past the tenth:
        // the pair takes 35.5 + 36.0.
        {"a rating counts to the tenth",
         {45, 35.46F, 113.0F, evenNine(45)},
         {45, 36.0F, 113.0F, evenNine(45)},
         45,
         45,
         17.7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueData league = leagueOf({c.first, c.second}, true);
        PlayerHandicaps pass;
        playerHandicaps(league, 1, pass);
        ASSERT_EQ(pass.games.size(), 2U);
        EXPECT_EQ(pass.games[0].adjusted, c.firstAdjusted);
        EXPECT_EQ(pass.games[1].adjusted, c.secondAdjusted);
        // The first nine gives no score: the second is played without an index.
        EXPECT_EQ(pass.games[1].index, 0.0F);
        EXPECT_EQ(pass.current.index, c.index);
        EXPECT_TRUE(pass.games[0].counted);
        EXPECT_TRUE(pass.games[1].counted);
        expectPassIsThePlainWay(league, 1);
    }
}

TEST(NinesPaired, ANineIsHeldAtHalfTheIndexAtItsOwnSlope) {
    // The index before each nine is 18.9 (91 at 71.3: 19.7 x 0.96). Half of
    // it, a half up, is 9.5, course handicap 10: at most 8 a hole. Halved
    // to 9.4 it would be 9, at most 7; the 18-hole course handicap, 19 by
    // the 9-hole bands, would allow 9.
    LeagueData league = leagueOf(
        {{91, 71.3F, 113.0F, {}}, {45, 36.0F, 113.0F, disasterNine()}, {45, 36.0F, 113.0F, disasterNine()}}, true);
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    EXPECT_EQ(pass.games[1].index, 18.9F);
    EXPECT_EQ(pass.games[1].adjusted, 40);
    EXPECT_EQ(pass.games[2].index, 18.9F) << "the first nine adds nothing to the window";
    EXPECT_EQ(pass.games[2].adjusted, 40);
    // Each nine is played off that 9-hole course handicap: it is the one
    // shown, and its net is the real gross less it.
    EXPECT_EQ(pass.games[1].course, 10);
    EXPECT_EQ(pass.games[2].course, 10);
    EXPECT_EQ(handicapFor(league, 1, 2).course, 10);
    EXPECT_EQ(pass.games[1].net, netScoreFor(45, 10, league.handicapFraction));
    // Two scores: (19.7 + 8.0) / 2 x 0.96 = 13.296.
    EXPECT_EQ(pass.current.index, 13.2F);
    // An 18-hole game is played off the 18-hole index: 13.2 at 113, 13.
    EXPECT_EQ(pass.current.course, 13);
    expectPassIsThePlainWay(league, 1);
}

// ---------------------------------------------------------------- the window

TEST(NinesPaired, TheWindowHoldsTheLatestTwentyScoresNotSlots) {
    // Slot 1: 75 (differential 3), the lowest. Slots 2 and 3: nines of 42,
    // one score of 84 at 72.0 (12). Slots 4..21: eighteen 90s (18). Slot
    // 22's window: twenty scores from 21 slots, slot 1 among them; the ten
    // lowest are 3, 12 and eight 18s: 0.96 x 159 / 10 = 15.26.
    std::vector<Played> games{
        {75, 72.0F, 113.0F, {}}, {42, 36.0F, 113.0F, evenNine(42)}, {42, 36.0F, 113.0F, evenNine(42)}};
    for (int g = 4; g <= 21; ++g) games.push_back({90, 72.0F, 113.0F, {}});
    LeagueData league = leagueOf(games, false);
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    EXPECT_EQ(pass.current.index, 15.2F);
    EXPECT_TRUE(pass.games[0].counted) << "21 slots back, yet among the latest 20 scores";
    EXPECT_TRUE(pass.games[1].counted);
    EXPECT_TRUE(pass.games[2].counted);
    expectPassIsThePlainWay(league, 1);

    // A lone nine at the end gives no score: the same index and marks.
    games.push_back({30, 36.0F, 113.0F, evenNine(30)});
    league = leagueOf(games, false);
    playerHandicaps(league, 1, pass);
    EXPECT_EQ(pass.current.index, 15.2F);
    EXPECT_TRUE(pass.games[0].counted);
    EXPECT_FALSE(pass.games[21].counted);
    expectPassIsThePlainWay(league, 1);

    // One more 18-hole game is a 21st score: slot 1 leaves the window.
    games.push_back({90, 72.0F, 113.0F, {}});
    league = leagueOf(games, false);
    playerHandicaps(league, 1, pass);
    EXPECT_FALSE(pass.games[0].counted);
    EXPECT_TRUE(pass.games[1].counted);
    expectPassIsThePlainWay(league, 1);
}

TEST(NinesPaired, EighteensAndNinesMixedThePassIsThePlainWay) {
    // Nines and 18-hole games in every order, some played hole by hole with
    // a disastrous hole, a pair split by an 18-hole game, past 20 slots.
    std::vector<int> bad18(18, 4);
    bad18[0] = 21;
    bad18[17] = 5;  // 90
    std::vector<Played> games;
    for (int g = 1; g <= 28; ++g) {
        switch (g % 5) {
            case 0:
                games.push_back({45, 35.8F, 124.0F, disasterNine()});
                break;
            case 1:
                games.push_back({static_cast<Int16>(80 + g % 7), 71.5F, 128.0F, {}});
                break;
            case 2:
                games.push_back({static_cast<Int16>(40 + g % 4), 36.1F, 119.0F, evenNine(40 + g % 4)});
                break;
            case 3:
                games.push_back({90, 72.0F, 113.0F, bad18});
                break;
            default:
                games.push_back({static_cast<Int16>(88 + g % 3), 70.9F, 131.0F, {}});
                break;
        }
    }
    for (const bool useAll : {false, true}) {
        SCOPED_TRACE(useAll ? "every game counts" : "the table");
        LeagueData league = leagueOf(games, useAll);
        expectPassIsThePlainWay(league, 1);
        // The records take the 18-hole games' net scores from the pass; a
        // nine sets none.
        PlayerHandicaps pass;
        playerHandicaps(league, 1, pass);
        Int16 lowestNet = noScore;
        Int16 lowestGross = noScore;
        for (std::size_t g = 0; g < pass.games.size(); ++g) {
            if (isNineHoles(pass.holes[g])) continue;
            lowestNet = std::min(lowestNet, pass.games[g].net);
            lowestGross = std::min(lowestGross, league.player(1).games[g].score);
        }
        recomputeLowScores(league);
        EXPECT_EQ(league.seasonLowNet, lowestNet);
        EXPECT_EQ(league.seasonLowGross, lowestGross);
    }
}

// ---------------------------------------------------------------- a nine-hole league

TEST(NineHoleLeague, EachNineCountsOnItsOwnWhenTheSettingIsOn) {
    const std::vector<Played> games{{45, 36.0F, 113.0F, disasterNine()}, {40, 36.0F, 113.0F, evenNine(40)}};
    const struct {
        bool on;
        float secondIndex;  // the index the second nine is played off
        float current;
    } cases[] = {
        // The nines pair: 38 + 40 at 72.0, 6.0: 5.7.
        {false, 0.0F, 5.7F},
        // Each on its own: 38 at 36.0 gives 1.9 before the second, then
        // (2.0 + 4.0) / 2 x 0.96 = 2.88.
        {true, 1.9F, 2.8F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on ? "a nine-hole league" : "nines pair");
        LeagueData league = leagueOf(games, true);
        league.nineHoleLeague = c.on;
        PlayerHandicaps pass;
        playerHandicaps(league, 1, pass);
        EXPECT_EQ(pass.games[0].adjusted, 38);  // no index yet: double bogey
        EXPECT_EQ(pass.games[1].adjusted, 40);
        EXPECT_EQ(pass.games[1].index, c.secondIndex);
        EXPECT_EQ(pass.current.index, c.current);
        expectPassIsThePlainWay(league, 1);
    }

    // In a nine-hole league the index is a 9-hole one: a nine is held by
    // the 9-hole bands at its own course handicap. 54 at 36.0 gives 17.2,
    // course handicap 17: at most 9 a hole.
    LeagueData league = leagueOf({{54, 36.0F, 113.0F, evenNine(54)}, {45, 36.0F, 113.0F, disasterNine()}}, true);
    league.nineHoleLeague = true;
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    EXPECT_EQ(pass.games[1].course, 17);
    EXPECT_EQ(pass.games[1].adjusted, 41);
    expectPassIsThePlainWay(league, 1);
}

// The low scores are 18-hole scores: a nine entered, recomputed or
// corrected lowers none, unless the league plays nine holes only.
TEST(NineHoleLeague, OnlyANineHoleLeaguesNinesSetTheRecords) {
    for (const bool nineHoleLeague : {false, true}) {
        SCOPED_TRACE(nineHoleLeague ? "a nine-hole league" : "nines pair");
        LeagueData league = leagueOf({{88, 72.0F, 113.0F, {}}}, true);
        league.nineHoleLeague = nineHoleLeague;
        recomputeLowScores(league);
        ASSERT_EQ(league.seasonLowGross, 88);
        TypedGame nine{40, 36.0F, 113.0F, dateOf(2)};
        nine.holes = lineOf(evenNine(40));
        const StoredGame stored = storeGame(league, 1, nine);
        ASSERT_EQ(test::allCards(league).size(), 1U);
        EXPECT_EQ(league.seasonLowGross, nineHoleLeague ? 40 : 88);
        EXPECT_EQ(stored.net, netScoreFor(40, stored.courseHandicap, league.handicapFraction));
        recomputeLowScores(league);
        EXPECT_EQ(league.seasonLowGross, nineHoleLeague ? 40 : 88);
        EXPECT_EQ(lowerRecordsForGame(league, 1, 2), stored.net);
        EXPECT_EQ(league.seasonLowGross, nineHoleLeague ? 40 : 88);
    }
}

// The report's "*" marks a player's lowest net among his 18-hole scores.
TEST(NineHoleLeague, TheReportsLowestNetLeavesPairedNinesOut) {
    LeagueData league = leagueOf({{88, 72.0F, 113.0F, {}}, {40, 36.0F, 113.0F, evenNine(40)}}, true);
    for (const bool nineHoleLeague : {false, true}) {
        SCOPED_TRACE(nineHoleLeague ? "a nine-hole league" : "nines pair");
        league.nineHoleLeague = nineHoleLeague;
        const PlayerFigures f = workOutPlayer(league, 1);
        ASSERT_EQ(f.games.size(), 2U);
        EXPECT_EQ(f.games[0].lowMark, !nineHoleLeague);
        EXPECT_EQ(f.games[1].lowMark, nineHoleLeague);
    }
    // Nines alone: no 18-hole score to mark.
    LeagueData nines = leagueOf({{40, 36.0F, 113.0F, evenNine(40)}}, true);
    EXPECT_FALSE(workOutPlayer(nines, 1).games[0].lowMark);
}

TEST(NineHoleLeague, TheQuestionAndItsAnswer) {
    LeagueData league = makeLeague();
    EXPECT_EQ(nineHoleLeagueQuestion(league).text,
              "This league makes one 18-hole score of two 9-hole scores in the order played.\r\nIs it a nine-hole "
              "league, whose every game is a 9-hole score counted on its own? (No: two 9-hole scores make one)");
    EXPECT_EQ(nineHoleLeagueQuestion(league).buttons, Buttons::yesNo);
    EXPECT_FALSE(league.keepsSettingsFile());
    applyNineHoleLeague(league, true);
    EXPECT_TRUE(league.nineHoleLeague);
    EXPECT_TRUE(league.keepsSettingsFile());
    EXPECT_EQ(nineHoleLeagueQuestion(league).text.rfind("This league counts each 9-hole score on its own.\r\n", 0), 0U);
    league.clearLeagueSettings();
    EXPECT_FALSE(league.nineHoleLeague);
}

// ---------------------------------------------------------------- the nine's limit

TEST(NineHoleLimits, ANineIsAdjustedUnderBothRules) {
    const Game nine = game(45, 36.0F, 113.0F, "06-01-2026");
    const GameHoles line = lineOf(disasterNine());
    const struct {
        int courseHandicap;
        HoleLimit limit;
        Int16 counted;
    } cases[] = {
        {4, HoleLimit::equitableStrokeControl, 38},   // double bogey
        {5, HoleLimit::equitableStrokeControl, 39},   // at most 7
        {14, HoleLimit::equitableStrokeControl, 40},  // at most 8
        {20, HoleLimit::equitableStrokeControl, 42},  // at most 10
        {10, HoleLimit::netDoubleBogey, 40},          // two strokes on the first hole: 4 + 2 + 2
        {0, HoleLimit::parPlusFive, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.courseHandicap);
        EXPECT_EQ(scoreCounted(nine, &line, c.courseHandicap, c.limit), c.counted);
    }
}

}  // namespace
}  // namespace scorvale
