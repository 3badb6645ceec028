// trelmo-cli as a user runs it on a damaged league, on a league another
// program holds, from an unprivileged account, and for scripted backups.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "cli_harness.h"
#include "league/league_files.h"
#include "league/league_lock.h"

namespace fs = std::filesystem;
using namespace scorvale;

namespace {

using Result = test::CliResult;
using test::slurp;

class CliSafety : public test::CliFixture {
protected:
    std::map<std::string, std::string> set(const fs::path& folder) const {
        std::map<std::string, std::string> s;
        for (const char* ext : {".NAM", ".SCR", ".HLD", ".LSD"}) s[ext] = slurp(folder / (std::string("GOLF") + ext));
        return s;
    }
};

TEST_F(CliSafety, ADamagedLeagueIsSavedOnlyWithForceAndThenKeepsItsOriginal) {
    const std::string scores = slurp(root / "data" / "GOLF.SCR");
    // One score too large for a number: the rest of the file cannot be read.
    std::string damaged = scores;
    damaged.replace(damaged.find("\r\n84\r\n") + 2, 2, "99999999999");
    std::ofstream(root / "data" / "GOLF.SCR", std::ios::binary) << damaged;
    const auto before = set(root / "data");

    const Result refused = run("recompute " + league + " --today 12-12-2026");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("Overflow error occured while loading file GOLF.SCR! The data in this file is corrupt "
                               "and unreliable."),
              std::string::npos);
    EXPECT_NE(refused.err.find("GOLF was not saved"), std::string::npos) << refused.err;
    EXPECT_EQ(set(root / "data"), before);

    const Result forced = run("recompute " + league + " --today 12-12-2026 --force");
    EXPECT_EQ(forced.code, 0) << forced.err;
    const fs::path kept = root / "data" / "GOLF.SCR.damaged-2026-12-12";
    EXPECT_EQ(slurp(kept), damaged);
    EXPECT_NE(forced.err.find(kept.string()), std::string::npos) << forced.err;
    EXPECT_EQ(run("check " + league + " --today 12-12-2026").code, 0);
}

TEST_F(CliSafety, ACommandThatSavesLeavesALeagueOpenElsewhereAlone) {
    const auto before = set(root / "data");
    // This test program is the other program.
    LeagueLock other;
    ASSERT_TRUE(other.acquire((root / "data").string() + "/", "GOLF"));
    const Result r = run("recompute " + league);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("GOLF is open in another Scorvale program"), std::string::npos) << r.err;
    EXPECT_EQ(set(root / "data"), before);
    // Reading is still allowed.
    EXPECT_EQ(run("handicaps " + league).code, 0);
    other.release();
    EXPECT_EQ(run("recompute " + league).code, 0);
}

TEST_F(CliSafety, TwoProgramsRecomputingAtOnceNeverFailASave) {
    std::vector<std::thread> runs;
    std::vector<Result> results(16);
    for (std::size_t i = 0; i < results.size(); ++i) {
        runs.emplace_back([&, i] { results[i] = run("recompute " + league + " --today 12-12-2026"); });
    }
    for (std::thread& t : runs) t.join();
    int saved = 0;
    for (const Result& r : results) {
        if (r.code == 0) {
            ++saved;
        } else {
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("GOLF is open in another Scorvale program"), std::string::npos) << r.err;
        }
    }
    EXPECT_GE(saved, 1);
    const Result check = run("check " + league + " --today 12-12-2026");
    EXPECT_EQ(check.code, 0) << check.err;
    for (const auto& e : fs::directory_iterator(root / "data")) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name.rfind("GOLF.", 0) == 0 && name.size() == 8) << name;
    }
}

TEST_F(CliSafety, BackupAndRetrieveMoveTheLeagueAsAWhole) {
    fs::create_directories(root / "stick");
    const std::string stick = (root / "stick").string();
    std::ofstream(root / "data" / "GOLF.LSD", std::ios::binary)
        << "08-20-2026:\r\nLowest gross score= 70 earned by A\r\n";
    const auto original = set(root / "data");

    const Result b = run("backup " + league + " " + stick);
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(b.out, "Copied GOLF.nam\nCopied GOLF.scr\nCopied GOLF.hld\nCopied GOLF.lsd\nDone GOLF\nDone all.\n");
    EXPECT_EQ(set(root / "stick"), original);

    std::ofstream(root / "data" / "GOLF.SCR", std::ios::binary) << "changed";
    const Result r = run("retrieve " + league + " " + stick);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(set(root / "data"), original);

    struct Case {
        const char* label;
        std::string args;
        int code;
        const char* err;
    };
    const std::vector<Case> cases = {
        {"no such backup directory", "backup " + league + " " + stick + "/none", 2, "does not exist"},
        {"no such data directory", "backup " + (root / "none" / "GOLF").string() + " " + stick, 2, "does not exist"},
        {"no league there", "retrieve " + (root / "data" / "OTHER").string() + " " + stick, 1, "no league file OTHER"},
        {"a directory missing", "backup " + league, 2, "needs a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Result x = run(c.args);
        EXPECT_EQ(x.code, c.code);
        EXPECT_NE(x.err.find(c.err), std::string::npos) << x.err;
    }
}

TEST_F(CliSafety, AMissingDataDirectoryIsNamedAsSuch) {
    const Result r = run("records " + (root / "gone" / "GOLF").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("directory " + (root / "gone").string() + "/ does not exist"), std::string::npos) << r.err;
}

// The commands of the report, as an ordinary user: a scores file that
// user cannot read is never replaced.
TEST_F(CliSafety, AnUnreadableScoresFileSurvivesAnUnprivilegedUser) {
    if (::geteuid() != 0 || std::system("command -v setpriv > /dev/null") != 0) {
        GTEST_SKIP() << "needs root to become nobody";
    }
    const std::string asNobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups";
    fs::permissions(root, fs::perms::all);
    const std::string chown = "chown -R nobody:nogroup '" + (root / "data").string() + "'";
    ASSERT_EQ(std::system(chown.c_str()), 0);
    fs::permissions(root / "data" / "GOLF.SCR", fs::perms::none);
    const std::string scores = slurp(root / "data" / "GOLF.SCR");

    for (const char* force : {"", " --force"}) {
        SCOPED_TRACE(force);
        const Result r = run("recompute " + league + force, asNobody);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("Permission denied error occured while loading file GOLF.SCR"), std::string::npos)
            << r.err;
        EXPECT_EQ(slurp(root / "data" / "GOLF.SCR"), scores);
    }
    // Readable again, the league is whole.
    fs::permissions(root / "data" / "GOLF.SCR", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(run("check " + league, asNobody).code, 0);
}

// ---------------------------------------------------------------- the store under several programs

// Imports beside programs that only read: every import lands, no reader
// ever changes a file or meets a torn league.
TEST_F(CliSafety, ImportsBesideReadersAllLandAndNothingIsTorn) {
    constexpr int imports = 24;
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    std::vector<std::vector<Result>> seen(3);
    const char* commands[] = {"check ", "records ", "handicaps "};
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            for (int i = 0; i < 400 && !done; ++i) seen[r].push_back(run(commands[r] + league + " --today 09-30-2026"));
        });
    }
    std::vector<Result> results;
    for (int i = 0; i < imports; ++i) {
        const fs::path csv = root / ("import" + std::to_string(i) + ".csv");
        test::spill(csv, "1,09-" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + "-2026," +
                             std::to_string(70 + i % 20) + "\n");
        results.push_back(run("import " + league + " '" + csv.string() + "' --today 09-30-2026"));
    }
    done = true;
    for (std::thread& t : readers) t.join();
    for (const Result& r : results) EXPECT_EQ(r.code, 0) << r.err;
    for (const auto& runs : seen) {
        for (const Result& r : runs) EXPECT_EQ(r.code, 0) << r.err;
    }
    // Every import is in the league: the player's latest games are the last ones imported.
    const LeagueData l = loaded("09-30-2026");
    const auto& games = l.player(1).games;
    ASSERT_EQ(games.size(), 20U);
    for (int k = 0; k < 20; ++k) {
        const int i = imports - 20 + k;
        EXPECT_EQ(games[static_cast<std::size_t>(k)].score, 70 + i % 20) << k;
    }
    for (const auto& e : fs::directory_iterator(root / "data")) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name.rfind("GOLF.", 0) == 0 && name.size() == 8 && name != "GOLF.CLK" && name != "GOLF.LCK")
            << name;
    }
}

// A lock that cannot be taken is a refusal that names the lock file; the
// league is never saved without one, and reading goes on.
TEST_F(CliSafety, ALockFileThatCannotBeUsedRefusesEverySave) {
    const fs::path lock = root / "data" / "GOLF.LCK";
    const fs::path csv = root / "one.csv";
    test::spill(csv, "1,09-01-2026,80\n");
    struct Case {
        const char* label;
        std::function<void()> plant;
        std::string prefix;
        const char* reason;
    };
    const bool canBeNobody = ::geteuid() == 0 && std::system("command -v setpriv > /dev/null") == 0;
    std::vector<Case> cases = {
        {"a dangling link", [&] { fs::create_symlink(root / "nowhere", lock); }, "",
         "Too many levels of symbolic links"},
        {"a directory", [&] { fs::create_directory(lock); }, "", "Is a directory"},
    };
    if (canBeNobody) {
        // Another user's lock file in a folder both may write.
        cases.push_back({"another user's file",
                         [&] {
                             test::spill(lock, "4711\n");
                             fs::permissions(root, fs::perms::all);
                             fs::permissions(root / "data", fs::perms::all);
                             fs::permissions(root / "data" / "GOLF.NAM", fs::perms::all);
                         },
                         "setpriv --reuid=nobody --regid=nogroup --clear-groups", "Permission denied"});
    }
    const auto before = set(root / "data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.plant();
        for (const std::string& command : {"import " + league + " '" + csv.string() + "'", "recompute " + league}) {
            const Result r = run(command, c.prefix);
            EXPECT_EQ(r.code, 1) << command;
            EXPECT_NE(r.err.find("GOLF cannot be locked: its lock file " + lock.string() + " cannot be used (" +
                                 c.reason + "); nothing was changed"),
                      std::string::npos)
                << r.err;
        }
        EXPECT_EQ(set(root / "data"), before);
        EXPECT_EQ(run("handicaps " + league, c.prefix).code, 0);
        fs::remove_all(lock);
    }
}

// A scheduled backup while the desktop program has the league open, and
// one that meets a save cut off after its commit marker: a whole league,
// and nothing changed where it was read.
TEST_F(CliSafety, ABackupBesideAnOpenLeagueCopiesItWhole) {
    fs::create_directories(root / "stick");
    const std::string stick = (root / "stick").string();
    LeagueLock desktop;
    ASSERT_TRUE(desktop.acquire((root / "data").string() + "/", "GOLF"));
    Result b = run("backup " + league + " " + stick);
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(set(root / "stick"), set(root / "data"));

    // The new scores and today files written and committed, not yet renamed.
    const auto old = set(root / "data");
    std::string scores = old.at(".SCR");
    scores.replace(0, 4, "99\r\n");
    test::spill(root / "data" / "GOLF.SCR.new", scores);
    test::spill(root / "data" / "GOLF.HLD.new", "09-30-2026\r\n 99 \r\n 1 \r\n 32000 \r\n 0 \r\n");
    test::spill(root / "data" / "GOLF.commit", "GOLF.SCR\tGOLF.SCR.new\r\nGOLF.HLD\tGOLF.HLD.new\r\n");
    b = run("backup " + league + " " + stick);
    ASSERT_EQ(b.code, 0) << b.err;
    auto expected = old;
    expected[".SCR"] = scores;
    expected[".HLD"] = "09-30-2026\r\n 99 \r\n 1 \r\n 32000 \r\n 0 \r\n";
    EXPECT_EQ(set(root / "stick"), expected);
    EXPECT_EQ(set(root / "data"), old);
    EXPECT_TRUE(fs::exists(root / "data" / "GOLF.commit"));
    EXPECT_TRUE(fs::exists(root / "data" / "GOLF.SCR.new"));
}

}  // namespace
#endif
