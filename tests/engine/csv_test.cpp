// CSV in and out: the RFC 4180 writer and reader, the league's games and
// handicaps as CSV, the import through the score form's entry, and the
// handicap history behind the chart.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "course_fixture.h"
#include "entry/score_entry.h"
#include "exchange/csv.h"
#include "exchange/league_csv.h"
#include "handicap/adjusted_gross.h"
#include "handicap/engine.h"
#include "hole_fixture.h"
#include "league/numbers.h"
#include "league_fixture.h"
#include "reports/handicap_history.h"
#include "reports/report_run.h"

using namespace scorvale;
using scorvale::test::addPlayer;
using scorvale::test::game;
using scorvale::test::makeLeague;
using scorvale::test::nineHoleTee;
using scorvale::test::onTee;
using scorvale::test::sampleLibrary;
using scorvale::test::scoreTexts;
using scorvale::test::stored;
using scorvale::test::whiteTee;

namespace {

// Writes one record through writeCsvRecord into a string stream and returns the text, so a test
// can compare the record together with its line end.
std::string written(const std::vector<std::string>& fields) {
    std::ostringstream out;
    writeCsvRecord(out, fields);
    return out.str();
}

// csvField wraps a field in quotes only when it holds a comma, a quote or a line break, and
// doubles each quote inside; empty text, UTF-8 bytes and surrounding spaces pass through
// unchanged.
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
    // The input field is streamed after each check so a failing case names itself.
    for (const auto& c : cases) EXPECT_EQ(csvField(c.field), c.expected) << c.field;
    // Traced: "a" stays bare, "b,c" is quoted for its comma, and the empty last field leaves a
    // trailing comma; the record closes with CR LF.
    EXPECT_EQ(written({"a", "b,c", ""}), "a,\"b,c\",\r\n");
}

// Round trip: records written with writeCsvRecord and read back with readCsv give the same fields,
// including a lone quote, a field that is only a comma, an embedded CR LF and UTF-8 text.
TEST(Csv, WhatIsWrittenReadsBack) {
    const std::vector<std::vector<std::string>> records = {
        {"player", "name", "date"},
        {"1", "Baker, Ann", "Mar 05, 2026"},
        {"2", "Ann \"Ace\" \"", "line\r\nbreak"},
        {"3", "", ""},
        {",", "\"", "J\xC3\xBCrgen"},
    };
    // All five records go into one stream, so the reader sees them as a single text.
    std::ostringstream out;
    for (const auto& r : records) writeCsvRecord(out, r);
    const CsvRead read = readCsv(out.str());
    // A CsvRead tests true on success; on failure its failure().reason holds the message streamed
    // here.
    ASSERT_TRUE(read) << read.failure().reason;
    ASSERT_EQ(read.value().size(), records.size());
    // The record index is streamed so a mismatch names the record.
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(read.value()[i].fields, records[i]) << i;
    // The record after the quoted line break starts two lines further on.
    EXPECT_EQ(read.value()[3].line, 5);
}

// The reader skips a leading byte order mark, accepts LF ends, passes over blank lines and takes a
// last record with no line end.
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

// Quoting errors fail the whole read, with the reason prefixed by the line: an unclosed quote is
// reported at the line where it opened, and "b"x is refused for text after the closing quote.
TEST(Csv, BrokenQuotingMakesTheTextUnreadable) {
    const CsvRead open = readCsv("a,b\n\"open,c\n");
    ASSERT_FALSE(open);
    EXPECT_EQ(open.failure().reason, "line 2: a quote is opened and never closed");
    const CsvRead after = readCsv("a,\"b\"x\n");
    ASSERT_FALSE(after);
    EXPECT_EQ(after.failure().reason, "line 1: text after a closing quote");
}

// CR alone, LF and CR LF each end a record; empty lines yield no record but still advance the line
// count.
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
        // SCOPED_TRACE labels failures with the case name, since every case runs inside one loop.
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

// csvText puts a single quote before text that starts with =, +, @, -, a tab or a CR, so a
// spreadsheet shows it as text instead of running it; fromCsvText takes that quote off again.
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
        // A leading quote is added only for those starting characters: "Ann = Bob" has = inside
        // yet is unchanged, and empty text stays empty.
        EXPECT_EQ(csvText(c.text), c.cell) << c.text;
        // "'quoted" maps to itself in both directions, so fromCsvText removes a leading quote only
        // when one of those starting characters follows it.
        EXPECT_EQ(fromCsvText(c.cell), c.text) << c.text;
    }
}

// Two players with games; regional settings that write a decimal comma.
LeagueData exportLeague() {
    // The decimal comma in the regional settings lets the tests below check that exported numbers
    // still use a point, such as "71.5" and "18.4".
    LeagueData league = makeLeague(5, 20, 125.0F, 0.8F);
    league.regional.decimalSeparator = ',';
    std::vector<Game> games;
    // Seven games for Ann, dated Mar 01 through Mar 07, 2026; the single-digit day fits the "Mar
    // 0" prefix.
    const int scores[] = {90, 95, 88, 92, 85, 99, 87};
    for (int i = 0; i < 7; ++i) {
        games.push_back(game(static_cast<Int16>(scores[i]), 71.5F, 125.0F, "Mar 0" + std::to_string(i + 1) + ", 2026"));
    }
    // The last date cannot be parsed, so its iso_date cell comes out empty.
    games[6].date = "not a date";
    addPlayer(league, 1, "Baker, Ann", games);
    // The 18.4 passed last comes back as the sixth handicaps column, which the handicaps export
    // test checks.
    addPlayer(league, 3, "J\xC3\xBCrgen \"Jay\"", {game(80, 70.2F, 113.0F, "2026-04-01")}, 18.4F);
    return league;
}

// The games export writes one heading and one row per game, here 1 + 7 + 1 = 9 records; each row
// has 17 named columns plus 18 hole columns, 35 fields in all.
TEST(CsvExport, GamesCarryTheReportsFiguresWithPointsAndIsoDates) {
    LeagueData league = exportLeague();
    std::ostringstream out;
    exportGamesCsv(league, out);
    const CsvRead read = readCsv(out.str());
    ASSERT_TRUE(read);
    ASSERT_EQ(read.value().size(), 1U + 7U + 1U);
    std::vector<std::string> heading = {"player",     "name",     "slot",   "date",     "iso_date", "gross",
                                        "rating",     "slope",    "index",  "handicap", "net",      "counted",
                                        "lowest_net", "adjusted", "course", "tee",      "part"};
    for (int h = 1; h <= 18; ++h) heading.push_back("hole_" + std::to_string(h));
    EXPECT_EQ(read.value()[0].fields, heading);

    // workOutPlayer gives the figures the report shows, so each exported row is compared against
    // those same figures.
    const PlayerFigures ann = workOutPlayer(league, 1);
    for (int g = 0; g < 7; ++g) {
        // Record 0 is the heading, so game g sits at record 1 + g.
        const auto& f = read.value()[1 + g].fields;
        const GameFigures& x = ann.games[g];
        ASSERT_EQ(f.size(), 35U);
        EXPECT_EQ(f[0], "1");
        EXPECT_EQ(f[1], "Baker, Ann");
        EXPECT_EQ(f[2], std::to_string(g + 1));
        EXPECT_EQ(f[3], x.date);
        EXPECT_EQ(f[5], std::to_string(x.gross));
        // The rating is written with a point although the league's regional setting uses a comma.
        EXPECT_EQ(f[6], "71.5");
        // csvNumber is the formatter the export uses for the index.
        EXPECT_EQ(f[8], csvNumber(x.index));
        EXPECT_EQ(f[9], std::to_string(x.courseHandicap));
        EXPECT_EQ(f[10], std::to_string(x.net));
        EXPECT_EQ(f[11], x.counted ? "1" : "0");
        EXPECT_EQ(f[12], x.lowMark ? "1" : "0");
        EXPECT_EQ(f[13], f[5]);  // no holes: the handicap counted the gross
    }
    // "Mar 01, 2026" turns into the ISO date 2026-03-01.
    EXPECT_EQ(read.value()[1].fields[4], "2026-03-01");
    EXPECT_EQ(read.value()[7].fields[4], "");  // "not a date" has no ISO form
    // Player 3's only game comes after Ann's seven, as the last record.
    const auto& jay = read.value()[8].fields;
    EXPECT_EQ(jay[1], "J\xC3\xBCrgen \"Jay\"");
    EXPECT_EQ(jay[3], "2026-04-01");
    // A date that is already ISO is kept as written and repeated unchanged in iso_date.
    EXPECT_EQ(jay[4], "2026-04-01");
    EXPECT_EQ(jay[6], "70.2");
    // Somewhere a game has a real index, and it is written with a point.
    bool someIndex = false;
    // Records 1 to 7 are Ann's games; this only requires that at least one of their index cells
    // holds a point.
    for (int g = 1; g <= 7; ++g) someIndex = someIndex || read.value()[g].fields[8].find('.') != std::string::npos;
    EXPECT_TRUE(someIndex);
}

// The handicaps export writes a heading and one row per player in use, three records here; Ann's
// row holds her number, her name, her 7 games, her index, her handicap and "0".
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
    // csvNumber drops a trailing zero: 0.4 gives "0.4", and -2.0 gives "-2".
    EXPECT_EQ(csvNumber(0.4F), "0.4");
    EXPECT_EQ(csvNumber(-2.0F), "-2");
}

TEST(CsvExport, FormulaCellsAreTextAndNumbersStayNumbers) {
    // Each player gets eight games of 60 against a 72 rating, so the index turns out negative.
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
    // 4 players with 8 games each, plus the heading, make 33 records.
    ASSERT_EQ(g.value().size(), 1U + played.size() * names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Player i's first row is record 1 + 8i and the last is record 8(i + 1).
        const auto& first = g.value()[1 + played.size() * i].fields;
        EXPECT_EQ(first[1], "'" + names[i]);
        EXPECT_EQ(first[3], "'=1+1");
        const auto& last = g.value()[played.size() * (i + 1)].fields;
        // An ordinary date starting with a letter gets no quote.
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
        // The handicaps column shows -2 with no leading quote, so numbers stay numbers even when
        // they start with a minus.
        EXPECT_EQ(h.value()[1 + i].fields[5], "-2");
    }

    // The names as exported name their players on import.
    std::string file;
    // Builds an import file from the names as exported: csvText adds the quote and csvField then
    // quotes the cell where a comma or quote demands it.
    for (std::size_t i = 0; i < names.size(); ++i) file += csvField(csvText(names[i])) + ",03-05-2026,80\r\n";
    // The empty third argument is the course library, which plain three-column rows do not need.
    const ImportPlan plan = planImport(league, file, {});
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    ASSERT_EQ(plan.rows.size(), names.size());
    // Each quote-prefixed name leads back to its player, numbered in the order added.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(plan.rows[i].player, static_cast<int>(i + 1));
}

// A league without hole scores gives the games as before, each row followed
// by its gross as the adjusted gross and 21 empty cells (course, tee, part,
// 18 holes).
TEST(CsvExport, GamesWithoutHolesGainOnlyTheAdjustedGrossAndEmptyCells) {
    // The exact heading, ending in CR LF, that the games export starts with.
    const std::string heading =
        "player,name,slot,date,iso_date,gross,rating,slope,index,handicap,net,counted,lowest_net,adjusted,course,tee,"
        "part,hole_1,hole_2,hole_3,hole_4,hole_5,hole_6,hole_7,hole_8,hole_9,hole_10,hole_11,hole_12,hole_13,hole_14,"
        "hole_15,hole_16,hole_17,hole_18\r\n";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::vector<Game>>> players;
        std::string rows;
    } cases[] = {
        {"no players", {}, ""},
        {"one game",
         {{"Ann", {game(90, 72.0F, 113.0F, "Mar 05, 2026")}}},
         "1,Ann,1,\"Mar 05, 2026\",2026-03-05,90,72,113,0,0,90,0,1,90,,,,,,,,,,,,,,,,,,,,,\r\n"},
        {"a name and date a spreadsheet would run, and a second player",
         {{"=Lee, \"Al\"", {game(101, 70.5F, 125.0F, "-1"), game(97, 70.5F, 125.0F, "03-04-2026")}},
          {"Bo", {game(88)}}},
         "1,\"'=Lee, \"\"Al\"\"\",1,'-1,,101,70.5,125,0,0,101,0,0,101,,,,,,,,,,,,,,,,,,,,,\r\n"
         "1,\"'=Lee, \"\"Al\"\"\",2,03-04-2026,2026-03-04,97,70.5,125,0,0,97,0,1,97,,,,,,,,,,,,,,,,,,,,,\r\n"
         "2,Bo,1,\"Mar 05, 2026\",2026-03-05,88,72,113,0,0,88,0,1,88,,,,,,,,,,,,,,,,,,,,,\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh league, so players from one case do not carry into the next.
        LeagueData league = makeLeague(5, 20, 113.0F, 1.0F);
        int number = 0;
        // Players are numbered 1, 2, ... in the order listed.
        for (const auto& [name, games] : c.players) addPlayer(league, ++number, name, games);
        std::ostringstream out;
        exportGamesCsv(league, out);
        // The whole output is compared byte for byte, heading included; with no players, only the
        // heading is written.
        EXPECT_EQ(out.str(), heading + c.rows);
    }
}

// ---------------------------------------------------------------- import

LeagueData importLeague() {
    // With these settings each player holds three games: Dan starts full, Ann has one free, Bob
    // has none and number 3 is unused.
    LeagueData league = makeLeague(6, 3, 113.0F, 1.0F);
    // The league's today, used by the today's-low records that the import test compares.
    league.today = "03-05-2026";
    addPlayer(league, 1, "Ann Baker",
              {game(90, 72.0F, 113.0F, "Mar 01, 2026"), game(91, 72.0F, 113.0F, "Mar 02, 2026")});
    addPlayer(league, 2, "Bob Carter");
    addPlayer(league, 4, "Dan Evans", {game(85), game(86), game(87)});
    return league;
}

// An import is planned, then entered, and the outcome must match typing the same four rows into
// the score form in order.
TEST(CsvImport, EntersEveryRowAsTheScoreFormWould) {
    LeagueData imported = importLeague();
    // The date holds a comma, so a spreadsheet quotes it.
    const std::string good =
        "player,date,gross,rating,slope\r\n"
        "ann baker,\"Mar 05, 2026\",88,,\r\n"
        "2,2026-03-04,101\r\n"
        "DAN EVANS,03/05/2026,79,70.4,130\r\n"
        "1,\"Mar 05, 2026\",72\r\n";
    // Names match in any letter case ("ann baker", "DAN EVANS"), a number works too, and empty
    // rating or slope cells, or a three-column row, take the league's defaults.
    const ImportPlan plan = planImport(imported, good, {});
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    ASSERT_EQ(plan.rows.size(), 4U);
    EXPECT_EQ(plan.rows[0].line, 2);
    EXPECT_EQ(plan.rows[0].player, 1);
    EXPECT_EQ(plan.rows[2].player, 4);
    // enterImport returns a StoredGame per row in plan order, which is compared below with what
    // storeGame returns for each typed entry.
    const std::vector<StoredGame> stored = enterImport(imported, plan);

    // The same games typed into the score form one after the other.
    LeagueData typed = importLeague();
    // The form gets the defaults as text through signedText, as the import used them for rows that
    // leave rating and slope out.
    const std::vector<std::pair<int, ScoreFields>> form = {
        {1, {"88", signedText(typed.defaultRating), signedText(typed.defaultSlope), "Mar 05, 2026"}},
        {2, {"101", signedText(typed.defaultRating), signedText(typed.defaultSlope), "2026-03-04"}},
        {4, {"79", "70.4", "130", "03/05/2026"}},
        {1, {"72", signedText(typed.defaultRating), signedText(typed.defaultSlope), "Mar 05, 2026"}},
    };
    for (std::size_t i = 0; i < form.size(); ++i) {
        // checkScoreFields returns something false when the fields have no problem.
        ASSERT_FALSE(checkScoreFields(form[i].second, typed.regional));
        // Storing the typed games one at a time reproduces the same slot choices and dropping of
        // the oldest game.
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
    // No course library is passed; none of these rows names a course.
    const ImportPlan plan = planImport(league, file, {});
    EXPECT_FALSE(plan.ok());
    std::vector<std::string> texts;
    for (const auto& p : plan.problems) texts.push_back(problemText(p));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "line 3: unknown player Zed",
                         "line 4: no player number 3",
                         "line 5: Invalid date.",
                         "line 6: Invalid score value.",
                         "line 7: Invalid score value.",
                         "line 8: 4 columns; a row has 3 (player,date,gross), 5 (player,date,gross,rating,slope) or 7 "
                         "and more (player,date,gross,rating,slope,course,tee,hole_1,...)",
                         "line 9: Invalid course slope.",
                         "line 10: You must fill in all fields.",
                         "line 11: Invalid score value.",
                     }));
    LeagueData entered = importLeague();
    // Entering a plan that is not ok stores nothing and returns no games.
    EXPECT_TRUE(enterImport(entered, plan).empty());
    // Ann still has her two games, and Dan's oldest 85 is still first.
    EXPECT_EQ(entered.player(1).games.size(), 2U);
    EXPECT_EQ(entered.player(4).games.front().score, 85);
}

// Problems with the file as a whole give exactly one problem each; a file holding only the heading
// counts as holding no scores.
TEST(CsvImport, FileProblemsAreNamed) {
    LeagueData league = importLeague();
    // A second player whose name differs only in letter case makes "Ann Baker" ambiguous, so the
    // import asks for a number and lists both players.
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
        const ImportPlan plan = planImport(league, c.file, {});
        ASSERT_EQ(plan.problems.size(), 1U) << c.file;
        EXPECT_EQ(problemText(plan.problems.front()), c.problem);
    }
}

TEST(CsvImport, LinesEndedByCrAloneAreRows) {
    const LeagueData league = importLeague();
    const ImportPlan plan = planImport(league, "player,date,gross\r1,03-05-2026,88\r2,03-04-2026,90\r", {});
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    ASSERT_EQ(plan.rows.size(), 2U);
    EXPECT_EQ(plan.rows[0].line, 2);
    EXPECT_EQ(plan.rows[0].game.score, 88);
    EXPECT_EQ(plan.rows[0].game.date, "03-05-2026");
    EXPECT_EQ(plan.rows[1].line, 3);
    EXPECT_EQ(plan.rows[1].player, 2);
    EXPECT_EQ(plan.rows[1].game.date, "03-04-2026");
    // A three-column row takes the league's default rating.
    EXPECT_EQ(plan.rows[1].game.rating, league.defaultRating);
}

// Outside bytes and numbers that the form would read only in part: each such
// row is refused by line and field.
TEST(CsvImport, BadFieldsAreRefusedByLineAndField) {
    const LeagueData league = importLeague();
    // A one-character string holding NUL; std::string keeps the byte when it is spliced into a
    // field.
    const std::string nul(1, '\0');
    const struct {
        // Each problem names the field by its column: player, date, gross, rating, slope, course,
        // hole N, and beyond the holes its field number.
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
        {"1,03-05-2026,88,72,113,x" + nul, "the course holds a NUL byte"},
        {"1,03-05-2026,88,72,113,,,4" + nul, "hole 1 holds a NUL byte"},
        {"1,03-05-2026,88,72,113,,," + std::string(18, ',') + nul, "field 26 holds a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // A good row before, so the bad one is on line 2.
        const ImportPlan plan = planImport(league, "2,03-05-2026,90\r\n" + c.row + "\r\n", {});
        ASSERT_EQ(plan.problems.size(), 1U);
        EXPECT_EQ(problemText(plan.problems.front()), "line 2: " + c.problem);
    }
    // Not even in a heading.
    const ImportPlan heading = planImport(league, "player,da" + nul + "te,gross\r\n1,03-05-2026,88\r\n", {});
    ASSERT_EQ(heading.problems.size(), 1U);
    EXPECT_EQ(problemText(heading.problems.front()), "line 1: the date holds a NUL byte");
    // A course's figures in full are taken.
    const ImportPlan good = planImport(league, "1,03-05-2026,88,1000,1\r\n1,03-05-2026,88,+71.5,1.13e2\r\n", {});
    ASSERT_TRUE(good.ok()) << problemText(good.problems.front());
    EXPECT_EQ(good.rows[1].game.rating, 71.5F);
    EXPECT_EQ(good.rows[1].game.slope, 113.0F);
}

// ---------------------------------------------------------------- hole by hole

// Numbers as a row's cells: "4,5,3".
std::string cells(const std::vector<int>& values) {
    // Joins the numbers with commas, with no comma before the first.
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

// The line a game of these scores played on a whole tee of the sample
// library keeps, as the score form makes it.
GameHoles holesOn(const char* course, const Tee& tee, const std::vector<int>& scores) {
    // onTee fills the form's hole fields for the tee and readHoleFields reads them as the form
    // does; EXPECT lets the test go on, getting an empty GameHoles on failure.
    Result<GameHoles> read = readHoleFields(onTee(course, tee, scoreTexts(scores)));
    EXPECT_TRUE(read);
    return read ? read.value() : GameHoles{};
}

// The tee's pars, with a disaster on its first hole: 12 on a par 4.
std::vector<int> parsWithADisaster(const Tee& tee) {
    // Copies the tee's par list, so a score on par except the first hole.
    std::vector<int> scores = tee.par;
    scores[0] = 12;
    return scores;
}

TEST(CsvExport, GamesPlayedHoleByHoleGiveTheirCourseTeePartAndHoles) {
    // Ann gets four games; slot 1 keeps no holes and slots 2 to 4 get cards below.
    LeagueData league = makeLeague(5, 20, 113.0F, 1.0F);
    addPlayer(league, 1, "Ann",
              {game(90, 72.0F, 113.0F, "Mar 01, 2026"), game(80, 71.2F, 128.0F, "Mar 02, 2026"),
               game(45, 33.1F, 112.0F, "Mar 03, 2026"), game(36, 35.8F, 130.0F, "Mar 04, 2026")});
    // The whole White tee, on a course and tee whose names are no ASCII and
    // a formula.
    GameHoles round = holesOn("C\xC3\xB4te", whiteTee(), parsWithADisaster(whiteTee()));
    // The tee name starts with =, so the export must add its quote.
    round.tee = "=Gold";
    // The 9-hole tee, a bogey on each hole.
    std::vector<int> bogeys = nineHoleTee().par;
    for (int& s : bogeys) ++s;
    GameHoles nine = holesOn("Lakeside Nine", nineHoleTee(), bogeys);
    // The back nine of White, its pars.
    GameHoles back = round;
    back.tee = "White";
    back.part = TeePart::back;
    const Tee white = whiteTee();
    back.par.assign(white.par.begin() + 9, white.par.end());
    back.strokeIndex.assign(white.strokeIndex.begin() + 9, white.strokeIndex.end());
    back.scores = back.par;
    // Slots are 1-based, hence setCard(slot - 1).
    const std::vector<std::pair<GameHoles*, int>> slots = {{&round, 2}, {&nine, 3}, {&back, 4}};
    for (const auto& [line, slot] : slots) {
        // checkGameHoles must test true here, unlike checkScoreFields, which is false when fields
        // are fine.
        ASSERT_TRUE(checkGameHoles(*line));
        league.player(1).setCard(static_cast<std::size_t>(slot - 1), *line);
    }

    std::ostringstream out;
    exportGamesCsv(league, out);
    const CsvRead read = readCsv(out.str());
    ASSERT_TRUE(read);
    ASSERT_EQ(read.value().size(), 5U);
    PlayerHandicaps pass;
    // playerHandicaps gives the adjusted gross for each game, which the adjusted column must
    // match.
    playerHandicaps(league, 1, pass);
    // A game without holes leaves all 21 trailing cells empty: course, tee, part and 18 holes.
    const std::vector<std::string> none(21, "");
    std::vector<std::string> expected[4];
    expected[0] = none;
    expected[1] = {"C\xC3\xB4te", "'=Gold", "all"};
    for (int s : round.scores) expected[1].push_back(std::to_string(s));
    expected[2] = {"Lakeside Nine", "Red", "all"};
    for (int s : bogeys) expected[2].push_back(std::to_string(s));
    // The nine scores fill hole_1 to hole_9; resize pads hole_10 to hole_18 with empty cells.
    expected[2].resize(21);
    // Course, tee, part and nine empty front holes make 12 cells, so the back nine's scores land
    // in hole_10 to hole_18.
    expected[3] = {"C\xC3\xB4te", "White", "back", "", "", "", "", "", "", "", "", ""};
    for (int s : back.scores) expected[3].push_back(std::to_string(s));
    for (std::size_t g = 0; g < 4; ++g) {
        SCOPED_TRACE(g + 1);
        const std::vector<std::string>& f = read.value()[1 + g].fields;
        ASSERT_EQ(f.size(), 35U);
        EXPECT_EQ(f[13], std::to_string(pass.games[g].adjusted));
        EXPECT_EQ(std::vector<std::string>(f.begin() + 14, f.end()), expected[g]);
    }
    // The disaster counts as a double bogey; the gross stays in its column.
    EXPECT_EQ(read.value()[2].fields[5], "80");
    // Traced: White's par is 72, so 12 on its par-4 first hole gives gross 72 − 4 + 12 = 80;
    // capped at a double bogey of 6, the adjusted gross is 72 − 4 + 6 = 74.
    EXPECT_EQ(read.value()[2].fields[13], "74");
    // Slot 1 has no holes, so its adjusted gross is the gross, 90.
    EXPECT_EQ(read.value()[1].fields[13], "90");
}

// The sample library's White and Red tees and a league with room for the
// games.
LeagueData holesLeague() {
    // Ann has one game and Dan two, so new games fill their next free slots; number 3 stays
    // unused.
    LeagueData league = makeLeague(6, 20, 113.0F, 1.0F);
    addPlayer(league, 1, "Ann Baker", {game(90, 72.0F, 113.0F, "Mar 01, 2026")});
    addPlayer(league, 2, "Bob Carter");
    addPlayer(league, 4, "Dan Evans", {game(85), game(86)});
    return league;
}

// Seven named columns and hole_1 to hole_18, 25 in all, ending in CR LF.
std::string holeHeading() {
    std::string heading = "player,date,gross,rating,slope,course,tee";
    for (int h = 1; h <= 18; ++h) heading += ",hole_" + std::to_string(h);
    return heading + "\r\n";
}

TEST(CsvImport, RowsWithHolesEnterTheirLineAsTheScoreFormWould) {
    const CourseLibrary library = sampleLibrary();
    const Tee white = whiteTee();
    const Tee red = nineHoleTee();
    std::vector<int> bogeys = red.par;
    for (int& s : bogeys) ++s;
    // The first row leaves the gross empty, so it is taken as the holes' total, 80; the nine-hole
    // row gives 45, its nine pars plus one on each.
    const std::string file = holeHeading() +
                             // Names in any letter case, the gross their total.
                             "1,03-05-2026,,,,pine hills,WHITE," + cells(parsWithADisaster(white)) + "\r\n" +
                             // A nine in a table as wide as 18 holes, its gross given.
                             "2,03-05-2026,45,,,Lakeside Nine,Red," + cells(bogeys) + ",,,,,,,,,\r\n" +
                             // A tee without holes, its own rating and slope.
                             "4,03-05-2026,85,70.4,130,Pine Hills,Blue\r\n" +
                             // A tee without holes, the tee's rating and slope.
                             "1,03-04-2026,88,,,Pine Hills,Blue,,,\r\n" +
                             // Empty course, tee and holes: a plain row.
                             "2,03-04-2026,90,,,,," + std::string(17, ',') + "\r\n";
    LeagueData imported = holesLeague();
    // The sample library supplies the courses and tees that the rows name.
    const ImportPlan plan = planImport(imported, file, library);
    ASSERT_TRUE(plan.ok()) << problemText(plan.problems.front());
    ASSERT_EQ(plan.rows.size(), 5U);
    // namesTees is set because rows name a tee; a plan of plain rows leaves it false.
    EXPECT_TRUE(plan.namesTees);
    // The row's tee label joins the library's course and tee names with a separator.
    EXPECT_EQ(plan.rows[0].tee, "Pine Hills \xE2\x80\x93 White");
    EXPECT_EQ(plan.rows[0].game.score, 80);
    EXPECT_EQ(plan.rows[1].game.score, 45);
    EXPECT_EQ(plan.rows[2].tee, "Pine Hills \xE2\x80\x93 Blue");
    EXPECT_EQ(plan.rows[2].game.rating, 70.4F);
    EXPECT_FALSE(plan.rows[2].game.holes);
    // The row without its own rating and slope takes the Blue tee's figures from the library, 73.4
    // and 135.
    EXPECT_EQ(plan.rows[3].game.rating, 73.4F);
    EXPECT_EQ(plan.rows[3].game.slope, 135.0F);
    EXPECT_FALSE(plan.rows[3].game.holes);
    // A row with empty course, tee and holes has no tee label and takes the league defaults.
    EXPECT_EQ(plan.rows[4].tee, "");
    EXPECT_EQ(plan.rows[4].game.rating, imported.defaultRating);
    enterImport(imported, plan);

    // The same games typed into the score form, the tee picked from the list.
    LeagueData typed = holesLeague();
    // One typed entry: the player, the score form's fields and, for a card, the hole line.
    struct Typed {
        int player;
        ScoreFields fields;
        std::optional<GameHoles> holes;
    };
    const std::vector<Typed> form = {
        {1, {"80", "71.2", "128", "03-05-2026"}, holesOn("Pine Hills", white, parsWithADisaster(white))},
        {2, {"45", "33.1", "112", "03-05-2026"}, holesOn("Lakeside Nine", red, bogeys)},
        {4, {"85", "70.4", "130", "03-05-2026"}, std::nullopt},
        {1, {"88", "73.4", "135", "03-04-2026"}, std::nullopt},
        {2, {"90", signedText(typed.defaultRating), signedText(typed.defaultSlope), "03-04-2026"}, std::nullopt},
    };
    for (const Typed& t : form) {
        ASSERT_FALSE(checkScoreFields(t.fields, typed.regional));
        TypedGame g = readScoreFields(t.fields);
        g.holes = t.holes;
        storeGame(typed, t.player, g);
    }
    // Stored games and whole player records, cards included, must equal those from typing.
    EXPECT_EQ(stored(imported), stored(typed));
    EXPECT_EQ(imported.players, typed.players);  // the cards too
    // Only rows with hole scores keep a card; the Blue rows without holes give none.
    ASSERT_EQ(test::allCards(imported).size(), 2U);
    // holesOfGame takes a 1-based slot; Ann's White round is in slot 2 because slot 1 already held
    // a game.
    const GameHoles* ann = holesOfGame(imported, 1, 2);
    ASSERT_NE(ann, nullptr);
    // The lower-case "pine hills" in the file is stored in the library's spelling.
    EXPECT_EQ(ann->course, "Pine Hills");  // the library's spelling
    EXPECT_EQ(ann->tee, "White");
    EXPECT_EQ(ann->scores, parsWithADisaster(white));
    EXPECT_NE(holesOfGame(imported, 2, 1), nullptr);
    // Dan's Blue game in slot 3 has no holes, so no card.
    EXPECT_EQ(holesOfGame(imported, 4, 3), nullptr);

    // Out again: the holes as they went in, and the adjusted gross the
    // handicap counted.
    std::ostringstream out;
    exportGamesCsv(imported, out);
    const CsvRead back = readCsv(out.str());
    ASSERT_TRUE(back);
    // Record 0 is the heading and record 1 Ann's first game, so record 2 is her White round.
    const std::vector<std::string>& annRow = back.value()[2].fields;  // Ann's second game
    ASSERT_EQ(annRow.size(), 35U);
    EXPECT_EQ(annRow[5], "80");
    // The same 74 as traced for the export: the 12 counted as a double bogey.
    EXPECT_EQ(annRow[13], "74");
    EXPECT_EQ(std::vector<std::string>(annRow.begin() + 14, annRow.begin() + 17),
              (std::vector<std::string>{"Pine Hills", "White", "all"}));
    EXPECT_EQ(std::vector<std::string>(annRow.begin() + 17, annRow.end()), scoreTexts(parsWithADisaster(white)));
}

TEST(CsvImport, BadHoleRowsAreRefusedByLine) {
    const CourseLibrary library = sampleLibrary();
    // White's pars total 72 and Red's 36, so the first case's gross of 80 mismatches.
    const std::string white = cells(whiteTee().par);   // 72
    const std::string red = cells(nineHoleTee().par);  // 36
    std::vector<int> withA31 = nineHoleTee().par;
    withA31[2] = 31;
    // A quoted date with 60 spaces inside, used below to show long dates are taken.
    const std::string longDate = "\"Mar" + std::string(60, ' ') + "05, 2026\"";
    const struct {
        std::string row, problem;
    } cases[] = {
        {"1,03-05-2026,80,,,Pine Hills,White," + white, "the gross 80 is not the total of the holes, 72"},
        {"1,03-05-2026,72,,,Pine Hills,Green," + white, "no tee Green of Pine Hills in the course library"},
        {"1,03-05-2026,72,,,Elm Park,White," + white, "no course Elm Park in the course library"},
        {"1,03-05-2026,,,,Lakeside Nine,Red," + cells(withA31), "Hole 3: the score must be from 1 to 30."},
        {"1,03-05-2026,,,,Lakeside Nine,Red,4,x,4,5,4,3,4,4,5", "Hole 2: the score must be from 1 to 30."},
        // A cell is a whole number, not what a form would read at its start.
        {"1,03-05-2026,,,,Lakeside Nine,Red,5.4,3,4,5,4,3,4,4,5", "Hole 1: the score must be from 1 to 30."},
        {"1,03-05-2026,,,,Lakeside Nine,Red,4,7abc,4,5,4,3,4,4,5", "Hole 2: the score must be from 1 to 30."},
        {"1,03-05-2026,,,,Lakeside Nine,Red,4,3,\"7,5\",5,4,3,4,4,5", "Hole 3: the score must be from 1 to 30."},
        {"1,03-05-2026,,,,Lakeside Nine,Red,4,3,4,2e1,4,3,4,4,5", "Hole 4: the score must be from 1 to 30."},
        {"1,03-05-2026,,,,Lakeside Nine,Red,4,3,4,5,+4,3,4,4,5", "Hole 5: the score must be from 1 to 30."},
        {"1,03-05-2026,,,,Lakeside Nine,Red,4,3,4,5,4,3,4,4,", "Hole 9: fill in its score."},
        {"1,03-05-2026,7x,,,Lakeside Nine,Red," + red, "the gross 7x is not a number"},
        {"1,03-05-2026,72,,,Pine Hills,", "a course without its tee"},
        {"1,03-05-2026,72,,,,White", "a tee without its course"},
        {"1,03-05-2026,,,,,,4,4,4", "hole scores without a course and tee"},
        {"1,03-05-2026,,,,Pine Hills,White," + red,
         "the tee White of Pine Hills has 18 holes; the row has 9 hole columns"},
        {"1,03-05-2026,,,,Lakeside Nine,Red," + white,
         "the tee Red of Lakeside Nine has 9 holes; the row has 18 hole columns"},
        {"1,03-05-2026,72,,,Pine Hills",
         "6 columns; a row has 3 (player,date,gross), 5 "
         "(player,date,gross,rating,slope) or 7 and more "
         "(player,date,gross,rating,slope,course,tee,hole_1,...)"},
    };
    const LeagueData league = holesLeague();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const ImportPlan plan = planImport(league, "2,03-05-2026,90\r\n" + c.row + "\r\n", library);
        ASSERT_EQ(plan.problems.size(), 1U);
        EXPECT_EQ(problemText(plan.problems.front()), "line 2: " + c.problem);
    }
    // A long date is kept, with holes as without.
    EXPECT_TRUE(planImport(league, "1," + longDate + ",88\r\n", library).ok());
    // The long date is accepted whether the row carries holes or not.
    EXPECT_TRUE(planImport(league, "1," + longDate + ",,,,Lakeside Nine,Red," + red + "\r\n", library).ok());
    // A library that could not be read has no tees; the plan says it needed one.
    const ImportPlan without = planImport(league, "1,03-05-2026,,,,Lakeside Nine,Red," + red + "\r\n", {});
    ASSERT_EQ(without.problems.size(), 1U);
    EXPECT_EQ(problemText(without.problems.front()), "line 1: no course Lakeside Nine in the course library");
    EXPECT_TRUE(without.namesTees);
    EXPECT_FALSE(planImport(league, "1,03-05-2026,88\r\n", {}).namesTees);

    // A league under the World Handicap System takes nines and 18 holes
    // alike; a total on a 9-hole tee it refuses, as the forms do.
    LeagueData whs = holesLeague();
    // Under these rules a nine played hole by hole is accepted, but a 9-hole tee given only a
    // total is refused with nineHoleTotalText; an 18-hole round is accepted.
    whs.rules = HandicapRules::whs;
    EXPECT_TRUE(planImport(whs, "1,03-05-2026,,,,Lakeside Nine,Red," + red + "\r\n", library).ok());
    const ImportPlan total = planImport(whs, "1,03-05-2026,40,,,Lakeside Nine,Red\r\n", library);
    ASSERT_EQ(total.problems.size(), 1U);
    EXPECT_EQ(problemText(total.problems.front()), "line 1: " + std::string(nineHoleTotalText));
    EXPECT_TRUE(planImport(whs, "1,03-05-2026,,,,Pine Hills,White," + white + "\r\n", library).ok());
}

// ---------------------------------------------------------------- chart data

TEST(HandicapHistory, IndexAfterEachGameByDate) {
    // Carla's eight games have one junk date and one date earlier than slot 1's, to test sorting
    // and undated slots.
    LeagueData league = makeLeague(3, 20, 113.0F, 1.0F);
    std::vector<Game> games;
    const int scores[] = {90, 95, 88, 92, 85, 99, 87, 84};
    const char* dates[] = {"Mar 01, 2026", "Mar 08, 2026", "Mar 15, 2026", "Feb 20, 2026",
                           "Mar 22, 2026", "junk",         "Mar 29, 2026", "Apr 05, 2026"};
    for (int i = 0; i < 8; ++i) games.push_back(game(static_cast<Int16>(scores[i]), 72.0F, 113.0F, dates[i]));
    // The 9.5 passed here comes back as the history's maxIndex.
    addPlayer(league, 2, "Carla", games, 9.5F);
    const PlayerFigures f = workOutPlayer(league, 2);

    const HandicapHistory h = handicapHistory(league, 2);
    EXPECT_EQ(h.name, "Carla");
    // The slot with the junk date is listed apart and gets no point, leaving seven points.
    EXPECT_EQ(h.undatedSlots, std::vector<Int16>{6});
    ASSERT_EQ(h.points.size(), 7U);
    // Slot 4 is the earliest date.
    const std::vector<Int16> order = {4, 1, 2, 3, 5, 7, 8};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const HistoryPoint& p = h.points[i];
        EXPECT_EQ(p.slot, order[i]);
        // Slots are 1-based, so f.games[slot] is the game in the next slot, whose index is the one
        // after this game; after the last slot, the current index.
        const std::size_t g = static_cast<std::size_t>(p.slot);  // the next game's figures
        const float expected = g < f.games.size() ? f.games[g].index : f.currentIndex;
        EXPECT_EQ(p.indexAfter, expected) << p.slot;
        // counted and gross come from the point's own game, f.games[slot − 1].
        EXPECT_EQ(p.counted, f.games[g - 1].counted) << p.slot;
        EXPECT_EQ(p.gross, f.games[g - 1].gross);
    }
    EXPECT_EQ(h.points.back().indexAfter, h.currentIndex);
    EXPECT_GT(h.currentIndex, 0.0F);
    EXPECT_TRUE(h.hasMaximum());
    EXPECT_FLOAT_EQ(h.maxIndex, 9.5F);
    // The first point's date is read into a Date, here 2026-02-20 from "Feb 20, 2026".
    EXPECT_EQ((h.points[0].when), (Date{2026, 2, 20}));

    // Number 1 has no player, so its history has no points.
    EXPECT_TRUE(handicapHistory(league, 1).points.empty());  // a free slot
}

}  // namespace
