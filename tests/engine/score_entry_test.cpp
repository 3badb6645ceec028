// The score form's checks, storing a game with its records and result lines,
// the player's menu lines and the date list.
#include <gtest/gtest.h>

#include "entry/score_entry.h"
#include "league_fixture.h"

using namespace scorvale;
using namespace scorvale::test;

namespace {

ScoreFields fields(std::string score, std::string rating = "72", std::string slope = "113",
                   std::string date = "Mar 05, 2026") {
    return {std::move(score), std::move(rating), std::move(slope), std::move(date)};
}

TypedGame typed(Int16 score, float rating, float slope, std::string date = "Mar 05, 2026") {
    return {score, rating, slope, std::move(date)};
}

}  // namespace

TEST(ScoreFieldChecks, FirstFailureInOrder) {
    struct Case {
        ScoreFields f;
        const char* message;  // nullptr: accepted
        int field;
    };
    const Case cases[] = {
        {fields(""), "You must fill in all fields.", 1},
        {fields("88", ""), "You must fill in all fields.", 2},
        {fields("88", "72", ""), "You must fill in all fields.", 3},
        {fields("88", "72", "113", ""), "You must fill in all fields.", 4},
        {fields("", "", "", "not a date"), "You must fill in all fields.", 1},
        {fields("0"), "Invalid score value.", 1},
        {fields("-3"), "Invalid score value.", 1},
        {fields("abc"), "Invalid score value.", 1},
        {fields("0.4"), "Invalid score value.", 1},
        {fields("32768"), "Invalid score value.", 1},
        {fields("1e9"), "Invalid score value.", 1},
        {fields("abc", "72", "113", "nonsense"), "Invalid score value.", 1},
        {fields("88", "72", "113", "nonsense"), "Invalid date.", 4},
        {fields("88", "72", "113", "Feb 30, 2026"), "Invalid date.", 4},
        {fields("88", "1e39", "113"), "Invalid course rating.", 2},
        {fields("88", "72", "0"), "Invalid course slope.", 3},
        {fields("88", "72", "-113"), "Invalid course slope.", 3},
        {fields("88", "72", "abc"), "Invalid course slope.", 3},
        {fields("88", "72", "1e39"), "Invalid course slope.", 3},
        {fields("88", "abc", "113"), nullptr, 0},  // a rating need only be typed
        {fields("32767"), nullptr, 0},
        {fields("72.5", "71.3", "125", "3/4/2026"), nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f.score + "|" + c.f.rating + "|" + c.f.slope + "|" + c.f.date);
        const auto problem = checkScoreFields(c.f, Regional{});
        if (c.message == nullptr) {
            EXPECT_FALSE(problem.has_value());
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->message, c.message);
            EXPECT_EQ(problem->field, c.field);
        }
    }
}

TEST(ScoreFieldChecks, ScoreRoundsHalvesToEvenAndDateStaysAsTyped) {
    EXPECT_EQ(readScoreFields(fields("72.5")).score, 72);
    EXPECT_EQ(readScoreFields(fields("73.5")).score, 74);
    const TypedGame g = readScoreFields(fields(" 88 strokes", "71.3x", "125", "march 5 2026"));
    EXPECT_EQ(g.score, 88);
    EXPECT_FLOAT_EQ(g.rating, 71.3F);
    EXPECT_FLOAT_EQ(g.slope, 125.0F);
    EXPECT_EQ(g.date, "march 5 2026");
}

TEST(StoreGame, ResultLinesWithTheirBlanks) {
    for (const char sep : {'.', ','}) {
        SCOPED_TRACE(sep);
        LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
        league.regional.decimalSeparator = sep;
        addPlayer(league, 2, "Ann", fiveGames());
        // The game's own slope gives 12.4 x 118.5 / 113 = 13.0 for this game.
        const StoredGame s = storeGame(league, 2, typed(88, 72.0F, 118.5F));
        EXPECT_EQ(s.slot, 6);
        EXPECT_EQ(s.courseHandicap, 13);
        EXPECT_EQ(s.net, 78);  // 88 - 0.8 x 13 = 77.6, rounded
        EXPECT_EQ(s.lines[0], "Player's handicap for this game is  13");
        EXPECT_EQ(s.lines[1], "Player's net score is 78");
        EXPECT_EQ(s.lines[2], std::string("Player's slope index is 12") + sep + "4.");
        EXPECT_EQ(s.lines[3], "Handicap for next game will be 12 on the default course.");
        EXPECT_EQ(league.player(2).games.size(), 6U);
        EXPECT_EQ(league.gameScore(2, 6), 88);
        EXPECT_FLOAT_EQ(league.gameSlope(2, 6), 118.5F);
    }
}

TEST(StoreGame, FifthGameHasNoHandicapYetAndShowsTheFirstIndex) {
    LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
    auto four = fiveGames();
    four.pop_back();
    addPlayer(league, 1, "Bob", four);
    const StoredGame s = storeGame(league, 1, typed(85, 72.0F, 113.0F));
    EXPECT_EQ(s.slot, 5);
    EXPECT_EQ(s.lines[0], "Player's handicap for this game is  0");
    EXPECT_EQ(s.lines[1], "Player's net score is 85");
    EXPECT_EQ(s.lines[2], "Player's slope index is 12.4.");
    EXPECT_EQ(s.lines[3], "Handicap for next game will be 12 on the default course.");
}

TEST(StoreGame, FullSlotsDropTheOldestAndTheNextGameUsesTheDefaultSlope) {
    LeagueData league = makeLeague(5, 6, 130.0F, 1.0F);
    auto games = fiveGames();
    games.front().score = 120;  // the oldest game, soon gone
    games.front().date = "Jan 01, 2026";
    games.push_back(game(85, 72.0F, 113.0F, "Mar 02, 2026"));
    addPlayer(league, 3, "Cy", games);
    const StoredGame s = storeGame(league, 3, typed(90, 72.0F, 113.0F, "Mar 05, 2026"));
    const auto& stored = league.player(3).games;
    ASSERT_EQ(stored.size(), 6U);
    EXPECT_EQ(s.slot, 6);
    EXPECT_EQ(stored.front().score, 85);
    EXPECT_EQ(stored.front().date, "Mar 01, 2026");
    EXPECT_EQ(stored.back().score, 90);
    EXPECT_EQ(stored.back().date, "Mar 05, 2026");
    // 12.4 at the default slope 130: 14.27 gives 14.
    EXPECT_EQ(s.nextHandicap, 14);
    EXPECT_EQ(s.lines[3], "Handicap for next game will be 14 on the default course.");
    EXPECT_EQ(league.currentGame, 7);
}

TEST(StoreGame, RecordsMoveOnlyToStrictlyLowerScoresAndTodayOnlyForToday) {
    LeagueData league = makeLeague();  // today is Mar 05, 2026
    addPlayer(league, 1, "Ann");
    addPlayer(league, 2, "Bob");

    storeGame(league, 1, typed(80, 72.0F, 113.0F, "Mar 04, 2026"));  // yesterday
    EXPECT_EQ(league.seasonLowGross, 80);
    EXPECT_EQ(league.seasonLowGrossPlayer, 1);
    EXPECT_EQ(league.seasonLowNet, 80);
    EXPECT_EQ(league.todayLowGross, noScore);
    EXPECT_EQ(league.todayLowNet, noScore);

    storeGame(league, 2, typed(80, 72.0F, 113.0F, "03-05-2026"));  // today, equal to the season low
    EXPECT_EQ(league.seasonLowGrossPlayer, 1);
    EXPECT_EQ(league.seasonLowNetPlayer, 1);
    EXPECT_EQ(league.todayLowGross, 80);
    EXPECT_EQ(league.todayLowGrossPlayer, 2);
    EXPECT_EQ(league.todayLowNetPlayer, 2);
    EXPECT_EQ(league.lastGameDate, "03-05-2026");

    storeGame(league, 1, typed(79, 72.0F, 113.0F, "Mar 05, 2026"));
    EXPECT_EQ(league.seasonLowGross, 79);
    EXPECT_EQ(league.seasonLowGrossPlayer, 1);
    EXPECT_EQ(league.todayLowGross, 79);
    EXPECT_EQ(league.todayLowGrossPlayer, 1);
}

TEST(PlayerMenuLines, SignedNumbersAndEmptyPairs) {
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Ann");
    addPlayer(league, 4, "Dee");
    for (const auto& line : playerMenuLines(league)) EXPECT_EQ(line, "");

    league.seasonLowGross = 72;
    league.seasonLowGrossPlayer = 1;
    league.seasonLowNet = -2;
    league.seasonLowNetPlayer = 4;
    auto lines = playerMenuLines(league);
    EXPECT_EQ(lines[0], "Lowest gross score this season= 72, earned by Ann");
    EXPECT_EQ(lines[1], "Lowest net score this season=-2, earned by Dee");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");

    league.todayLowGross = 75;
    league.todayLowGrossPlayer = 4;
    league.todayLowNet = 70;
    league.todayLowNetPlayer = 1;
    lines = playerMenuLines(league);
    EXPECT_EQ(lines[2], "Lowest gross score today= 75, earned by Dee");
    EXPECT_EQ(lines[3], "Lowest net score today= 70, earned by Ann");
}

TEST(ScoreFormDates, TodayAndSevenDaysBackAcrossTheYear) {
    LeagueData league = makeLeague();
    league.today = "01-03-2026";
    const auto dates = scoreFormDates(league);
    const std::vector<std::string> expected = {"Jan 03, 2026", "Jan 02, 2026", "Jan 01, 2026", "Dec 31, 2025",
                                               "Dec 30, 2025", "Dec 29, 2025", "Dec 28, 2025", "Dec 27, 2025"};
    EXPECT_EQ(dates, expected);

    league.regional.shortMonthNames = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                       "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    EXPECT_EQ(scoreFormDates(league)[3], "déc. 31, 2025");

    startLastGameDate(league);
    EXPECT_EQ(league.lastGameDate, "janv. 03, 2026");
    league.lastGameDate = "Dec 30, 2025";
    startLastGameDate(league);
    EXPECT_EQ(league.lastGameDate, "Dec 30, 2025");
}
