// Nines under the World Handicap System, combined in pairs: a 9-hole Score
// Differential each, unrounded, two of them in the order played making one
// 18-hole Score Differential; a nine played off half the index.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "course_fixture.h"
#include "handicap/engine.h"
#include "handicap/whs.h"
#include "league/hole_scores.h"
#include "league_fixture.h"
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

// One game as a test writes it: holes (9 or 18, par 4 each unless `pars`
// says otherwise), or a total only.
struct Played {
    Int16 gross;
    float rating = 72.0F;
    float slope = 113.0F;
    std::vector<int> holes;
    std::vector<int> pars = {};
};

LeagueData whsLeagueOf(const std::vector<Played>& games, bool nineHoleLeague = false) {
    LeagueData league = makeLeague(5, 60);
    league.rules = HandicapRules::whs;
    league.nineHoleLeague = nineHoleLeague;
    Player& ann = addPlayer(league, 1, "Ann");
    for (std::size_t g = 0; g < games.size(); ++g) {
        const Played& p = games[g];
        ann.addGame(game(p.gross, p.rating, p.slope, dateOf(static_cast<int>(g % 28) + 1)));
        if (p.holes.empty()) continue;
        GameHoles line;
        line.course = "Pine Hills";
        line.tee = "White";
        line.part = p.holes.size() == 9 ? TeePart::front : TeePart::all;
        line.par = p.pars.empty() ? std::vector<int>(p.holes.size(), 4) : p.pars;
        for (int i = 1; i <= static_cast<int>(p.holes.size()); ++i) line.strokeIndex.push_back(i);
        line.scores = p.holes;
        ann.setCard(g, std::move(line));
    }
    return league;
}

Played eighteen(Int16 gross) { return {gross, 72.0F, 113.0F, {}}; }
Played nine(Int16 gross) { return {gross, 36.0F, 113.0F, evenNine(gross)}; }

TEST(WhsNines, TwoNineHoleDifferentialsAreAddedBeforeTheyAreRounded) {
    const struct {
        const char* what;
        int firstGross, firstRatingTenths, firstSlope;
        int secondGross, secondRatingTenths, secondSlope;
        whs::Tenths combined;
    } cases[] = {
        // 113/126 x 8.6 = 7.7127 and 113/131 x 5.2 = 4.4855: 12.198.
        {"different slopes", 44, 354, 126, 41, 358, 131, 122},
        // 2.26 + 3.39 = 5.65: a half goes up.
        {"a half", 38, 360, 100, 39, 360, 100, 57},
        // -3.39 + -2.26 = -5.65: up, towards 0, not -5.7 as two rounded nines would give.
        {"a half below 0", 33, 360, 100, 34, 360, 100, -56},
        {"slope 113", 45, 360, 113, 43, 360, 113, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const whs::Exact first = whs::nineHoleDifferential(
            c.firstGross, static_cast<float>(c.firstRatingTenths) / 10.0F, static_cast<float>(c.firstSlope));
        const whs::Exact second = whs::nineHoleDifferential(
            c.secondGross, static_cast<float>(c.secondRatingTenths) / 10.0F, static_cast<float>(c.secondSlope));
        EXPECT_EQ(whs::combinedDifferential(first, second), c.combined);
        EXPECT_EQ(whs::combinedDifferential(second, first), c.combined);
    }
}

TEST(WhsNines, ANineIsPlayedOffHalfTheIndexToTheTenth) {
    const struct { whs::Tenths index, half; } halves[] = {{87, 44}, {86, 43}, {540, 270}, {0, 0}, {-15, -7}, {-16, -8}};
    for (const auto& c : halves) EXPECT_EQ(whs::nineHoleIndex(c.index), c.half) << c.index;
    // 8.7 / 2 = 4.4; 4.4 x 121 / 113 + (35.3 - 36) = 4.01: a 9-hole course handicap of 4.
    EXPECT_EQ(whs::wholeCourseHandicap(whs::nineHoleIndex(87), 121.0F, 35.3F, 36.0F), 4);
}

// Three 18-hole 90s at 72.0 / 113 give an index of 16.0 (18.0 less 2.0);
// then nines at 36.0 / 113, par 36, played off 8.0.
TEST(WhsNines, NinesPairInTheOrderPlayedAndALastNineWaits) {
    LeagueData league = whsLeagueOf({eighteen(90), eighteen(90), eighteen(90), nine(45), nine(43), nine(44)});
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    ASSERT_EQ(pass.games.size(), 6U);
    const auto& g = pass.games;
    // The nines: a 9-hole course handicap of 8, their nets the gross less it.
    for (std::size_t k = 3; k < 5; ++k) {
        EXPECT_EQ(g[k].index, 16.0F) << k;
        EXPECT_EQ(g[k].course, 8) << k;
    }
    EXPECT_EQ(g[3].net, 37);
    EXPECT_EQ(g[4].net, 35);
    EXPECT_EQ(g[3].nine, NineState::paired);
    EXPECT_EQ(g[4].nine, NineState::paired);
    // 9.0 + 7.0 = 16.0, the fourth score: the lowest, less 1.0.
    EXPECT_EQ(g[5].index, 15.0F);
    EXPECT_EQ(g[5].course, 8);  // 7.5 at 113 and par 36: 7.5 goes up
    EXPECT_EQ(g[5].nine, NineState::waiting);
    EXPECT_EQ(pass.current.index, 15.0F);
    // The pair counts, both its nines marked; the waiting nine counts nowhere.
    EXPECT_TRUE(g[3].counted);
    EXPECT_TRUE(g[4].counted);
    EXPECT_FALSE(g[5].counted);
    EXPECT_FALSE(g[0].counted);
    expectPassIsThePlainWay(league, 1);

    // The reports say so, and mark no nine as the lowest net.
    const PlayerFigures f = workOutPlayer(league, 1);
    EXPECT_TRUE(f.games[5].waitingNine);
    EXPECT_FALSE(f.games[4].waitingNine);
    for (std::size_t k = 3; k < 6; ++k) EXPECT_FALSE(f.games[k].lowMark) << k;
    EXPECT_TRUE(f.games[0].lowMark);
}

TEST(WhsNines, ANineOlderThanTheTwentiethDifferentialIsDiscarded) {
    for (const int between : {19, 20}) {
        SCOPED_TRACE(between);
        std::vector<Played> games{nine(45)};
        for (int i = 0; i < between; ++i) games.push_back(eighteen(90));
        games.push_back(nine(43));
        LeagueData league = whsLeagueOf(games);
        PlayerHandicaps pass;
        playerHandicaps(league, 1, pass);
        const bool paired = between < 20;
        EXPECT_EQ(pass.games.front().nine, paired ? NineState::paired : NineState::discarded);
        EXPECT_EQ(pass.games.back().nine, paired ? NineState::paired : NineState::waiting);
        expectPassIsThePlainWay(league, 1);
    }
}

// A league switched from the classic rule keeps its nines nines: entered
// hole by hole anywhere, or as totals in a nine-hole league.
TEST(WhsNines, StoredNinesStayNinesUnderTheNewRule) {
    const struct {
        const char* what;
        bool nineHoleLeague;
        bool holes;
    } cases[] = {{"nines with their holes", false, true},
                 {"nines with their holes in a nine-hole league", true, true},
                 {"totals in a nine-hole league", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Played> games;
        for (int i = 0; i < 6; ++i) games.push_back(c.holes ? nine(45) : Played{45, 36.0F, 113.0F, {}});
        LeagueData league = whsLeagueOf(games, c.nineHoleLeague);
        PlayerHandicaps pass;
        playerHandicaps(league, 1, pass);
        // Three pairs of 18.0, not six 18-hole scores of 9.0: 18.0 - 2.0.
        EXPECT_EQ(pass.current.index, 16.0F);
        for (const GameHandicap& g : pass.games) EXPECT_EQ(g.nine, NineState::paired);
        expectPassIsThePlainWay(league, 1);
        // Only a nine-hole league's nines are its low scores.
        EXPECT_EQ(lowestNetGame(league, pass).has_value(), c.nineHoleLeague);
    }
}

// Without an index a nine's holes are held at par + 5, with one at net
// double bogey off the 9-hole course handicap.
TEST(WhsNines, ANinesHolesAreHeldByItsOwnCourseHandicap) {
    const std::vector<int> disaster{13, 4, 4, 4, 4, 4, 4, 4, 4};
    LeagueData league = whsLeagueOf(
        {{45, 36.0F, 113.0F, disaster}, eighteen(90), eighteen(90), eighteen(90), {45, 36.0F, 113.0F, disaster}});
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    // par + 5 holds the 13 to 9.
    EXPECT_EQ(pass.games[0].adjusted, 41);
    // Index 16.0, a nine played off 8.0: a stroke on each of stroke indexes
    // 1 to 8, so the first hole counts 4 + 2 + 1 = 7.
    EXPECT_EQ(pass.games[4].course, 8);
    EXPECT_EQ(pass.games[4].adjusted, 39);
    expectPassIsThePlainWay(league, 1);
}

// The course handicap is taken against the par of the tee played (its card),
// the league's par for a game without one.
TEST(WhsCourseHandicap, IsTakenAgainstTheParOfTheTeePlayed) {
    std::vector<int> par70(18, 4);
    par70[2] = par70[11] = 3;
    const std::vector<int> scores(18, 5);
    // 18.0 - 2.0 = 16.0 after three 90s.
    LeagueData league = whsLeagueOf(
        {eighteen(90), eighteen(90), eighteen(90), {90, 70.0F, 113.0F, scores, par70}, {90, 70.0F, 113.0F, {}}});
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    ASSERT_EQ(pass.games.size(), 5U);
    EXPECT_EQ(pass.games[3].course, 16);  // 16.0 + (70.0 - 70)
    // 90 at 70.0 is 20.0, a fourth score: 18.0 - 1.0 = 17.0, and without a
    // card the league's par: 17.0 + (70.0 - 72) = 15.
    EXPECT_EQ(pass.games[4].index, 17.0F);
    EXPECT_EQ(pass.games[4].course, 15);
    expectPassIsThePlainWay(league, 1);
}

// `check` names each game whose figures are only a nine's but that has no
// card: it counts as an 18-hole score outside a nine-hole league.
TEST(NinesAsTotals, AreFoundByTheLibrarysNineRatings) {
    const CourseLibrary library = test::sampleLibrary();
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Ann",
              {game(40, 33.1F, 112.0F, "06-01-2026"),    // the 9-hole Red tee
               game(41, 35.4F, 126.0F, "06-02-2026"),    // White's front nine
               game(88, 71.2F, 128.0F, "06-03-2026"),    // White, 18 holes
               game(42, 33.1F, 113.0F, "06-04-2026"),    // no tee's
               game(39, 35.8F, 130.0F, "06-05-2026")});  // White's back nine, with its card
    GameHoles card;
    card.part = TeePart::back;
    card.par.assign(9, 4);
    card.strokeIndex = {2, 4, 6, 8, 10, 12, 14, 16, 18};
    card.scores = {5, 4, 4, 4, 5, 4, 4, 5, 4};
    league.player(1).setCard(4, card);
    ASSERT_NE(holesOfGame(league, 1, 5), nullptr);

    const std::vector<std::string> found = ninesEnteredAsTotals(league, library);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(
        found[0],
        "Game 1 of Ann (06-01-2026, 40) has a nine's rating and slope but was entered as a total: it counts as an "
        "18-hole score. Delete it and enter it again hole by hole, or make the league a nine-hole league.");
    EXPECT_EQ(found[1].rfind("Game 2 of Ann (06-02-2026, 41)", 0), 0U);
    league.nineHoleLeague = true;
    EXPECT_TRUE(ninesEnteredAsTotals(league, library).empty());
}

}  // namespace
}  // namespace scorvale
