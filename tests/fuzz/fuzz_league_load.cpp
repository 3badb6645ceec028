// The league loader fed any bytes, from memory: no files, no saving, so the
// fuzzer spends its time in the readers. The input is the names, scores,
// today, history and settings files separated by NUL bytes (the history is
// not read by a load). Whatever it reads must leave a record every later
// step can work on.
#include <cstddef>
#include <cstdint>

#include "fuzz_league.h"
#include "league/league_files.h"

using namespace scorvale;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = fuzz::leagueParts(data, size);
    auto part = [&](std::size_t i) -> std::optional<std::string_view> {
        if (i < parts.size()) return parts[i];
        return std::nullopt;
    };
    LeagueBytes bytes;
    bytes.names = part(0);
    bytes.scores = part(1);
    bytes.today = part(2);
    bytes.settings = part(4);

    LeagueData league = fuzz::freshLeague(size % 2 == 0 ? '.' : ',');
    fuzz::QuietMessenger quiet;
    LeagueFileState files;
    loadLeagueFromMemory(league, files, bytes, quiet);
    fuzz::checkModel(league);
    return 0;
}
