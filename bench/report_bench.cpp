// Times the player score report on a big league held in memory: the
// alphabetical order of a full league (32,767 players, the exchange sort's
// worst size), the Long Form written to Report.txt, and the Long Form printed
// with its pages handed on as they are done. Reports the memory each step
// needs above the league itself, to show that the report streams.
//
//   report_bench [players] [games] [directory]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_support.h"
#include "reports/report_run.h"

namespace sv = scorvale;
namespace fs = std::filesystem;
using scorvale::bench::Clock;
using scorvale::bench::seconds;
using scorvale::bench::statusKb;

namespace {

sv::LeagueData makeLeague(int players, int games, std::mt19937& rng) {
    sv::LeagueData league;
    league.maxPlayers = static_cast<sv::Int16>(players);
    league.gamesPerPlayer = static_cast<sv::Int16>(games);
    league.defaultSlope = 125.0F;
    league.handicapFraction = 0.8F;
    league.pageHeading = "Benchmark League";
    league.createLists();
    std::uniform_int_distribution<int> gross(70, 110), rating10(680, 740), slope(105, 145), letter(0, 51);
    for (int p = 1; p <= players; ++p) {
        auto& pl = league.player(p);
        for (int c = 0; c < 8; ++c) {
            const int l = letter(rng);
            pl.name.push_back(static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26));
        }
        for (int g = 0; g < games; ++g) {
            sv::Game game;
            game.score = static_cast<sv::Int16>(gross(rng));
            game.rating = static_cast<float>(rating10(rng)) / 10.0F;
            game.slope = static_cast<float>(slope(rng));
            game.date = "Jun " + std::to_string(1 + g % 28) + ", 2025";
            pl.games.push_back(game);
        }
    }
    league.highestPlayer = static_cast<sv::Int16>(players);
    return league;
}

}  // namespace

int main(int argc, char** argv) {
    const int players = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int games = argc > 2 ? std::atoi(argv[2]) : 200;
    std::string dir = argc > 3 ? argv[3] : (fs::temp_directory_path() / "scorvale-report-bench").string();
    if (dir.back() != '/') dir += '/';
    fs::create_directories(dir);
    std::mt19937 rng(4242);

    {
        sv::LeagueData full = makeLeague(32767, 0, rng);
        const auto t0 = Clock::now();
        const auto order = sv::reportOrder(full, 0, true);
        const auto t1 = Clock::now();
        std::printf("alphabetical order of %zu players: %.3f s\n", order.size(), seconds(t0, t1));
    }

    sv::LeagueData league = makeLeague(players, games, rng);
    league.dataDir = dir;
    const long restKb = statusKb("VmRSS");
    std::printf("league: %d players x %d games, %ld KiB resident\n", players, games, restKb);

    auto t0 = Clock::now();
    auto result =
        sv::reportPlayerScores(league, 0, {sv::ReportKind::longForm, false, true, false}, nullptr, nullptr, nullptr);
    auto t1 = Clock::now();
    const auto bytes = fs::file_size(dir + "Report.txt");
    std::printf("Long Form to Report.txt: %.3f s, %ju bytes (%.1f MB/s), peak %ld KiB above rest\n", seconds(t0, t1),
                static_cast<std::uintmax_t>(bytes), static_cast<double>(bytes) / 1e6 / seconds(t0, t1),
                statusKb("VmHWM") - restKb);
    if (result.end != sv::ReportEnd::completed) return 1;

    sv::PageModel printer({1.0, 66.0, 63.0});
    t0 = Clock::now();
    result = sv::runReport(league, 0, {sv::ReportKind::longForm, true, false, false},
                           sv::ReportOutputs{nullptr, nullptr, &printer, nullptr});
    t1 = Clock::now();
    long lines = 0;
    for (const auto& page : printer.pages()) lines += static_cast<long>(page.lines.size());
    std::printf("Long Form printed: %.3f s, %zu pages, %ld lines, peak %ld KiB above rest\n", seconds(t0, t1),
                printer.pages().size(), lines, statusKb("VmHWM") - restKb);
    fs::remove_all(dir);
    return result.end == sv::ReportEnd::completed ? 0 : 1;
}
