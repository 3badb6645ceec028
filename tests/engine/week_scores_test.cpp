// A league night on one sheet: the rows, saving them through the score
// entry, refused rows and saving again.
#include <gtest/gtest.h>

#include "entry/score_entry.h"
#include "entry/week_scores.h"
#include "league_fixture.h"

using namespace scorvale;
using namespace scorvale::test;

namespace {

LeagueData threePlayers() {
    LeagueData league = makeLeague(6, 20, 113.0F, 0.8F);  // today is Mar 05, 2026
    addPlayer(league, 2, "Ann", fiveGames());
    addPlayer(league, 5, "Cy");
    addPlayer(league, 4, "Bob");
    return league;
}

}  // namespace

TEST(WeekSheet, StartsWithTodayTheDefaultsAndEveryPlayerByNumber) {
    LeagueData league = threePlayers();
    league.defaultRating = 71.5F;
    league.lastGameDate = "Feb 01, 2026";  // the sheet starts at today all the same
    const WeekSheet sheet = startWeekSheet(league);
    EXPECT_EQ(sheet.date, "Mar 05, 2026");
    EXPECT_EQ(sheet.rating, "71.5");
    EXPECT_EQ(sheet.slope, "113");
    ASSERT_EQ(sheet.rows.size(), 3U);
    EXPECT_EQ(sheet.rows[0].player, 2);
    EXPECT_EQ(sheet.rows[0].name, "Ann");
    EXPECT_EQ(sheet.rows[0].handicap, "12");  // index 12.4 at slope 113
    EXPECT_EQ(sheet.rows[1].name, "Bob");
    EXPECT_EQ(sheet.rows[1].handicap, "0");
    EXPECT_EQ(sheet.rows[2].player, 5);
    for (const auto& row : sheet.rows) {
        EXPECT_EQ(row.score, "");
        EXPECT_EQ(row.state, WeekRow::State::open);
    }
}

TEST(WeekSheet, SavesFilledRowsAsTheScoreFormDoes) {
    LeagueData sheetLeague = threePlayers();
    LeagueData formLeague = threePlayers();
    WeekSheet sheet = startWeekSheet(sheetLeague);
    sheet.slope = "118.5";
    sheet.rows[0].score = "88";  // Ann
    sheet.rows[2].score = "79";  // Cy; Bob's row stays empty

    const WeekSaved saved = saveWeekSheet(sheetLeague, sheet);
    EXPECT_EQ(saved.entered, 2);
    EXPECT_EQ(saved.refused, 0);

    // The same games typed into the score form one after the other.
    for (const auto& [player, score] : {std::pair{2, "88"}, std::pair{5, "79"}}) {
        const ScoreFields f{score, "72", "118.5", "Mar 05, 2026"};
        ASSERT_FALSE(checkScoreFields(f, formLeague.regional));
        storeGame(formLeague, player, readScoreFields(f));
    }
    for (int p : {2, 4, 5}) {
        SCOPED_TRACE(p);
        ASSERT_EQ(sheetLeague.player(p).games.size(), formLeague.player(p).games.size());
        for (std::size_t g = 0; g < formLeague.player(p).games.size(); ++g) {
            EXPECT_EQ(sheetLeague.player(p).games[g].score, formLeague.player(p).games[g].score);
            EXPECT_EQ(sheetLeague.player(p).games[g].slope, formLeague.player(p).games[g].slope);
            EXPECT_EQ(sheetLeague.player(p).games[g].date, formLeague.player(p).games[g].date);
        }
    }
    EXPECT_EQ(sheetLeague.seasonLowGross, formLeague.seasonLowGross);
    EXPECT_EQ(sheetLeague.seasonLowGrossPlayer, 5);
    EXPECT_EQ(sheetLeague.todayLowNet, formLeague.todayLowNet);
    EXPECT_EQ(sheetLeague.todayLowNetPlayer, formLeague.todayLowNetPlayer);
    EXPECT_EQ(sheetLeague.lastGameDate, "Mar 05, 2026");

    // Ann: 12.4 x 118.5 / 113 = 13 for this game, net 88 - 0.8 x 13 = 78.
    EXPECT_EQ(sheet.rows[0].state, WeekRow::State::entered);
    EXPECT_EQ(sheet.rows[0].courseHandicap, "13");
    EXPECT_EQ(sheet.rows[0].net, "78");
    EXPECT_EQ(sheet.rows[0].index, "12.4");
    EXPECT_EQ(sheet.rows[1].state, WeekRow::State::open);
    EXPECT_EQ(sheet.rows[2].net, "79");
}

TEST(WeekSheet, RefusedRowsKeepTheirTextAndNothingIsEnteredTwice) {
    LeagueData league = threePlayers();
    WeekSheet sheet = startWeekSheet(league);
    sheet.rows[0].score = "90";
    sheet.rows[1].score = "abc";
    sheet.rows[2].score = "0";
    WeekSaved saved = saveWeekSheet(league, sheet);
    EXPECT_EQ(saved.entered, 1);
    EXPECT_EQ(saved.refused, 2);
    EXPECT_EQ(sheet.rows[1].state, WeekRow::State::refused);
    EXPECT_EQ(sheet.rows[1].score, "abc");
    EXPECT_EQ(sheet.rows[1].reason, "Invalid score value.");
    EXPECT_EQ(sheet.rows[2].reason, "Invalid score value.");
    EXPECT_EQ(league.gameCount(4), 0);

    // Mended and saved again: only the mended row goes in.
    sheet.rows[1].score = "95";
    sheet.rows[2].score = "";
    saved = saveWeekSheet(league, sheet);
    EXPECT_EQ(saved.entered, 1);
    EXPECT_EQ(saved.refused, 0);
    EXPECT_EQ(league.gameCount(2), 6);
    EXPECT_EQ(league.gameCount(4), 1);
    EXPECT_EQ(league.gameCount(5), 0);
    EXPECT_EQ(sheet.rows[1].state, WeekRow::State::entered);
    EXPECT_EQ(sheet.rows[1].reason, "");

    saved = saveWeekSheet(league, sheet);
    EXPECT_EQ(saved.entered, 0);
    EXPECT_EQ(league.gameCount(2), 6);
    EXPECT_EQ(league.gameCount(4), 1);
}

TEST(WeekSheet, SharedFieldsAreCheckedForEveryRow) {
    struct Case {
        const char* date;
        const char* rating;
        const char* slope;
        const char* reason;
    };
    const Case cases[] = {
        {"Mar 32, 2026", "72", "113", "Invalid date."},
        {"", "72", "113", "You must fill in all fields."},
        {"Mar 05, 2026", "", "113", "You must fill in all fields."},
        {"Mar 05, 2026", "72", "0", "Invalid course slope."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        LeagueData league = threePlayers();
        WeekSheet sheet = startWeekSheet(league);
        sheet.date = c.date;
        sheet.rating = c.rating;
        sheet.slope = c.slope;
        sheet.rows[0].score = "88";
        sheet.rows[1].score = "90";
        const WeekSaved saved = saveWeekSheet(league, sheet);
        EXPECT_EQ(saved.refused, 2);
        EXPECT_EQ(sheet.rows[0].reason, c.reason);
        EXPECT_EQ(sheet.rows[1].reason, c.reason);
        EXPECT_EQ(league.gameCount(2), 5);
        EXPECT_EQ(league.seasonLowGross, noScore);
    }
}

TEST(WeekSheet, YesterdaysNightLeavesTodaysRecords) {
    LeagueData league = threePlayers();
    WeekSheet sheet = startWeekSheet(league);
    sheet.date = "Mar 04, 2026";
    sheet.rows[1].score = "80";
    saveWeekSheet(league, sheet);
    EXPECT_EQ(league.seasonLowGross, 80);
    EXPECT_EQ(league.seasonLowGrossPlayer, 4);
    EXPECT_EQ(league.todayLowGross, noScore);
}
