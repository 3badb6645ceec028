// Generates a big league (5,000 players x 400 games by default), then times,
// in one run: reading its files line by line without parsing (the baseline),
// loading, saving, and computing every game's handicap and net score; and
// reports the peak memory of the load above the program at rest.
//
//   league_bench [players] [games] [directory]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "bench_league.h"
#include "bench_support.h"
#include "handicap/engine.h"
#include "league/dates.h"
#include "league/league_files.h"
#include "league/messages.h"

namespace sv = scorvale;
namespace fs = std::filesystem;
using scorvale::bench::Clock;
using scorvale::bench::seconds;
using scorvale::bench::statusKb;

namespace {

class CountingMessenger : public sv::Messenger {
public:
    sv::Answer show(const sv::Message& m) override {
        std::cerr << "message: " << m.text << "\n";
        ++count;
        return sv::Answer::ok;
    }
    int count = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int players = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int games = argc > 2 ? std::atoi(argv[2]) : 400;
    std::string dir = argc > 3 ? argv[3] : (fs::temp_directory_path() / "scorvale-bench").string();
    if (dir.back() != '/') dir += '/';
    fs::create_directories(dir);

    // Generate in a child so that its memory does not count in our peak.
    const pid_t child = fork();
    if (child == 0) {
        scorvale::bench::generateLeague(dir, players, games);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;

    const long restKb = statusKb("VmRSS");
    const double storedGames = static_cast<double>(players) * games;
    std::uintmax_t totalBytes = 0;
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) {
        const auto size = fs::file_size(dir + "BENCH" + ext);
        totalBytes += size;
        std::printf("file BENCH%s: %ju bytes\n", ext, static_cast<std::uintmax_t>(size));
    }
    std::printf("league: %d players x %d games = %.0f stored games, %ju bytes on disk\n", players, games, storedGames,
                totalBytes);

    // Each figure is the best of several runs: a shared machine only ever
    // makes a run slower.
    const int runs = 5;
    Clock::time_point t0, t1;

    // Baseline: the same files read line by line, nothing parsed.
    double baseline = 1e9;
    std::size_t lines = 0;
    for (int r = 0; r < runs; ++r) {
        lines = 0;
        t0 = Clock::now();
        for (const char* ext : {".NAM", ".SCR", ".HLD"}) {
            std::ifstream in(dir + "BENCH" + ext, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) ++lines;
        }
        t1 = Clock::now();
        baseline = std::min(baseline, seconds(t0, t1));
    }

    sv::LeagueData league;
    CountingMessenger messenger;
    double load = 1e9;
    long peakKb = 0;
    for (int r = 0; r < runs; ++r) {
        league = sv::LeagueData();
        league.dataDir = dir;
        league.leagueName = "BENCH";
        league.today = "06-15-2026";
        t0 = Clock::now();
        sv::loadLeagueFile(league, messenger);
        t1 = Clock::now();
        load = std::min(load, seconds(t0, t1));
        if (r == 0) peakKb = statusKb("VmHWM");
    }

    double compute = 1e9;
    long checksum = 0;
    std::vector<sv::Handicap> handicaps;
    for (int r = 0; r < runs; ++r) {
        checksum = 0;
        t0 = Clock::now();
        for (int p = 1; p <= league.highestPlayer; ++p) {
            const std::vector<sv::Game>& played = league.player(p).games;
            sv::handicapsOfPlayer(league, p, handicaps);
            for (std::size_t g = 0; g < played.size(); ++g) {
                checksum += sv::netScoreFor(played[g].score, handicaps[g].course, league.handicapFraction);
            }
        }
        t1 = Clock::now();
        compute = std::min(compute, seconds(t0, t1));
    }

    t0 = Clock::now();
    const sv::Result<> saved = sv::saveLeagueFile(league);
    t1 = Clock::now();
    const double save = seconds(t0, t1);
    if (!saved) std::cerr << "save failed: " << saved.failure().reason << "\n";

    const double bytesPerGame = (static_cast<double>(peakKb - restKb) * 1024.0) / storedGames;
    std::printf("best of %d runs each\n", runs);
    std::printf("baseline (read %zu lines, no parsing): %.3f s\n", lines, baseline);
    std::printf("load:    %.3f s  (%.2f x baseline; target <= 1.5)\n", load, load / baseline);
    std::printf("compute every game's handicap and net score: %.3f s  (%.2f x load; target <= 1.0)  [checksum %ld]\n",
                compute, compute / load, checksum);
    std::printf("save:    %.3f s\n", save);
    std::printf("memory:  at rest %ld KiB, peak %ld KiB, %.1f bytes per stored game above rest (target <= 64)\n",
                restKb, peakKb, bytesPerGame);
    std::printf("damage messages: %d\n", messenger.count);
    fs::remove_all(dir);
    return messenger.count == 0 && saved ? 0 : 1;
}
