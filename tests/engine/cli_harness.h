// Runs trelmo-cli through the shell on a private copy of the sample league.
// (POSIX only.)
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "league/league_files.h"
#include "league_fixture.h"

namespace scorvale::test {

struct CliResult {
    int code = -1;
    std::string out, err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void spill(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// `root` is the test's own folder; the league GOLF sits in `dir` below it,
// so what a command prints never lands among the league's files.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("trelmo-cli-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root);
        dir = root / "data";
        std::filesystem::create_directories(dir);
        for (const char* ext : {".NAM", ".SCR", ".HLD"}) {
            std::filesystem::copy_file(std::filesystem::path(SCORVALE_SAMPLES) / (std::string("GOLF") + ext),
                                       dir / (std::string("GOLF") + ext));
        }
        league = (dir / "GOLF").string();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Safe to call from several threads at once: each call has its own
    // output files.
    CliResult shell(const std::string& command) {
        const std::string n = std::to_string(++outputs);
        const auto out = root / ("out" + n);
        const auto err = root / ("err" + n);
        const std::string cmd = command + " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
        const int status = std::system(cmd.c_str());
        CliResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return r;
    }

    // `prefix` runs the program under another command (setpriv ...).
    CliResult run(const std::string& args, const std::string& prefix = "") {
        return shell(prefix + " '" + TRELMO_CLI_PATH + "' " + args);
    }

    LeagueData loaded(const std::string& today = "08-20-2026") const {
        LeagueData l;
        l.dataDir = dir.string() + "/";
        l.leagueName = "GOLF";
        l.today = today;
        l.clearRecords();
        RecordingMessenger m;
        loadLeagueFile(l, m);
        EXPECT_TRUE(m.shown.empty());
        return l;
    }

    std::filesystem::path root, dir;
    std::string league;
    std::atomic<int> outputs{0};
};

}  // namespace scorvale::test
