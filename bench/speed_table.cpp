// The speed table: every row of the speed figures from one run. Makes the
// big league (5,000 players x 400 games by default) in each of its two
// shapes (bench_league.h), then for each command runs a baseline and the
// command in turn, as separate processes, a number of pairs, and prints the
// median ratio of their CPU times (user + system):
//
//   handicaps, games, report --form long, report --form short
//       against reading BENCH.NAM, .SCR and .HLD line by line;
//   publish (the web pages)
//       against writing the Long Form's Report.txt;
//   recompute (records, save, history)
//       against cp of the three files and sync; once as the benchmark
//       repeats it (the records already right, so the scores file stays),
//       and once with the season's low gross made wrong before each run,
//       so that the scores file is written whole (no target: for reference);
//   import of 10,000 and of 100,000 rows entered hole by hole (nines) into a
//       league of 12 players x 20 games, each run on a fresh copy: CPU time
//       per row, which stays the same as the rows grow tenfold;
//   alphabetical order of 32,767 players
//       CPU time of the order itself (median), in milliseconds;
//   desktop "Save to file", Long Form and Short Form, all players
//       CPU time of the desktop program's report (desktop_report_bench,
//       when the desktop program is built), in seconds.
//
// CPU time, not wall time: the machine may be shared, and another program
// running at the same time then costs this one little.
//
//   speed_table [pairs] [players] [games] [directory]
//   speed_table --generate DIRECTORY [four-tees]   only makes the league, DIRECTORY/BENCH
//
// SCORVALE_BENCH_CLI and SCORVALE_BENCH_DESKTOP name an earlier build's
// programs: each pair then runs that build's command too, the two builds in
// turn (which goes first alternates), and the table gives both ratios. A
// machine whose speed drifts from minute to minute then moves both alike.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench_league.h"
#include "reports/report_run.h"

namespace sv = scorvale;
namespace fs = std::filesystem;

namespace {

double childrenCpu() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double processCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU seconds of a program run to its end (with whatever it starts),
// its standard output to /dev/null; negative when it failed.
double runCpu(const std::vector<std::string>& args) {
    const double before = childrenCpu();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double cpu = childrenCpu() - before;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return cpu;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Makes the league's season low gross (the scores file's first line) 1, a
// score no game of it has, so that the next recompute puts it right.
int spoilRecords(const std::string& league) {
    const std::string path = league + ".SCR";
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string::npos) return 1;
    bytes.replace(0, end, "1");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return out ? 0 : 1;
}

// The baseline: the three files read line by line, nothing parsed.
int readLines(const std::string& dir) {
    std::size_t lines = 0;
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) {
        std::ifstream in(dir + "BENCH" + ext, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) ++lines;
    }
    std::printf("%zu\n", lines);
    return 0;
}

struct Row {
    const char* work;
    std::vector<std::string> command;
    std::vector<std::string> baseline;
    double target;  // 0: none, the row is for reference
    // Run before each pair, its time not counted.
    std::vector<std::string> prepare = {};
};

sv::LeagueData namesOnly(int players, std::mt19937& rng) {
    sv::LeagueData league;
    league.maxPlayers = static_cast<sv::Int16>(players);
    league.gamesPerPlayer = 6;
    league.createLists();
    std::uniform_int_distribution<int> letter(0, 51);
    for (int p = 1; p <= players; ++p) {
        auto& name = league.player(p).name;
        for (int c = 0; c < 8; ++c) {
            const int l = letter(rng);
            name.push_back(static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26));
        }
    }
    league.highestPlayer = static_cast<sv::Int16>(players);
    return league;
}

// One build's runs of a row: each run's ratio to its pair's baseline, their
// CPU time in all, and whether one failed.
struct Timed {
    std::vector<double> ratios;
    double work = 0.0;
    bool failed = false;
};

// The command rows on the league in `dir`, with `before` (empty: none) the
// earlier build's trelmo-cli; false when a command failed.
bool runRows(const std::string& dir, const std::string& self, const std::string& cli, const std::string& before,
             int pairs, const char* shape, bool& allMet) {
    const std::string league = dir + "BENCH";
    const std::vector<std::string> readBaseline = {self, "--read-lines", dir};
    const std::vector<std::string> copyBaseline = {
        "/bin/sh", "-c", "cp " + league + ".NAM " + league + ".SCR " + league + ".HLD " + dir + "copy/ && sync"};
    const std::vector<std::string> today = {"--today", "06-15-2026"};
    auto cmd = [&](std::vector<std::string> a) {
        a.insert(a.begin(), cli);
        a.insert(a.end(), today.begin(), today.end());
        return a;
    };
    const std::vector<Row> rows = {
        {"trelmo-cli handicaps", cmd({"handicaps", league}), readBaseline, 1.3},
        {"trelmo-cli games", cmd({"games", league}), readBaseline, 3.0},
        {"trelmo-cli report --form long", cmd({"report", league, "--form", "long"}), readBaseline, 4.0},
        {"trelmo-cli report --form short", cmd({"report", league, "--form", "short"}), readBaseline, 3.0},
        {"trelmo-cli recompute (vs cp + sync)", cmd({"recompute", league}), copyBaseline, 5.0},
        {"trelmo-cli recompute, records put right (vs cp + sync)",
         cmd({"recompute", league}),
         copyBaseline,
         0.0,
         // Its writes, and the last command's, reach the disk before each run.
         {"/bin/sh", "-c", "'" + self + "' --spoil-records '" + league + "' && sync"}},
        // The site replaced whole each time, as a secretary publishes week after week.
        {"trelmo-cli publish (vs report --form long --output Report.txt)", cmd({"publish", league, dir + "site"}),
         cmd({"report", league, "--form", "long", "--output", dir + "Report.txt"}), 3.0},
    };

    for (const Row& row : rows) {
        std::vector<std::string> earlier = row.command;
        earlier[0] = before;
        Timed now;
        Timed then;
        then.failed = before.empty();
        // A command that fails (one the earlier build lacks) is named and passed over.
        auto time = [&](const std::vector<std::string>& command, double baseline, Timed& t) {
            if (t.failed) return;
            if (!row.prepare.empty() && runCpu(row.prepare) < 0.0) {
                t.failed = true;
                return;
            }
            const double w = runCpu(command);
            if (w < 0.0) {
                t.failed = true;
                return;
            }
            t.ratios.push_back(w / baseline);
            t.work += w;
        };
        double base = 0.0;
        for (int i = 0; i < pairs && !now.failed; ++i) {
            if (!row.prepare.empty() && runCpu(row.prepare) < 0.0) now.failed = true;
            const double b = runCpu(row.baseline);
            if (b <= 0.0) now.failed = true;
            if (now.failed) break;
            base += b;
            if (i % 2 == 0) {
                time(row.command, b, now);
                time(earlier, b, then);
            } else {
                time(earlier, b, then);
                time(row.command, b, now);
            }
        }
        auto cell = [&](const Timed& t) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2fx (%.3f s / %.3f s)", median(t.ratios),
                          t.work / static_cast<double>(t.ratios.size()), base / pairs);
            return std::string(text);
        };
        const std::string earlierCell = before.empty() ? "" : (then.failed ? "failed | " : cell(then) + " | ");
        if (now.failed) {
            std::printf("| %s | %s | %sfailed | | |\n", shape, row.work, earlierCell.c_str());
            allMet = false;
            continue;
        }
        const double r = median(now.ratios);
        if (row.target == 0.0) {
            std::printf("| %s | %s | %s%s | none | |\n", shape, row.work, earlierCell.c_str(), cell(now).c_str());
        } else {
            allMet = allMet && r <= row.target;
            std::printf("| %s | %s | %s%s | <= %.1fx | %s |\n", shape, row.work, earlierCell.c_str(), cell(now).c_str(),
                        row.target, r <= row.target ? "yes" : "NO");
        }
        std::fflush(stdout);
    }

    // The desktop program's report of every player, by each build in turn.
    const char* earlierDesktop = std::getenv("SCORVALE_BENCH_DESKTOP");
    const std::string desktop = DESKTOP_BENCH_PATH;
    const std::string beforeDesktop = earlierDesktop != nullptr ? earlierDesktop : "";
    for (const auto& [form, target] : {std::pair<std::string, double>{"long", 5.0}, {"short", 3.0}}) {
        const char* name = form == "long" ? "Long Form" : "Short Form";
        const std::string earlierCell = before.empty() ? "" : (beforeDesktop.empty() ? "not given | " : "");
        if (desktop.empty() || !fs::exists(desktop)) {
            std::printf("| %s | desktop \"Save to file\", %s, all players | %snot built | <= %.0f s | |\n", shape, name,
                        earlierCell.c_str(), target);
            continue;
        }
        std::vector<double> times;
        std::vector<double> earlierTimes;
        for (int i = 0; i < std::max(1, pairs / 2); ++i) {
            auto earlierRun = [&] { return beforeDesktop.empty() ? 0.0 : runCpu({beforeDesktop, league, form}); };
            const double e1 = i % 2 == 1 ? earlierRun() : 0.0;
            const double t = runCpu({desktop, league, form});
            const double e = i % 2 == 0 ? earlierRun() : e1;
            if (t < 0.0 || e < 0.0) {
                std::printf("| %s | desktop \"Save to file\", %s, all players | failed | | |\n", shape, name);
                return false;
            }
            times.push_back(t);
            earlierTimes.push_back(e);
        }
        const double s = median(times);
        char earlier[32] = "";
        if (!before.empty() && !beforeDesktop.empty())
            std::snprintf(earlier, sizeof earlier, "%.2f s | ", median(earlierTimes));
        allMet = allMet && s <= target;
        std::printf("| %s | desktop \"Save to file\", %s, all players | %s%s%.2f s | <= %.0f s | %s |\n", shape, name,
                    earlierCell.c_str(), earlier, s, target, s <= target ? "yes" : "NO");
    }
    return true;
}

// The import of rows entered hole by hole, 10,000 and then 100,000, each run
// into a fresh copy of a small league: the time per row stays the same.
bool importRows(const std::string& dir, const std::string& cli, const std::string& before, int pairs, bool& allMet) {
    const std::string pristine = dir + "import/";
    const std::string work = dir + "import-work/";
    fs::create_directories(pristine);
    fs::create_directories(work);
    sv::bench::generateLeague(pristine, 12, 20);
    {
        std::ofstream courses(pristine + "COURSES.DAT", std::ios::binary);
        courses << "Scorvale courses 1\ncourse Lakeside Nine\ntee Red\nholes 9\nrating 35.1\nslope 120\n"
                   "par 4 3 4 5 4 3 4 4 5\nindex 5 9 1 7 3 8 2 6 4\n";
    }
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> hole(3, 7);
    double perRow10k = 0.0;
    for (const int rows : {10000, 100000}) {
        const std::string csv = dir + "rows-" + std::to_string(rows) + ".csv";
        {
            std::ofstream out(csv, std::ios::binary);
            for (int i = 0; i < rows; ++i) {
                out << 1 + i % 12 << ",06-" << (i % 28 < 9 ? "0" : "") << 1 + i % 28 << "-2026,,,,Lakeside Nine,Red";
                for (int h = 0; h < 9; ++h) out << ',' << hole(rng);
                out << "\r\n";
            }
        }
        const std::vector<std::string> fresh = {"/bin/sh", "-c", "rm -f " + work + "* && cp " + pristine + "* " + work};
        auto timed = [&](const std::string& program) {
            std::vector<double> t;
            for (int i = 0; i < std::max(1, pairs / 2); ++i) {
                if (runCpu(fresh) < 0.0) return -1.0;
                const double s = runCpu({program, "import", work + "BENCH", csv, "--today", "06-15-2026"});
                if (s < 0.0) return -1.0;
                t.push_back(s);
            }
            return median(t);
        };
        const double s = timed(cli);
        if (s < 0.0) {
            std::printf("| hole rows | trelmo-cli import of %d rows of nine holes | failed | | |\n", rows);
            return false;
        }
        const double perRow = s / rows * 1e6;
        char earlier[48] = "";
        if (!before.empty()) {
            const double e = timed(before);
            if (e < 0.0) {
                std::snprintf(earlier, sizeof earlier, "failed | ");
            } else {
                std::snprintf(earlier, sizeof earlier, "%.2f s | ", e);
            }
        }
        if (rows == 10000) {
            perRow10k = perRow;
            std::printf(
                "| hole rows | trelmo-cli import of %d rows of nine holes | %s%.2f s (%.1f us a row) | none | |\n",
                rows, earlier, s, perRow);
        } else {
            const bool met = perRow <= 1.5 * perRow10k;
            allMet = allMet && met;
            std::printf(
                "| hole rows | trelmo-cli import of %d rows of nine holes | %s%.2f s (%.1f us a row) | <= 1.5x "
                "the time a row at 10000 | %s |\n",
                rows, earlier, s, perRow, met ? "yes" : "NO");
        }
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--read-lines") return readLines(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--spoil-records") return spoilRecords(argv[2]);
    // The league alone, to look at or profile: --generate DIRECTORY [four-tees]
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--generate") {
        std::string to = argv[2];
        if (to.back() != '/') to += '/';
        fs::create_directories(to);
        const bool fourTees = argc == 4 && std::string(argv[3]) == "four-tees";
        sv::bench::generateLeague(to, 5000, 400,
                                  fourTees ? sv::bench::LeagueShape::fourTees : sv::bench::LeagueShape::dated);
        return 0;
    }
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 5;
    const int players = argc > 2 ? std::atoi(argv[2]) : 5000;
    const int games = argc > 3 ? std::atoi(argv[3]) : 400;
    std::string dir = argc > 4 ? argv[4] : (fs::temp_directory_path() / "scorvale-speed").string();
    if (dir.back() != '/') dir += '/';
    fs::remove_all(dir);
    fs::create_directories(dir + "copy");
    const std::string self = fs::canonical("/proc/self/exe").string();
    const char* earlierCli = std::getenv("SCORVALE_BENCH_CLI");
    const std::string cli = TRELMO_CLI_PATH;
    const std::string before = earlierCli != nullptr ? earlierCli : "";

    std::printf("league: %d players x %d games, two shapes; %d pairs per row, CPU time, median ratio\n\n", players,
                games, pairs);
    if (before.empty()) {
        std::printf("| league | work | ratio | target | met |\n|---|---|---|---|---|\n");
    } else {
        std::printf("earlier build: %s\n\n", before.c_str());
        std::printf("| league | work | earlier build | this build | target | met |\n|---|---|---|---|---|---|\n");
    }
    bool allMet = true;
    for (const auto shape : {sv::bench::LeagueShape::dated, sv::bench::LeagueShape::fourTees}) {
        const pid_t child = fork();
        if (child == 0) {
            sv::bench::generateLeague(dir, players, games, shape);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
        if (!runRows(dir, self, cli, before, pairs, sv::bench::shapeName(shape), allMet)) return 1;
    }

    if (!importRows(dir, cli, before, pairs, allMet)) return 1;

    {
        std::mt19937 rng(4242);
        const sv::LeagueData full = namesOnly(32767, rng);
        std::vector<double> times;
        std::size_t placed = 0;
        for (int i = 0; i < std::max(pairs, 1); ++i) {
            const double t0 = processCpu();
            placed = sv::reportOrder(full, 0, true).size();
            times.push_back(processCpu() - t0);
        }
        const double ms = median(times) * 1000.0;
        allMet = allMet && ms <= 50.0;
        // Timed in this program: this build's only.
        std::printf("| names only | alphabetical order of %zu players | %s%.1f ms | <= 50 ms | %s |\n", placed,
                    before.empty() ? "" : "| ", ms, ms <= 50.0 ? "yes" : "NO");
    }

    fs::remove_all(dir);
    std::printf("\n%s\n", allMet ? "every target met" : "some targets not met");
    return 0;
}
