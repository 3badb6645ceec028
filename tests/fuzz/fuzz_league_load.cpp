// The league loader fed any bytes, from memory: no files, no saving, so the
// fuzzer spends its time in the readers. The input is the names, scores,
// today, history, settings and hole scores files separated by NUL bytes (the
// history is not read by a load). Whatever it reads must leave a record
// every later step can work on: each player's handicaps are worked out, the
// hole lines matched to his games and their adjusted gross counted.
#include <cstddef>
#include <cstdint>

#include "fuzz_league.h"
#include "handicap/engine.h"
#include "league/hole_scores.h"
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
    bytes.holes = part(5);

    LeagueData league = fuzz::freshLeague(size % 2 == 0 ? '.' : ',');
    fuzz::QuietMessenger quiet;
    LeagueFileState files;
    loadLeagueFromMemory(league, files, bytes, quiet);
    fuzz::checkModel(league);
    for (const Player& p : league.players) {
        // Cards only on stored games, each sound.
        fuzz::require(p.cards.empty() || p.cards.size() == p.games.size());
        for (std::size_t g = 0; g < p.cards.size(); ++g) {
            if (const GameHoles* card = p.card(g)) {
                fuzz::require(static_cast<bool>(checkGameHoles(*card)));
                fuzz::require(card->gross() == p.games[g].score);
            }
        }
    }
    PlayerHandicaps pass;
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p)) continue;
        playerHandicaps(league, p, pass);
        fuzz::require(pass.gameCount == storedGameCount(league, p));
    }
    return 0;
}
