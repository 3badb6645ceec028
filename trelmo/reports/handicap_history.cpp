#include "reports/handicap_history.h"

#include <algorithm>

#include "handicap/engine.h"
#include "reports/report_run.h"

namespace scorvale {

HandicapHistory handicapHistory(const LeagueData& league, Int16 player) {
    if (!league.inUse(player)) {
        HandicapHistory h;
        h.player = player;
        return h;
    }
    return handicapHistory(league, workOutPlayer(league, player));
}

HandicapHistory handicapHistory(const LeagueData& league, const PlayerFigures& figures, DateReader* dates) {
    DateReader own(league.regional);
    DateReader& reader = dates != nullptr ? *dates : own;
    HandicapHistory h;
    h.player = figures.player;
    h.name = figures.name;
    h.currentIndex = figures.currentIndex;
    h.maxIndex = league.player(figures.player).maxIndex;
    // The index after game g is the one in force for game g + 1; the last
    // game's is the current index.
    for (std::size_t i = 0; i < figures.games.size(); ++i) {
        const GameFigures& g = figures.games[i];
        const float after = i + 1 < figures.games.size() ? figures.games[i + 1].index : figures.currentIndex;
        const auto when = reader.read(g.date);
        if (!when) {
            h.undatedSlots.push_back(g.slot);
            continue;
        }
        h.points.push_back({g.slot, g.date, *when, g.gross, after, g.counted});
    }
    std::stable_sort(h.points.begin(), h.points.end(),
                     [](const HistoryPoint& a, const HistoryPoint& b) { return a.when < b.when; });
    return h;
}

}  // namespace scorvale
