// The limits on a hole's score, and the adjusted gross score of a round.
#include "handicap/adjusted_gross.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace scorvale {

std::vector<int> strokeOrder(std::span<const int> strokeIndex) {
    std::vector<int> order(strokeIndex.size(), 0);
    for (std::size_t i = 0; i < strokeIndex.size(); ++i) {
        // Its place among the round's indexes: for a whole tee its own index.
        order[i] = 1 + static_cast<int>(std::count_if(strokeIndex.begin(), strokeIndex.end(),
                                                      [&](int other) { return other < strokeIndex[i]; }));
    }
    return order;
}

int strokesReceived(int order, int holes, int courseHandicap) {
    if (holes <= 0) return 0;
    if (courseHandicap >= 0) {
        // Every hole once per full round of strokes, the rest from order 1 on.
        return courseHandicap / holes + (order <= courseHandicap % holes ? 1 : 0);
    }
    // A plus handicap gives back from the last in order upwards.
    const int back = -courseHandicap;
    return -(back / holes) - (order > holes - back % holes ? 1 : 0);
}

int equitableStrokeControlLimit(int par, int courseHandicap, int holes) {
    // Band width: 10 strokes over 18 holes, 5 over 9.
    const int width = holes == nineHoles ? 5 : 10;
    if (courseHandicap < width) return par + 2;
    constexpr std::array<int, 4> bands{7, 8, 9, 10};
    const int band = std::min(courseHandicap / width - 1, static_cast<int>(bands.size()) - 1);
    return bands[static_cast<std::size_t>(band)];
}

int netDoubleBogey(int par, int strokes) { return par + 2 + strokes; }

HoleLimit holeLimitFor(HandicapRules rules, bool noIndex) {
    if (rules == HandicapRules::classic) return HoleLimit::equitableStrokeControl;
    return noIndex ? HoleLimit::parPlusFive : HoleLimit::netDoubleBogey;
}

bool isRound(const RoundHolesView& round) {
    const std::size_t n = round.par.size();
    if (n != static_cast<std::size_t>(roundHoles) && n != static_cast<std::size_t>(nineHoles)) return false;
    if (round.strokeIndex.size() != n || round.scores.size() != n) return false;
    std::array<bool, roundHoles + 1> seen{};
    for (const int si : round.strokeIndex) {
        if (si < 1 || si > roundHoles || seen[static_cast<std::size_t>(si)]) return false;
        seen[static_cast<std::size_t>(si)] = true;
    }
    return true;
}

std::vector<int> holeMaximums(const RoundHolesView& round, int courseHandicap, HoleLimit limit) {
    if (!isRound(round)) return {};
    const int holes = static_cast<int>(round.par.size());
    const std::vector<int> order = strokeOrder(round.strokeIndex);
    std::vector<int> most(round.par.size());
    for (std::size_t i = 0; i < most.size(); ++i) {
        const int par = round.par[i];
        switch (limit) {
            case HoleLimit::equitableStrokeControl:
                most[i] = equitableStrokeControlLimit(par, courseHandicap, holes);
                break;
            case HoleLimit::netDoubleBogey:
                most[i] = netDoubleBogey(par, strokesReceived(order[i], holes, courseHandicap));
                break;
            case HoleLimit::parPlusFive:
                most[i] = parPlusFive(par);
                break;
        }
    }
    return most;
}

std::optional<int> adjustedGross(const RoundHolesView& round, int courseHandicap, HoleLimit limit) {
    const std::vector<int> most = holeMaximums(round, courseHandicap, limit);
    if (most.empty()) return std::nullopt;
    int total = 0;
    for (std::size_t i = 0; i < most.size(); ++i) total += std::min(round.scores[i], most[i]);
    return total;
}

Int16 scoreCounted(const Game& game, const GameHoles* holes, int courseHandicap, HoleLimit limit) {
    if (holes == nullptr) return game.score;
    const std::optional<int> adjusted = adjustedGross(holes->round(), courseHandicap, limit);
    // Never above the gross: every hole only comes down.
    return adjusted && *adjusted <= game.score ? static_cast<Int16>(*adjusted) : game.score;
}

CombinedScore combineNines(const NineHoleScore& first, const NineHoleScore& second) {
    const int slopes = first.slope + second.slope;
    // Slopes are positive: an odd sum is a half, which goes up.
    return {first.adjustedGross + second.adjustedGross, first.ratingTenths + second.ratingTenths, (slopes + 1) / 2};
}

}  // namespace scorvale
