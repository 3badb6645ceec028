// trelmo-cli export and import on copies of the sample league; the exported
// CSV is read back by Python's csv module, as a spreadsheet would read it.
// (POSIX only: it runs the programs through the shell.)
#ifndef _WIN32
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_harness.h"
#include "course_fixture.h"
#include "exchange/league_csv.h"
#include "league/hole_scores.h"
#include "league/league_files.h"
#include "reports/report_run.h"

namespace fs = std::filesystem;
using namespace scorvale;
using scorvale::test::lines;
using scorvale::test::slurp;
using scorvale::test::spill;

namespace {

using CliCsvTest = test::CliFixture;

// Python's csv module reads the file and prints one line per record: the
// field count, then the fields joined by "|".
const char* const pythonReader =
    "import csv, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
    "    for row in csv.reader(f, strict=True):\n"
    "        print(str(len(row)) + '|' + '|'.join(row))\n";

TEST_F(CliCsvTest, ExportedGamesReadInPythonLikeTheGamesCommand) {
    ASSERT_EQ(run("export '" + league + "' --what games --output '" + (dir / "games.csv").string() +
                  "' --today 08-20-2026 --decimal-comma")
                  .code,
              0);
    const std::string csv = slurp(dir / "games.csv");
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(csv.find("\r\n"), std::string::npos);
    spill(dir / "read.py", pythonReader);
    const auto py = shell("python3 '" + (dir / "read.py").string() + "' '" + (dir / "games.csv").string() + "'");
    ASSERT_EQ(py.code, 0) << py.err;
    const auto rows = lines(py.out);

    // The tab-separated games command gives the same figures.
    const auto games = lines(run("games '" + league + "' --today 08-20-2026").out);
    ASSERT_EQ(rows.size(), games.size());
    std::string heading =
        "35|player|name|slot|date|iso_date|gross|rating|slope|index|handicap|net|counted|lowest_net|"
        "adjusted|course|tee|part";
    for (int h = 1; h <= 18; ++h) heading += "|hole_" + std::to_string(h);
    EXPECT_EQ(rows[0], heading);
    LeagueData l = loaded();
    std::size_t row = 1;
    for (int p = 1; p <= l.highestPlayer; ++p) {
        if (!l.inUse(p)) continue;
        for (const GameFigures& g : workOutPlayer(l, static_cast<Int16>(p)).games) {
            ASSERT_LT(row, rows.size());
            const std::string& r = rows[row++];
            EXPECT_EQ(r.rfind("35|" + std::to_string(p) + "|" + l.playerName(p) + "|" + std::to_string(g.slot) + "|" +
                                  g.date + "|",
                              0),
                      0U)
                << r;
            EXPECT_NE(r.find("|" + std::to_string(g.gross) + "|"), std::string::npos) << r;
            // The figures after the dates carry a point, never the regional comma.
            const std::string figures = r.substr(r.find(g.date) + g.date.size());
            EXPECT_EQ(figures.find(','), std::string::npos) << r;
        }
    }
    EXPECT_EQ(row, rows.size());
}

TEST_F(CliCsvTest, ExportedHandicapsMatchTheHandicapsCommand) {
    const auto csv = run("export '" + league + "' --what handicaps");
    ASSERT_EQ(csv.code, 0) << csv.err;
    const auto tabs = lines(run("handicaps '" + league + "'").out);
    const auto rows = lines(csv.out);
    ASSERT_EQ(rows.size(), tabs.size());
    EXPECT_EQ(rows[0], "player,name,games,index,handicap,max_index\r");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::istringstream t(tabs[i]);
        std::string number, name, games, index, handicap;
        std::getline(t, number, '\t');
        std::getline(t, name, '\t');
        std::getline(t, games, '\t');
        std::getline(t, index, '\t');
        std::getline(t, handicap, '\t');
        if (index.rfind('.', 0) == 0) index = "0" + index;  // the plain text has no zero before the point
        EXPECT_EQ(rows[i].rfind(number + "," + name + "," + games + "," + index + "," + handicap + ",", 0), 0U)
            << rows[i];
    }
}

TEST_F(CliCsvTest, ExportUsageErrors) {
    EXPECT_EQ(run("export '" + league + "'").code, 2);
    EXPECT_EQ(run("export '" + league + "' --what players").code, 2);
    EXPECT_EQ(run("import '" + league + "'").code, 2);
    spill(dir / "one.csv", "1,08-20-2026,79\n");
    const std::string scr = slurp(dir / "GOLF.SCR");
    EXPECT_EQ(run("import '" + league + "' '" + (dir / "one.csv").string() + "' --rules whs").code, 2);
    EXPECT_EQ(slurp(dir / "GOLF.SCR"), scr);
}

TEST_F(CliCsvTest, ImportEntersAGoodFileAndSavesIt) {
    const LeagueData before = loaded();
    spill(dir / "week.csv",
          "player,date,gross,rating,slope\r\n"
          "1,08-20-2026,79\r\n"
          "\"" +
              before.playerName(2) + "\",2026-08-19,95,70.1,118\r\n");
    const auto r = run("import '" + league + "' '" + (dir / "week.csv").string() + "' --today 08-20-2026");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("2 games entered"), std::string::npos) << r.out;
    const LeagueData after = loaded();
    const auto& one = after.player(1).games;
    const auto& two = after.player(2).games;
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one.back().score, 79);
    EXPECT_EQ(one.back().date, "08-20-2026");
    EXPECT_EQ(one.back().rating, before.defaultRating);
    EXPECT_EQ(two.back().date, "2026-08-19");
    EXPECT_FLOAT_EQ(two.back().slope, 118.0F);
    // Today's game made today's records, and the history holds today.
    EXPECT_NE(slurp(dir / "GOLF.HLD").find("08-20-2026"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "GOLF.LSD"));
}

TEST_F(CliCsvTest, ImportRefusesABadFileWholeAndChangesNothing) {
    const std::string scr = slurp(dir / "GOLF.SCR");
    spill(dir / "bad.csv",
          "1,08-20-2026,79\n"
          "Nobody,08-20-2026,80\n"
          "2,08-20-2026,-3\n"
          "3,08-20-2026\n");
    const auto r = run("import '" + league + "' '" + (dir / "bad.csv").string() + "' --today 08-20-2026");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 2: unknown player Nobody"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 3: Invalid score value."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 4: 2 columns"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("line 1:"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(dir / "GOLF.SCR"), scr);
    EXPECT_FALSE(fs::exists(dir / "GOLF.LSD"));
    EXPECT_EQ(run("import '" + league + "' '" + (dir / "missing.csv").string() + "'").code, 1);
}

// A round played hole by hole comes in with its holes, which the league
// keeps; the games command shows the adjusted gross its handicap counted.
TEST_F(CliCsvTest, ImportedHolesGiveTheGamesTheirAdjustedGross) {
    spill(dir / courseLibraryFileName, courseLibraryText(test::sampleLibrary()));
    std::vector<int> scores = test::whiteTee().par;
    scores[0] = 15;  // a disaster on a par 4: more than any handicap lets count
    std::string row = "1,08-20-2026,,,,Pine Hills,White";
    int gross = 0;
    for (int s : scores) {
        row += "," + std::to_string(s);
        gross += s;
    }
    spill(dir / "holes.csv", "player,date,gross,rating,slope,course,tee,hole_1\r\n" + row + "\r\n");
    const auto r = run("import '" + league + "' '" + (dir / "holes.csv").string() + "' --today 08-20-2026");
    ASSERT_EQ(r.code, 0) << r.err;
    const LeagueData after = loaded();
    const auto& games = after.player(1).games;
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games.back().score, gross);
    EXPECT_FLOAT_EQ(games.back().rating, 71.2F);
    EXPECT_FLOAT_EQ(games.back().slope, 128.0F);
    const GameHoles* kept = holesOfGame(after, 1, static_cast<int>(games.size()));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->scores, scores);

    const auto shown = run("games '" + league + "' --player 1 --today 08-20-2026");
    ASSERT_EQ(shown.code, 0) << shown.err;
    const auto out = lines(shown.out);
    ASSERT_EQ(out.size(), games.size() + 1);
    const std::string& last = out.back();
    const int adjusted = std::stoi(last.substr(last.rfind('\t') + 1));
    EXPECT_LT(adjusted, gross) << last;
    EXPECT_GE(adjusted, gross - 15 + 4 + 2) << last;  // a double bogey at least

    // A library that cannot be read: a row that needs a tee is refused, and
    // the damage told.
    spill(dir / courseLibraryFileName, "not a course library\n");
    const std::string scr = slurp(dir / "GOLF.SCR");
    const auto refused = run("import '" + league + "' '" + (dir / "holes.csv").string() + "' --today 08-20-2026");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("line 2: no course Pine Hills in the course library"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("could not be read"), std::string::npos) << refused.err;
    EXPECT_EQ(slurp(dir / "GOLF.SCR"), scr);
}

// Export writes through the one safe write: a link at the file's name, or at
// a name its temporary might take, is never written through.
TEST_F(CliCsvTest, ExportReplacesAPlantedLinkAndLeavesItsTargetAlone) {
    const fs::path victim = root / "victim.txt";
    spill(victim, "precious");
    const fs::path out = dir / "out.csv";
    fs::create_symlink(victim, out);
    for (const char* temporary : {"out.csv.new", "out.csv.part"}) fs::create_symlink(victim, dir / temporary);

    const auto r = run("export '" + league + "' --what handicaps --output '" + out.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(out));
    EXPECT_EQ(slurp(out).rfind("\xEF\xBB\xBFplayer,name,games,index,handicap,max_index\r\n", 0), 0U);
    // The planted temporaries are left as they were.
    for (const char* temporary : {"out.csv.new", "out.csv.part"}) {
        EXPECT_TRUE(fs::is_symlink(dir / temporary)) << temporary;
        EXPECT_EQ(fs::read_symlink(dir / temporary), victim) << temporary;
    }

    // A file that cannot be written is told with its reason.
    const auto failed = run("export '" + league + "' --what games --output '" + (root / "no/such.csv").string() + "'");
    EXPECT_EQ(failed.code, 1);
    EXPECT_NE(failed.err.find("could not write " + (root / "no/such.csv").string() + ": "), std::string::npos)
        << failed.err;
}

TEST_F(CliCsvTest, ImportRefusesOutsideBytesAndAFileTooLarge) {
    const std::string scr = slurp(dir / "GOLF.SCR");
    // Lines ended by CR alone.
    spill(dir / "bad.csv",
          "1,08-20-2026,79\r2,08-20-2026,8" + std::string(1, '\0') + "8\r3,08-20-2026,80,\"71,5\",113\r");
    const auto r = run("import '" + league + "' '" + (dir / "bad.csv").string() + "' --today 08-20-2026");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 2: the gross holds a NUL byte"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 3: the rating 71,5 has a decimal comma"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("line 1:"), std::string::npos) << r.err;

    // Refused unread: larger than any import file.
    { std::ofstream(dir / "large.csv") << "player,date,gross\r\n"; }
    fs::resize_file(dir / "large.csv", importFileBound + 1);
    const auto large = run("import '" + league + "' '" + (dir / "large.csv").string() + "'");
    EXPECT_EQ(large.code, 1);
    EXPECT_NE(large.err.find("it is larger than 8 MB"), std::string::npos) << large.err;
    EXPECT_EQ(slurp(dir / "GOLF.SCR"), scr);
}

}  // namespace
#endif
