// trelmo-cli end to end on the shipped sample league and on copies of it.
// (POSIX only: it runs the program through the shell.)
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "courses/course_library.h"
#include "handicap/engine.h"
#include "league/league_files.h"
#include "league/numbers.h"
#include "reports/report_run.h"

namespace fs = std::filesystem;
using namespace scorvale;
using scorvale::test::lines;
using scorvale::test::slurp;

namespace {

using Result = test::CliResult;
using CliTest = test::CliFixture;

TEST_F(CliTest, HandicapsAgreeWithTheEngine) {
    const Result r = run("handicaps " + league + " --today 08-20-2026");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto out = lines(r.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "player\tname\tgames\tindex\thandicap");
    LeagueData l = loaded();
    std::vector<std::string> expected;
    for (int p = 1; p <= l.highestPlayer; ++p) {
        if (!l.inUse(p)) continue;
        const Handicap h = handicapFor(l, p, l.gameCount(p) + 1);
        expected.push_back(std::to_string(p) + "\t" + l.playerName(p) + "\t" + std::to_string(l.gameCount(p)) + "\t" +
                           plainText(h.index) + "\t" + plainText(h.course));
    }
    EXPECT_EQ(std::vector<std::string>(out.begin() + 1, out.end()), expected);
    EXPECT_EQ(expected.size(), 12U);
}

TEST_F(CliTest, GamesCarryTheReportMarks) {
    const Result r = run("games " + league + " --player 3");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto out = lines(r.out);
    EXPECT_EQ(out[0], "player\tslot\tdate\tgross\trating\tslope\tindex\thandicap\tnet\tcounted\tlow\tadjusted");
    LeagueData l = loaded();
    const PlayerFigures f = workOutPlayer(l, 3);
    ASSERT_EQ(out.size(), f.games.size() + 1);
    int lows = 0, counted = 0;
    for (std::size_t i = 0; i < f.games.size(); ++i) {
        const GameFigures& g = f.games[i];
        EXPECT_EQ(out[i + 1], "3\t" + std::to_string(g.slot) + "\t" + g.date + "\t" + plainText(g.gross) + "\t" +
                                  plainText(g.rating) + "\t" + plainText(g.slope) + "\t" + plainText(g.index) + "\t" +
                                  plainText(g.courseHandicap) + "\t" + plainText(g.net) + "\t" +
                                  (g.counted ? "1" : "0") + "\t" + (g.lowMark ? "1" : "0") + "\t" + plainText(g.gross));
        lows += g.lowMark;
        counted += g.counted;
    }
    EXPECT_EQ(lows, 1);
    EXPECT_EQ(counted, 10);  // 20 games stored: the 10 lowest of the latest 20 count
}

// A game played hole by hole shows the score its handicap counted last;
// every other game its gross.
TEST_F(CliTest, GamesEndWithTheAdjustedGross) {
    LeagueData l = loaded();
    const Game played = l.player(3).games[9];
    GameHoles holes;
    holes.par.assign(18, 4);
    for (int i = 1; i <= 18; ++i) holes.strokeIndex.push_back(i);
    holes.scores.assign(18, 2);
    // The gross, the most of it on the first holes: a disaster there.
    for (int rest = played.score - 36, i = 0; rest > 0; ++i) {
        const int more = std::min(rest, maxHoleScore - 2);
        holes.scores[static_cast<std::size_t>(i)] += more;
        rest -= more;
    }
    l.player(3).setCard(9, holes);
    ASSERT_TRUE(saveLeagueFile(l));

    const Result r = run("games " + league + " --player 3");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto out = lines(r.out);
    PlayerHandicaps pass;
    playerHandicaps(loaded(), 3, pass);
    ASSERT_EQ(out.size(), pass.games.size() + 1);
    const auto& games = l.player(3).games;
    for (std::size_t i = 0; i < pass.games.size(); ++i) {
        const std::string& row = out[i + 1];
        const Int16 expected = i == 9 ? pass.games[i].adjusted : games[i].score;
        EXPECT_EQ(row.substr(row.rfind('\t') + 1), plainText(expected)) << "game " << i + 1;
    }
    EXPECT_LT(pass.games[9].adjusted, played.score);
}

TEST_F(CliTest, ReportIsTheSavedReportsBytes) {
    for (const char* form : {"handicaps", "short", "long"}) {
        const Result r = run(std::string("report ") + league + " --form " + form + " --alphabetical");
        ASSERT_EQ(r.code, 0) << r.err;
        LeagueData l = loaded();
        ReportOptions o;
        o.kind = std::string(form) == "handicaps" ? ReportKind::handicapsOnly
                 : std::string(form) == "short"   ? ReportKind::shortForm
                                                  : ReportKind::longForm;
        o.saveToFile = true;
        o.alphabetical = true;
        std::ostringstream expected;
        writeReportText(l, 0, o, expected);
        EXPECT_EQ(r.out, expected.str()) << form;
        EXPECT_EQ(r.out.rfind("Riverside Thursday League 2026\r\n\r\n\r\n", 0), 0U);
    }
    const Result toFile =
        run("report " + league + " --form long --player 2 --output '" + (dir / "r.txt").string() + "'");
    ASSERT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    const std::string text = slurp(dir / "r.txt");
    EXPECT_NE(text.find("Player # 2: Bob Carter\r Current Index = "), std::string::npos);
    EXPECT_EQ(text.find("Player # 1:"), std::string::npos);
}

TEST_F(CliTest, RecordsRecomputeAndHistory) {
    Result r = run("records " + league + " --today 04-02-2026");
    ASSERT_EQ(r.code, 0);
    const auto before = lines(r.out);
    ASSERT_EQ(before.size(), 4U);
    EXPECT_EQ(before[2], "today-gross\t-\t-\t-");
    // Several games are dated 04-02-2026 in one form or another.
    r = run("recompute " + league + " --today 04-02-2026");
    ASSERT_EQ(r.code, 0) << r.err;
    r = run("records " + league + " --today 04-02-2026");
    const auto after = lines(r.out);
    LeagueData l = loaded("04-02-2026");
    auto expect = [&](const std::string& label, Int16 score, Int16 holder) {
        return label + "\t" + plainText(score) + "\t" + std::to_string(holder) + "\t" + l.playerName(holder);
    };
    EXPECT_EQ(after[0], expect("season-gross", l.seasonLowGross, l.seasonLowGrossPlayer));
    EXPECT_EQ(after[1], expect("season-net", l.seasonLowNet, l.seasonLowNetPlayer));
    EXPECT_EQ(after[2], expect("today-gross", l.todayLowGross, l.todayLowGrossPlayer));
    EXPECT_EQ(after[3], expect("today-net", l.todayLowNet, l.todayLowNetPlayer));
    ASSERT_NE(l.todayLowGross, noScore);
    const std::string history = slurp(dir / "GOLF.LSD");
    EXPECT_EQ(history.rfind("04-02-2026:\r\nLowest gross score= " + plainText(l.todayLowGross) + " earned by ", 0), 0U);
}

// recompute works the records out from the games and leaves the games be:
// a scores file that already holds them and the right records stays as it
// is, and one whose records are wrong is written with them put right.
TEST_F(CliTest, RecomputeWritesTheScoresFileOnlyWhenItChanges) {
    ASSERT_EQ(run("recompute " + league + " --today 04-02-2026").code, 0);
    const std::string scoresPath = (dir / "GOLF.SCR").string();
    const std::string scores = slurp(scoresPath);
    const std::optional<FileStamp> first = fileStamp(scoresPath);
    ASSERT_TRUE(first);
    const Result again = run("recompute " + league + " --today 04-02-2026");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(fileStamp(scoresPath), first);
    EXPECT_EQ(slurp(scoresPath), scores);

    // The season's low gross (the first line) made wrong on disk.
    const std::size_t firstLine = scores.find("\r\n");
    ASSERT_NE(firstLine, std::string::npos);
    fs::remove(scoresPath);
    std::ofstream(scoresPath, std::ios::binary) << "1" << scores.substr(firstLine);
    ASSERT_EQ(run("recompute " + league + " --today 04-02-2026").code, 0);
    EXPECT_EQ(slurp(scoresPath), scores);
}

std::string whsIndex(const GameFigures& g) { return g.noIndex ? std::string("-") : oneDecimalText(g.index, '.'); }

TEST_F(CliTest, GamesUnderWhsKeepTheColumns) {
    const Result r = run("games " + league + " --player 3 --rules whs --par 71");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto out = lines(r.out);
    EXPECT_EQ(out[0], "player\tslot\tdate\tgross\trating\tslope\tindex\thandicap\tnet\tcounted\tlow\tadjusted");
    LeagueData l = loaded();
    l.rules = HandicapRules::whs;
    l.par = 71.0F;
    const PlayerFigures f = workOutPlayer(l, 3);
    ASSERT_EQ(out.size(), f.games.size() + 1);
    int counted = 0;
    for (std::size_t i = 0; i < f.games.size(); ++i) {
        const GameFigures& g = f.games[i];
        EXPECT_EQ(out[i + 1], "3\t" + std::to_string(g.slot) + "\t" + g.date + "\t" + plainText(g.gross) + "\t" +
                                  plainText(g.rating) + "\t" + plainText(g.slope) + "\t" + whsIndex(g) + "\t" +
                                  plainText(g.courseHandicap) + "\t" + plainText(g.net) + "\t" +
                                  (g.counted ? "1" : "0") + "\t" + (g.lowMark ? "1" : "0") + "\t" + plainText(g.gross));
        EXPECT_EQ(g.net, g.gross - g.courseHandicap);
        counted += g.counted;
    }
    // No index before three scores, then one decimal; 8 of the latest 20 count.
    EXPECT_NE(out[1].find("\t-\t0\t"), std::string::npos);
    EXPECT_NE(out[3].find("\t-\t0\t"), std::string::npos);
    EXPECT_EQ(out[4].find("\t-\t"), std::string::npos);
    EXPECT_EQ(counted, 8);
    // Options never change the league's files.
    EXPECT_FALSE(fs::exists(dir / "GOLF.SET"));
}

TEST_F(CliTest, TheLeaguesOwnRulesAndTheirOverride) {
    const Result classic = run("handicaps " + league);
    ASSERT_EQ(classic.code, 0) << classic.err;
    std::ofstream(dir / "GOLF.SET", std::ios::binary) << "rules = whs\r\npar = 70\r\n";

    const Result whs = run("handicaps " + league);
    ASSERT_EQ(whs.code, 0) << whs.err;
    LeagueData l = loaded();
    ASSERT_TRUE(l.whs());
    const auto out = lines(whs.out);
    std::vector<std::string> expected{"player\tname\tgames\tindex\thandicap"};
    PlayerHandicaps pass;
    for (int p = 1; p <= l.highestPlayer; ++p) {
        if (!l.inUse(p)) continue;
        playerHandicaps(l, p, pass, PassScope::current);
        expected.push_back(std::to_string(p) + "\t" + l.playerName(p) + "\t" + std::to_string(pass.gameCount) + "\t" +
                           (pass.current.noIndex ? "-" : oneDecimalText(pass.current.index, '.')) + "\t" +
                           plainText(pass.current.course));
    }
    EXPECT_EQ(out, expected);
    EXPECT_NE(whs.out, classic.out);

    EXPECT_EQ(run("handicaps " + league + " --rules classic").out, classic.out);
    // The par moves every playing handicap of the default course.
    EXPECT_NE(run("handicaps " + league + " --par 74").out, whs.out);

    // recompute saves by the league's own rules only: other rules are refused
    // and nothing changes.
    const std::string settings = slurp(dir / "GOLF.SET");
    const std::string scores = slurp(dir / "GOLF.SCR");
    for (const char* options : {" --rules classic --par 60", " --rules classic", " --par 60"}) {
        const Result r = run("recompute " + league + options);
        EXPECT_EQ(r.code, 2) << options;
        EXPECT_NE(r.err.find("--rules and --par do not apply"), std::string::npos) << r.err;
    }
    EXPECT_EQ(slurp(dir / "GOLF.SET"), settings);
    EXPECT_EQ(slurp(dir / "GOLF.SCR"), scores);
    ASSERT_EQ(run("recompute " + league).code, 0);
    EXPECT_EQ(slurp(dir / "GOLF.SET"), settings);
}

// Each saving command refuses other rules in its own words, before it reads
// anything (import's file need not exist).
TEST_F(CliTest, SavingCommandsRefuseOtherRulesInTheirOwnWords) {
    const struct {
        std::string command;
        std::string told;
    } cases[] = {
        {"recompute " + league + " --par 60",
         "trelmo-cli: recompute saves the low scores by the league's own rules; --rules and --par do not apply\n"},
        {"import " + league + " no-such.csv --rules whs",
         "trelmo-cli: import enters scores by the league's own rules; --rules and --par do not apply\n"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.command);
        EXPECT_EQ(r.code, 2) << c.command;
        EXPECT_EQ(r.err, c.told);
    }
}

// The courses of the league's data directory: none without the library
// file, one line per tee with it, and a damaged file told with its line.
TEST_F(CliTest, CoursesListTheDataDirectorysLibrary) {
    Result r = run("courses " + league);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "No courses.\n");

    Tee white;
    white.name = "White";
    white.ratingTenths = 712;
    white.slope = 128;
    white.front = NineRating{354, 126};
    white.par = {4, 4, 3, 5, 4, 4, 3, 4, 5, 4, 4, 3, 5, 4, 4, 3, 4, 5};
    white.strokeIndex = {7, 11, 15, 1, 9, 5, 17, 13, 3, 8, 12, 16, 2, 10, 6, 18, 14, 4};
    Tee red = white;
    red.name = "Red";
    red.holes = 9;
    red.ratingTenths = 351;
    red.slope = 120;
    red.front.reset();
    red.par.resize(9);
    red.strokeIndex = {4, 6, 8, 1, 5, 3, 9, 7, 2};
    ASSERT_TRUE(saveCourseLibrary(dir.string() + "/", CourseLibrary{{Course{"Pine Hills", {white, red}}}}));
    r = run("courses " + league);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "Pine Hills | White | 18 holes | par 72 | 71.2/128 | front 35.4/126\n"
              "Pine Hills | Red | 9 holes | par 36 | 35.1/120\n");

    std::ofstream(dir / courseLibraryFileName, std::ios::binary | std::ios::app) << "slope 999\n";
    r = run("courses " + league);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line "), std::string::npos) << r.err;
}

// check reads the courses too: their damage, and the nines they show were
// entered as totals (engine: NinesAsTotals).
TEST_F(CliTest, CheckReadsTheCourses) {
    std::ofstream(dir / courseLibraryFileName, std::ios::binary) << "not a course library\n";
    const Result r = run("check " + league);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(courseLibraryFileName), std::string::npos) << r.err;
}

TEST_F(CliTest, CheckReportsDamage) {
    Result r = run("check " + league);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    std::string scores = slurp(dir / "GOLF.SCR");
    std::ofstream(dir / "GOLF.SCR", std::ios::binary | std::ios::trunc) << scores.substr(0, scores.size() / 2);
    r = run("check " + league);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "Input past end of file error occured while loading file GOLF.SCR! The data in this file is "
              "corrupt and unreliable.\n");
}

// A league read short is damaged: check says so, recompute leaves every
// file as it was unless forced, and forced keeps the damaged file aside.
// Empty lines at the end of a file are no damage.
TEST_F(CliTest, ALeagueReadShortIsDamaged) {
    const std::string names = slurp(dir / "GOLF.NAM");
    const std::string scores = slurp(dir / "GOLF.SCR");
    const std::string today = slurp(dir / "GOLF.HLD");
    auto message = [](const std::string& description, const std::string& file) {
        return description + " error occured while loading file " + file +
               "! The data in this file is corrupt and unreliable.\n";
    };
    struct Case {
        const char* what;
        std::string file, bytes;
        std::vector<std::string> damagedFiles;
        std::string messages;
    };
    std::string fewer = names;
    fewer.replace(fewer.find("\r\n 12 \r\n"), 8, "\r\n 2 \r\n");
    const std::vector<Case> cases = {
        {"player count lowered from 12 to 2",
         "GOLF.NAM",
         fewer,
         {"GOLF.NAM", "GOLF.SCR"},
         message("Lines after the 2 players announced", "GOLF.NAM") +
             message("Lines after the 2 players of GOLF.NAM", "GOLF.SCR")},
        {"junk after the last player",
         "GOLF.SCR",
         scores + "junk\r\n",
         {"GOLF.SCR"},
         message("Lines after the 12 players of GOLF.NAM", "GOLF.SCR")},
        {"a player block after the last",
         "GOLF.SCR",
         scores + "1\r\n88\r\n04-02-2026\r\n 125 \r\n71.5\r\n",
         {"GOLF.SCR"},
         message("Lines after the 12 players of GOLF.NAM", "GOLF.SCR")},
        {"empty lines after the last player", "GOLF.SCR", scores + "\r\n\r\n", {}, ""},
    };
    // The league's files, and any copy kept of one.
    auto folder = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.find(".damaged-") != std::string::npos) files[name] = slurp(e.path());
        }
        for (const char* name : {"GOLF.NAM", "GOLF.SCR", "GOLF.HLD", "GOLF.LSD"}) files[name] = slurp(dir / name);
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        test::spill(dir / "GOLF.NAM", names);
        test::spill(dir / "GOLF.SCR", scores);
        test::spill(dir / "GOLF.HLD", today);
        test::spill(dir / c.file, c.bytes);
        const auto before = folder();

        const Result checked = run("check " + league);
        EXPECT_EQ(checked.code, c.damagedFiles.empty() ? 0 : 1);
        EXPECT_EQ(checked.err, c.messages);

        const Result refused = run("recompute " + league + " --today 12-12-2026");
        if (c.damagedFiles.empty()) {
            EXPECT_EQ(refused.code, 0) << refused.err;
            continue;
        }
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err.rfind(c.messages, 0), 0U) << refused.err;
        EXPECT_EQ(folder(), before);

        const Result forced = run("recompute " + league + " --today 12-12-2026 --force");
        EXPECT_EQ(forced.code, 0) << forced.err;
        for (const std::string& file : c.damagedFiles) {
            EXPECT_EQ(slurp(dir / (file + ".damaged-2026-12-12")), before.at(file)) << file;
        }
        EXPECT_EQ(run("check " + league).code, 0);
    }
}

TEST_F(CliTest, UsageErrorsExitWithTwoAndOneLine) {
    const std::vector<std::string> bad = {
        "",
        "frobnicate " + league,
        "handicaps",
        "handicaps " + league + " --frobnicate",
        "handicaps " + (dir / "NOPE").string(),
        "handicaps " + league + " --today 2026-13-01",
        "games " + league + " --player 99",
        "games " + league + " --player x",
        "report " + league,
        "report " + league + " --form wide",
        "records " + league + " --today",
        "games " + league + " --rules stableford",
        "games " + league + " --par x",
        "games " + league + " --par 0",
    };
    for (const std::string& args : bad) {
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    const Result help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: trelmo-cli COMMAND LEAGUE"), std::string::npos);
}

TEST_F(CliTest, ExtensionsMatchWithoutRegardToCase) {
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) {
        std::string lower = ext;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        fs::rename(dir / (std::string("GOLF") + ext), dir / ("golf" + lower));
    }
    const Result r = run("check " + (dir / "GOLF").string());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// Output that cannot be written fails the command, once told with its reason.
TEST_F(CliTest, OutputThatCannotBeWrittenFailsWithItsReason) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string told = "trelmo-cli: could not write standard output: " + systemErrorText(ENOSPC) + "\n";
    for (const std::string& args : {
             "handicaps '" + league + "'",
             "games '" + league + "'",
             "records '" + league + "'",
             "report '" + league + "' --form long",
             "report '" + league + "' --form handicaps --player 3",
             "export '" + league + "' --what games",
             "export '" + league + "' --what handicaps",
         }) {
        SCOPED_TRACE(args);
        const Result r = shell("{ '" + std::string(TRELMO_CLI_PATH) + "' " + args + " > /dev/full; }");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, told);
        // The same command to a file that takes it succeeds.
        EXPECT_EQ(run(args).code, 0);
    }
}

}  // namespace

#endif  // _WIN32
