// CSV in and out: the RFC 4180 writer and reader, the league's games and
// handicaps as CSV, the import through the score form's entry, and the
// handicap history behind the chart.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "entry/score_entry.h"
#include "exchange/csv.h"
#include "exchange/league_csv.h"
#include "league/numbers.h"
#include "league_fixture.h"
#include "reports/handicap_history.h"
#include "reports/report_run.h"

using namespace scorvale;
using scorvale::test::addPlayer;
using scorvale::test::game;
using scorvale::test::makeLeague;

namespace {

std::string written(const std::vector<std::string>& fields) {
    std::ostringstream out;
    writeCsvRecord(out, fields);
    return out.str();
}

TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
    const struct {
        std::string field, expected;
    } cases[] = {
        {"Ann", "Ann"},
        {"", ""},
        {"Baker, Ann", "\"Baker, Ann\""},
        {"Ann \"Ace\" Baker", "\"Ann \"\"Ace\"\" Baker\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},
        {" 71.5 ", " 71.5 "},
    };
    for (const auto& c : cases) EXPECT_EQ(csvField(c.field), c.expected) << c.field;
    EXPECT_EQ(written({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

TEST(Csv, WhatIsWrittenReadsBack) {
    const std::vector<std::vector<std::string>> records = {
        {"player", "name", "date"},
        {"1", "Baker, Ann", "Mar 05, 2026"},
        {"2", "Ann \"Ace\" \"", "line\r\nbreak"},
        {"3", "", ""},
        {",", "\"", "J\xC3\xBCrgen"},
    };
    std::ostringstream out;
    for (const auto& r : records) writeCsvRecord(out, r);
    const CsvRead read = readCsv(out.str());
    ASSERT_TRUE(read) << read.failure().reason;
    ASSERT_EQ(read.value().size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(read.value()[i].fields, records[i]) << i;
    // The record after the quoted line break starts two lines further on.
    EXPECT_EQ(read.value()[3].line, 5);
}

TEST(Csv, ReaderTakesWhatSpreadsheetsWrite) {
    // Byte order mark, LF line ends, blank lines, no line end at the close.
    const CsvRead read = readCsv("\xEF\xBB\xBFplayer,date\n\n1,\"Mar 05, 2026\"\r\n2,x");
    ASSERT_TRUE(read);
    ASSERT_EQ(read.value().size(), 3U);
    EXPECT_EQ(read.value()[0].fields, (std::vector<std::string>{"player", "date"}));
    EXPECT_EQ(read.value()[1].line, 3);
    EXPECT_EQ(read.value()[1].fields, (std::vector<std::string>{"1", "Mar 05, 2026"}));
    EXPECT_EQ(read.value()[2].fields, (std::vector<std::string>{"2", "x"}));
    EXPECT_EQ(read.value()[2].line, 4);
}

TEST(Csv, BrokenQuotingMakesTheTextUnreadable) {
    const CsvRead open = readCsv("a,b\n\"open,c\n");
    ASSERT_FALSE(open);
    EXPECT_EQ(open.failure().reason, "line 2: a quote is opened and never closed");
    const CsvRead after = readCsv("a,\"b\"x\n");
    ASSERT_FALSE(after);
    EXPECT_EQ(after.failure().reason, "line 1: text after a closing quote");
}

TEST(Csv, EveryKindOfLineEndEndsARecord) {
    const struct {
        const char* label;
        std::string text;
        std::vector<std::vector<std::string>> fields;
        std::vector<int> lines;
    } cases[] = {
        {"CR alone", "1,a\r2,b\r", {{"1", "a"}, {"2", "b"}}, {1, 2}},
        {"CR alone, no end at the close", "1,a\r2,b", {{"1", "a"}, {"2", "b"}}, {1, 2}},
        {"mixed, empty lines passed over", "1,a\r\r\n2,b\n\r3,c", {{"1", "a"}, {"2", "b"}, {"3", "c"}}, {1, 3, 5}},
        {"a quoted CR is kept and counted", "\"x\ry\",z\rw", {{"x\ry", "z"}, {"w"}}, {1, 3}},
        {"a quoted CR LF counts once", "\"x\r\ny\",z\r\nw", {{"x\r\ny", "z"}, {"w"}}, {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CsvRead read = readCsv(c.text);
        ASSERT_TRUE(read) << read.failure().reason;
        ASSERT_EQ(read.value().size(), c.fields.size());
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(read.value()[i].fields, c.fields[i]);
            EXPECT_EQ(read.value()[i].line, c.lines[i]);
        }
    }
}

TEST(Csv, TextThatASpreadsheetWouldRunIsWrittenAsText) {
    const struct {
        std::string text, cell;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"-x", "'-x"},
        {"\tTab", "'\tTab"},
        {"\rCR", "'\rCR"},
        {"Ann = Bob", "Ann = Bob"},
        {"'quoted", "'quoted"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvText(c.text), c.cell) << c.text;
        EXPECT_EQ(fromCsvText(c.cell), c.text) << c.text;
    }
}

// Two players with games; regional settings that write a decimal comma.
LeagueData exportLeague() {
    LeagueData league = makeLeague(5, 20, 125.0F, 0.8F);
    league.regional.decimalSeparator = ',';
    std::vector<Game> games;
    const int scores[] = {90, 95, 88, 92, 85, 99, 87};
    for (int i = 0; i < 7; ++i) {
        games.push_back(game(static_cast<Int16>(scores[i]), 71.5F, 125.0F, "Mar 0" + std::to_string(i + 1) + ", 2026"));
    }
    games[6].date = "not a date";
    addPlayer(league, 1, "Baker, Ann", games);
    addPlayer(league, 3, "J\xC3\xBCrgen \"Jay\"", {game(80, 70.2F, 113.0F, "2026-04-01")}, 18.4F);
    return league;
}

TEST(CsvExport, GamesCarryTheReportsFiguresWithPointsAndIsoDates) {
    LeagueData league = exportLeague();
    std::ostringstream out;
    exportGamesCsv(league, out);
    const CsvRead read = readCsv(out.str());
    ASSERT_TRUE(read);
    ASSERT_EQ(read.value().size(), 1U + 7U + 1U);
    EXPECT_EQ(read.value()[0].fields,
              (std::vector<std::string>{"player", "name", "slot", "date", "iso_date", "gross", "rating", "slope",
                                        "index", "handicap", "net", "counted", "lowest_net"}));

    const PlayerFigures ann = workOutPlayer(league, 1);
    for (int g = 0; g < 7; ++g) {
        const auto& f = read.value()[1 + g].fields;
        const GameFigures& x = ann.games[g];
        ASSERT_EQ(f.size(), 13U);
        EXPECT_EQ(f[0], "1");
        EXPECT_EQ(f[1], "Baker, Ann");
        EXPECT_EQ(f[2], std::to_string(g + 1));
        EXPECT_EQ(f[3], x.date);
        EXPECT_EQ(f[5], std::to_string(x.gross));
        EXPECT_EQ(f[6], "71.5");
        EXPECT_EQ(f[8], csvNumber(x.index));
        EXPECT_EQ(f[9], std::to_string(x.courseHandicap));
        EXPECT_EQ(f[10], std::to_string(x.net));
        EXPECT_EQ(f[11], x.counted ? "1" : "0");
        EXPECT_EQ(f[12], x.lowMark ? "1" : "0");
    }
    EXPECT_EQ(read.value()[1].fields[4], "2026-03-01");
    EXPECT_EQ(read.value()[7].fields[4], "");  // "not a date" has no ISO form
    const auto& jay = read.value()[8].fields;
    EXPECT_EQ(jay[1], "J\xC3\xBCrgen \"Jay\"");
    EXPECT_EQ(jay[3], "2026-04-01");
    EXPECT_EQ(jay[4], "2026-04-01");
    EXPECT_EQ(jay[6], "70.2");
    // Somewhere a game has a real index, and it is written with a point.
    bool someIndex = false;
    for (int g = 1; g <= 7; ++g) someIndex = someIndex || read.value()[g].fields[8].find('.') != std::string::npos;
    EXPECT_TRUE(someIndex);
}

TEST(CsvExport, HandicapsListEveryPlayerInUse) {
    LeagueData league = exportLeague();
    std::ostringstream out;
    exportHandicapsCsv(league, out);
    const CsvRead read = readCsv(out.str());
    ASSERT_TRUE(read);
    ASSERT_EQ(read.value().size(), 3U);
    const PlayerFigures ann = workOutPlayer(league, 1);
    EXPECT_EQ(read.value()[1].fields, (std::vector<std::string>{"1", "Baker, Ann", "7", csvNumber(ann.currentIndex),
                                                                std::to_string(ann.currentHandicap), "0"}));
    EXPECT_EQ(read.value()[2].fields[0], "3");
    EXPECT_EQ(read.value()[2].fields[5], "18.4");
    EXPECT_EQ(csvNumber(0.4F), "0.4");
    EXPECT_EQ(csvNumber(-2.0F), "-2");
}

TEST(CsvExport, FormulaCellsAreTextAndNumbersStayNumbers) {
    LeagueData league = makeLeague(6, 20, 113.0F, 1.0F);
    const std::vector<std::string> names = {"=HYPERLINK(\"http://x\",\"y\")", "+cmd|' /C calc'!A0", "@SUM(1+1)", "-x"};
    // Scores far below the rating: the index is a negative number.
    std::vector<Game> played = {game(60, 72.0F, 113.0F, "=1+1")};
    for (int d = 2; d <= 8; ++d) played.push_back(game(60, 72.0F, 113.0F, "Mar 0" + std::to_string(d) + ", 2026"));
    for (std::size_t i = 0; i < names.size(); ++i) addPlayer(league, static_cast<int>(i + 1), names[i], played, -2.0F);
    std::ostringstream games;
    exportGamesCsv(league, games);
    const CsvRead g = readCsv(games.str());
    ASSERT_TRUE(g);
    ASSERT_EQ(g.value().size(), 1U + played.size() * names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& first = g.value()[1 + played.size() * i].fields;
        EXPECT_EQ(first[1], "'" + names[i]);
        EXPECT_EQ(first[3], "'=1+1");
        const auto& last = g.value()[played.size() * (i + 1)].fields;
        EXPECT_EQ(last[3], "Mar 08, 2026");
        ASSERT_FALSE(last[8].empty());
        EXPECT_EQ(last[8].front(), '-') << last[8];  // the index, a plain negative number
    }
    std::ostringstream handicaps;
    exportHandicapsCsv(league, handicaps);
    const CsvRead h = readCsv(handicaps.str());
    ASSERT_TRUE(h);
    ASSERT_EQ(h.value().size(), 1U + names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(h.value()[1 + i].fields[1], "'" + names[i]);
        EXPECT_EQ(h.value()[1 + i].fields[5], "-2");
    }

    // The names as exported name their players on import.
    std::string file;
    for (std::size_t i = 0; i < names.size(); ++i) file += csvField(csvText(names[i])) + ",03-05-2026,80\r\n";
    const ImportPlan plan = planImport(league, file);
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    ASSERT_EQ(plan.rows.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(plan.rows[i].player, static_cast<int>(i + 1));
}

// ---------------------------------------------------------------- import

LeagueData importLeague() {
    LeagueData league = makeLeague(6, 3, 113.0F, 1.0F);
    league.today = "03-05-2026";
    addPlayer(league, 1, "Ann Baker",
              {game(90, 72.0F, 113.0F, "Mar 01, 2026"), game(91, 72.0F, 113.0F, "Mar 02, 2026")});
    addPlayer(league, 2, "Bob Carter");
    addPlayer(league, 4, "Dan Evans", {game(85), game(86), game(87)});
    return league;
}

TEST(CsvImport, EntersEveryRowAsTheScoreFormWould) {
    LeagueData imported = importLeague();
    // The date holds a comma, so a spreadsheet quotes it.
    const std::string good =
        "player,date,gross,rating,slope\r\n"
        "ann baker,\"Mar 05, 2026\",88,,\r\n"
        "2,2026-03-04,101\r\n"
        "DAN EVANS,03/05/2026,79,70.4,130\r\n"
        "1,\"Mar 05, 2026\",72\r\n";
    const ImportPlan plan = planImport(imported, good);
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    ASSERT_EQ(plan.rows.size(), 4U);
    EXPECT_EQ(plan.rows[0].line, 2);
    EXPECT_EQ(plan.rows[0].player, 1);
    EXPECT_EQ(plan.rows[2].player, 4);
    const std::vector<StoredGame> stored = enterImport(imported, plan);

    // The same games typed into the score form one after the other.
    LeagueData typed = importLeague();
    const std::vector<std::pair<int, ScoreFields>> form = {
        {1, {"88", signedText(typed.defaultRating), signedText(typed.defaultSlope), "Mar 05, 2026"}},
        {2, {"101", signedText(typed.defaultRating), signedText(typed.defaultSlope), "2026-03-04"}},
        {4, {"79", "70.4", "130", "03/05/2026"}},
        {1, {"72", signedText(typed.defaultRating), signedText(typed.defaultSlope), "Mar 05, 2026"}},
    };
    for (std::size_t i = 0; i < form.size(); ++i) {
        ASSERT_FALSE(checkScoreFields(form[i].second, typed.regional));
        const StoredGame s = storeGame(typed, form[i].first, readScoreFields(form[i].second));
        EXPECT_EQ(stored[i].slot, s.slot);
        EXPECT_EQ(stored[i].lines, s.lines);
    }
    for (int p = 1; p <= 4; ++p) {
        ASSERT_EQ(imported.player(p).games.size(), typed.player(p).games.size()) << p;
        for (std::size_t g = 0; g < typed.player(p).games.size(); ++g) {
            EXPECT_EQ(imported.player(p).games[g].score, typed.player(p).games[g].score);
            EXPECT_EQ(imported.player(p).games[g].date, typed.player(p).games[g].date);
            EXPECT_EQ(imported.player(p).games[g].rating, typed.player(p).games[g].rating);
            EXPECT_EQ(imported.player(p).games[g].slope, typed.player(p).games[g].slope);
        }
    }
    // Ann's third slot filled, then her oldest game dropped for the fourth;
    // Dan's full set lost its oldest.
    EXPECT_EQ(imported.player(1).games.front().date, "Mar 02, 2026");
    EXPECT_EQ(imported.player(1).games.back().score, 72);
    EXPECT_EQ(imported.player(4).games.front().score, 86);
    // Records: the same as typing, today's only from today's games.
    EXPECT_EQ(imported.seasonLowGross, 72);
    EXPECT_EQ(imported.seasonLowGrossPlayer, 1);
    EXPECT_EQ(imported.seasonLowNet, typed.seasonLowNet);
    EXPECT_EQ(imported.todayLowGross, 72);
    EXPECT_EQ(imported.todayLowNet, typed.todayLowNet);
    EXPECT_EQ(imported.todayLowNetPlayer, typed.todayLowNetPlayer);
    EXPECT_EQ(imported.lastGameDate, "Mar 05, 2026");
}

TEST(CsvImport, AnyBadRowRefusesTheFileAndEveryBadRowIsListed) {
    const LeagueData league = importLeague();
    const std::string file =
        "player,date,gross\n"
        "Ann Baker,2026-03-05,88\n"            // 2 good
        "Zed,2026-03-05,88\n"                  // 3 unknown player
        "3,2026-03-05,88\n"                    // 4 free slot
        "1,Mar 32 2026,88\n"                   // 5 bad date
        "1,2026-03-05,0\n"                     // 6 score not above 0
        "1,2026-03-05,40000\n"                 // 7 beyond 16 bits
        "1,2026-03-05,88,72\n"                 // 8 four columns
        "1,\"Mar 05, 2026\",88,72,0\n"         // 9 slope 0
        "Bob Carter,,88\n"                     // 10 empty date
        "2,2026-03-05,abc\n"                   // 11 not a number
        "Dan Evans,03/05/2026,79,70.4,130\n";  // 12 good
    const ImportPlan plan = planImport(league, file);
    EXPECT_FALSE(plan.ok());
    std::vector<std::string> texts;
    for (const auto& p : plan.problems) texts.push_back(problemText(p));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "line 3: unknown player Zed",
                         "line 4: no player number 3",
                         "line 5: Invalid date.",
                         "line 6: Invalid score value.",
                         "line 7: Invalid score value.",
                         "line 8: 4 columns; a row has 3 (player,date,gross) or 5 (player,date,gross,rating,slope)",
                         "line 9: Invalid course slope.",
                         "line 10: You must fill in all fields.",
                         "line 11: Invalid score value.",
                     }));
    LeagueData entered = importLeague();
    EXPECT_TRUE(enterImport(entered, plan).empty());
    EXPECT_EQ(entered.player(1).games.size(), 2U);
    EXPECT_EQ(entered.player(4).games.front().score, 85);
}

TEST(CsvImport, FileProblemsAreNamed) {
    LeagueData league = importLeague();
    addPlayer(league, 5, "ann baker");
    const struct {
        std::string file, problem;
    } cases[] = {
        {"", "the file holds no scores"},
        {"player,date,gross\r\n", "the file holds no scores"},
        {"1,\"Mar 05, 2026,88\n", "the file is not readable as CSV: line 1: a quote is opened and never closed"},
        {"Ann Baker,2026-03-05,88\n", "line 1: the name Ann Baker belongs to players 1, 5; give the number"},
    };
    for (const auto& c : cases) {
        const ImportPlan plan = planImport(league, c.file);
        ASSERT_EQ(plan.problems.size(), 1U) << c.file;
        EXPECT_EQ(problemText(plan.problems.front()), c.problem);
    }
}

TEST(CsvImport, LinesEndedByCrAloneAreRows) {
    const LeagueData league = importLeague();
    const ImportPlan plan = planImport(league, "player,date,gross\r1,03-05-2026,88\r2,03-04-2026,90\r");
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    ASSERT_EQ(plan.rows.size(), 2U);
    EXPECT_EQ(plan.rows[0].line, 2);
    EXPECT_EQ(plan.rows[0].game.score, 88);
    EXPECT_EQ(plan.rows[0].game.date, "03-05-2026");
    EXPECT_EQ(plan.rows[1].line, 3);
    EXPECT_EQ(plan.rows[1].player, 2);
    EXPECT_EQ(plan.rows[1].game.date, "03-04-2026");
    EXPECT_EQ(plan.rows[1].game.rating, league.defaultRating);
}

// Outside bytes and numbers that the form would read only in part: each such
// row is refused by line and field.
TEST(CsvImport, BadFieldsAreRefusedByLineAndField) {
    const LeagueData league = importLeague();
    const std::string nul(1, '\0');
    const struct {
        std::string row, problem;
    } cases[] = {
        {"1,03-05-2026,8" + nul + "8", "the gross holds a NUL byte"},
        {"Ann" + nul + " Baker,03-05-2026,88", "the player holds a NUL byte"},
        {"1,03-05-2026" + nul + ",88", "the date holds a NUL byte"},
        {"1,03-05-2026,88,72,11" + nul + "3", "the slope holds a NUL byte"},
        {"1,03-05-2026,\"8\n8\"", "the gross holds a line break"},
        {"1,03-05-2026,88,\"7\r1\",113", "the rating holds a line break"},
        {"1,\"03-05-2026\r\n\",88", "the date holds a line break"},
        {"1,03-05-2026,88,\"71,5\",113",
         "the rating 71,5 has a decimal comma; numbers in the file take a point (71.5)"},
        {"1,03-05-2026,88,72,\"113,5\"",
         "the slope 113,5 has a decimal comma; numbers in the file take a point (113.5)"},
        {"1,03-05-2026,\"88,5\"", "the gross 88,5 has a decimal comma; numbers in the file take a point (88.5)"},
        {"1,03-05-2026,88x", "the gross 88x is not a number"},
        {"1,03-05-2026,88,1e30,113", "the rating 1e30 is out of range (1 to 1000)"},
        {"1,03-05-2026,88,inf,113", "the rating inf is not a number"},
        {"1,03-05-2026,88,nan,113", "the rating nan is not a number"},
        {"1,03-05-2026,88,0,113", "the rating 0 is out of range (1 to 1000)"},
        {"1,03-05-2026,88,72,1e30", "the slope 1e30 is out of range (1 to 1000)"},
        {"1,03-05-2026,88,72,inf", "Invalid course slope."},
        {"1,03-05-2026,88,72,nan", "Invalid course slope."},
        {"1,03-05-2026,88,72,0", "Invalid course slope."},
        {"1,03-05-2026,88,72,1000.5", "the slope 1000.5 is out of range (1 to 1000)"},
        {"1,03-05-2026,88,72,113,x" + nul, "field 6 holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // A good row before, so the bad one is on line 2.
        const ImportPlan plan = planImport(league, "2,03-05-2026,90\r\n" + c.row + "\r\n");
        ASSERT_EQ(plan.problems.size(), 1U);
        EXPECT_EQ(problemText(plan.problems.front()), "line 2: " + c.problem);
    }
    // Not even in a heading.
    const ImportPlan heading = planImport(league, "player,da" + nul + "te,gross\r\n1,03-05-2026,88\r\n");
    ASSERT_EQ(heading.problems.size(), 1U);
    EXPECT_EQ(problemText(heading.problems.front()), "line 1: the date holds a NUL byte");
    // A course's figures in full are taken.
    const ImportPlan good = planImport(league, "1,03-05-2026,88,1000,1\r\n1,03-05-2026,88,+71.5,1.13e2\r\n");
    ASSERT_TRUE(good.ok()) << problemText(good.problems.front());
    EXPECT_EQ(good.rows[1].game.rating, 71.5F);
    EXPECT_EQ(good.rows[1].game.slope, 113.0F);
}

// ---------------------------------------------------------------- chart data

TEST(HandicapHistory, IndexAfterEachGameByDate) {
    LeagueData league = makeLeague(3, 20, 113.0F, 1.0F);
    std::vector<Game> games;
    const int scores[] = {90, 95, 88, 92, 85, 99, 87, 84};
    const char* dates[] = {"Mar 01, 2026", "Mar 08, 2026", "Mar 15, 2026", "Feb 20, 2026",
                           "Mar 22, 2026", "junk",         "Mar 29, 2026", "Apr 05, 2026"};
    for (int i = 0; i < 8; ++i) games.push_back(game(static_cast<Int16>(scores[i]), 72.0F, 113.0F, dates[i]));
    addPlayer(league, 2, "Carla", games, 9.5F);
    const PlayerFigures f = workOutPlayer(league, 2);

    const HandicapHistory h = handicapHistory(league, 2);
    EXPECT_EQ(h.name, "Carla");
    EXPECT_EQ(h.undatedSlots, std::vector<Int16>{6});
    ASSERT_EQ(h.points.size(), 7U);
    // Slot 4 is the earliest date.
    const std::vector<Int16> order = {4, 1, 2, 3, 5, 7, 8};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const HistoryPoint& p = h.points[i];
        EXPECT_EQ(p.slot, order[i]);
        const std::size_t g = static_cast<std::size_t>(p.slot);  // the next game's figures
        const float expected = g < f.games.size() ? f.games[g].index : f.currentIndex;
        EXPECT_EQ(p.indexAfter, expected) << p.slot;
        EXPECT_EQ(p.counted, f.games[g - 1].counted) << p.slot;
        EXPECT_EQ(p.gross, f.games[g - 1].gross);
    }
    EXPECT_EQ(h.points.back().indexAfter, h.currentIndex);
    EXPECT_GT(h.currentIndex, 0.0F);
    EXPECT_TRUE(h.hasMaximum());
    EXPECT_FLOAT_EQ(h.maxIndex, 9.5F);
    EXPECT_EQ((h.points[0].when), (Date{2026, 2, 20}));

    EXPECT_TRUE(handicapHistory(league, 1).points.empty());  // a free slot
}

}  // namespace
