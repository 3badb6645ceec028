#include "handicap/whs.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "league/dates.h"

namespace scorvale::whs {
namespace {

__extension__ typedef __int128 Wide;

// A damaged file can hold any float; beyond this every figure is meaningless
// anyway, and the products below stay far inside 128 bits.
constexpr double tenthsLimit = 1e8;

template <class T>
T floorDiv(T num, T den) {
    T q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return q;
}

template <class T>
T halfUp(T num, T den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return floorDiv<T>(2 * num + den, 2 * den);
}

Tenths clampTenths(std::int64_t v) {
    const auto limit = static_cast<std::int64_t>(tenthsLimit);
    return static_cast<Tenths>(std::clamp<std::int64_t>(v, -limit, limit));
}

// The slope a game is worked out at, in tenths: its own, else the league's
// default, else 113, so that nothing ever divides by 0.
Tenths slopeTenths(float slope, float defaultSlope) {
    if (Tenths own = toTenths(slope); own >= 1) return own;
    if (Tenths fallback = toTenths(defaultSlope); fallback >= 1) return fallback;
    return 1130;
}

// Exact a <= b.
bool notAbove(Exact a, Exact b) { return Wide{a.num} * b.den <= Wide{b.num} * a.den; }

Exact minExact(Exact a, Exact b) { return notAbove(a, b) ? a : b; }

}  // namespace

std::int64_t roundHalfUp(std::int64_t num, std::int64_t den) { return halfUp<std::int64_t>(num, den); }

Tenths rounded(Exact value) { return clampTenths(roundHalfUp(value.num, value.den)); }

Tenths toTenths(float value) {
    if (std::isnan(value)) return 0;
    const double t = std::clamp(static_cast<double>(value) * 10.0, -tenthsLimit, tenthsLimit);
    // The float holding 71.3 is a hair off; the nearest tenth is what was typed.
    return static_cast<Tenths>(std::floor(t + 0.5));
}

Tenths scoreDifferential(int gross, float rating, float slope) {
    const std::int64_t over = std::int64_t{gross} * 10 - toTenths(rating);  // tenths of a stroke
    const std::int64_t slope10 = std::max<std::int64_t>(1, toTenths(slope));
    // 113 / slope x over, where slope = slope10 / 10.
    return clampTenths(roundHalfUp(over * 113 * 10, slope10));
}

TableRow tableRow(int differentials) {
    const int n = std::min(differentials, recordSize);
    if (n < 3) return {0, 0};
    if (n == 3) return {1, -20};
    if (n == 4) return {1, -10};
    if (n == 5) return {1, 0};
    if (n == 6) return {2, -10};
    if (n <= 8) return {2, 0};
    if (n <= 11) return {3, 0};
    if (n <= 14) return {4, 0};
    if (n <= 16) return {5, 0};
    if (n <= 18) return {6, 0};
    if (n == 19) return {7, 0};
    return {8, 0};
}

std::optional<Exact> calculatedIndex(std::span<const Tenths> differentials, std::vector<int>* lowest) {
    if (lowest) lowest->clear();
    const int all = static_cast<int>(differentials.size());
    const int first = all > recordSize ? all - recordSize : 0;
    const TableRow row = tableRow(all - first);
    if (row.counted == 0) return std::nullopt;

    std::vector<int> order(static_cast<std::size_t>(all - first));
    std::iota(order.begin(), order.end(), first);
    // Equal differentials: the older one counts.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return differentials[static_cast<std::size_t>(a)] < differentials[static_cast<std::size_t>(b)];
    });
    std::int64_t sum = 0;
    for (int i = 0; i < row.counted; ++i) {
        sum += differentials[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
        if (lowest) lowest->push_back(order[static_cast<std::size_t>(i)]);
    }
    const Exact value{sum + std::int64_t{row.adjustment} * row.counted, row.counted};
    return minExact(value, Exact{maximumIndex, 1});
}

Tenths cappedIndex(Exact calculated, Tenths lowIndex) {
    const Exact soft{std::int64_t{lowIndex} + 30, 1};
    if (notAbove(calculated, soft)) return rounded(calculated);
    // low + 3.0 + (calculated - low - 3.0) / 2 = (calculated + low + 3.0) / 2
    const Exact halved{calculated.num + soft.num * calculated.den, 2 * calculated.den};
    const Exact hard{std::int64_t{lowIndex} + 50, 1};
    return rounded(minExact(halved, hard));
}

Tenths exceptionalReduction(Tenths differential, Tenths indexPlayedOff) {
    const std::int64_t below = std::int64_t{indexPlayedOff} - differential;
    if (below >= 100) return 20;
    if (below >= 70) return 10;
    return 0;
}

Exact courseHandicap(Tenths index, float slope, float rating, float par) {
    // index/10 x (slope10/10) / 113 + (rating10 - par10)/10, in tenths.
    const std::int64_t slope10 = std::max<std::int64_t>(1, toTenths(slope));
    return Exact{std::int64_t{index} * slope10 + 1130 * (std::int64_t{toTenths(rating)} - toTenths(par)), 1130};
}

int wholeCourseHandicap(Tenths index, float slope, float rating, float par) {
    const Exact course = courseHandicap(index, slope, rating, par);
    const std::int64_t whole = roundHalfUp(course.num, course.den * 10);
    return static_cast<int>(std::clamp<std::int64_t>(whole, -32768, 32767));
}

int playingHandicap(Tenths index, float slope, float rating, float par, float handicapFraction) {
    const Exact course = courseHandicap(index, slope, rating, par);
    // The percentage to a hundredth of a percent: what was typed.
    const double share =
        std::isnan(handicapFraction) ? 0.0 : std::clamp(static_cast<double>(handicapFraction), -1000.0, 1000.0);
    const auto tenThousandths = static_cast<std::int64_t>(std::floor(share * 10000.0 + 0.5));
    const Wide value = halfUp<Wide>(Wide{course.num} * tenThousandths, Wide{course.den} * 10 * 10000);
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int>(value);
}

Tenths nineHoleIndex(Tenths index) { return static_cast<Tenths>(roundHalfUp(index, 2)); }

Exact nineHoleDifferential(int adjustedGross, float rating, float slope) {
    const std::int64_t over = std::int64_t{adjustedGross} * 10 - toTenths(rating);
    return {over * 1130, std::max<std::int64_t>(1, toTenths(slope))};
}

Tenths combinedDifferential(Exact first, Exact second) {
    const Wide num = Wide{first.num} * second.den + Wide{second.num} * first.den;
    const Wide whole = halfUp<Wide>(num, Wide{first.den} * second.den);
    return clampTenths(static_cast<std::int64_t>(std::clamp<Wide>(whole, -Wide{1} << 62, Wide{1} << 62)));
}

bool playedAsNine(const GameHoles* line, bool nineHoleLeague) {
    return line != nullptr ? isNineHoles(line) : nineHoleLeague;
}

float parPlayed(const GameHoles* line, float leaguePar) {
    if (line == nullptr || line->par.empty()) return leaguePar;
    return static_cast<float>(std::accumulate(line->par.begin(), line->par.end(), 0));
}

PlayerRecord playerRecord(std::span<const Game> games, const RecordSettings& settings) {
    PlayerRecord record;
    const int n = static_cast<int>(games.size());
    record.games.resize(games.size());
    std::vector<std::optional<Tenths>> after(games.size());
    std::vector<std::optional<long>> day(games.size());
    // The scoring record: one differential per 18-hole score or pair of
    // nines, each at the game that made it. A player without nines has one
    // per game.
    struct Entry {
        int game;
        Tenths differential;
        Tenths reduction;
    };
    std::vector<Entry> entries;
    std::vector<Tenths> adjusted;
    adjusted.reserve(recordSize);
    // The latest up to 20 differentials, less their reductions, into
    // `adjusted`; the position of the first of them in `entries`.
    const auto latest = [&] {
        const std::size_t first = entries.size() > recordSize ? entries.size() - recordSize : 0;
        adjusted.clear();
        for (std::size_t j = first; j < entries.size(); ++j)
            adjusted.push_back(clampTenths(std::int64_t{entries[j].differential} - entries[j].reduction));
        return first;
    };
    const bool limited = settings.maxIndex > 0.0F;
    const Tenths limit = limited ? toTenths(settings.maxIndex) : 0;
    int waiting = -1;          // a nine still without its partner
    std::size_t waitedAt = 0;  // the record's size when it came
    Exact waitingDifferential;

    for (int g = 0; g < n; ++g) {
        const auto at = static_cast<std::size_t>(g);
        const Game& game = games[at];
        GameRecord& r = record.games[at];
        const std::optional<Date> d = settings.dates != nullptr ? settings.dates->read(game.date) : readDate(game.date);
        if (d) day[at] = daysFromCivil(*d);
        const Tenths slope10 = slopeTenths(game.slope, settings.defaultSlope);
        const float slope = static_cast<float>(slope10) / 10.0F;
        if (g > 0) r.indexPlayedOff = after[at - 1];
        if (g > 0) after[at] = after[at - 1];
        const GameHoles* line = settings.holes != nullptr ? settings.holes[at] : nullptr;
        const bool nine = playedAsNine(line, settings.nineHoleLeague);
        r.adjustedGross = game.score;
        if (line != nullptr) {
            // Held by the course handicap off the index the game was played off.
            const int course = r.indexPlayedOff
                                   ? wholeCourseHandicap(nine ? nineHoleIndex(*r.indexPlayedOff) : *r.indexPlayedOff,
                                                         slope, game.rating, parPlayed(line, settings.par))
                                   : 0;
            r.adjustedGross =
                scoreCounted(game, line, course, holeLimitFor(HandicapRules::whs, !r.indexPlayedOff.has_value()));
        }
        if (nine) {
            r.nine = Nine::waiting;
            const Exact own = nineHoleDifferential(r.adjustedGross, game.rating, slope);
            if (waiting >= 0 && entries.size() - waitedAt >= static_cast<std::size_t>(recordSize)) {
                record.games[static_cast<std::size_t>(waiting)].nine = Nine::discarded;
                waiting = -1;
            }
            if (waiting < 0) {
                waiting = g;
                waitedAt = entries.size();
                waitingDifferential = own;
                continue;
            }
            GameRecord& first = record.games[static_cast<std::size_t>(waiting)];
            r.differential = combinedDifferential(waitingDifferential, own);
            first.differential = r.differential;
            first.nine = r.nine = Nine::paired;
            first.partner = g;
            r.partner = waiting;
            waiting = -1;
        } else {
            r.differential = scoreDifferential(r.adjustedGross, game.rating, slope);
        }
        entries.push_back({g, r.differential, 0});

        const std::size_t first = entries.size() > recordSize ? entries.size() - recordSize : 0;
        if (r.indexPlayedOff) {
            if (const Tenths cut = exceptionalReduction(r.differential, *r.indexPlayedOff); cut > 0) {
                for (std::size_t j = first; j < entries.size(); ++j) entries[j].reduction += cut;
            }
        }

        latest();
        const std::optional<Exact> calculated = calculatedIndex(adjusted);
        if (!calculated) continue;

        Tenths index = rounded(*calculated);
        if (entries.size() > recordSize) {
            // The low index: the lowest in effect in the 365 days up to this
            // game. The index after game j holds until game j + 1.
            std::optional<Tenths> low;
            for (int j = g - 1; j >= 0; --j) {
                const auto next = static_cast<std::size_t>(j + 1);
                if (day[at] && day[next] && *day[next] < *day[at] - 365) break;
                const std::optional<Tenths>& held = after[static_cast<std::size_t>(j)];
                if (held && (!low || *held < *low)) low = held;
            }
            if (low) index = cappedIndex(*calculated, *low);
        }
        if (limited && index > limit) index = limit;
        after[at] = index;
    }
    if (waiting >= 0 && entries.size() - waitedAt >= static_cast<std::size_t>(recordSize))
        record.games[static_cast<std::size_t>(waiting)].nine = Nine::discarded;

    for (const Entry& e : entries) record.games[static_cast<std::size_t>(e.game)].reduction = e.reduction;
    if (n > 0) {
        record.currentIndex = after.back();
        if (record.currentIndex) {
            const std::size_t first = latest();
            std::vector<int> lowest;
            calculatedIndex(adjusted, &lowest);
            for (const int position : lowest) {
                GameRecord& counted =
                    record.games[static_cast<std::size_t>(entries[first + static_cast<std::size_t>(position)].game)];
                counted.counted = true;
                if (counted.partner >= 0) record.games[static_cast<std::size_t>(counted.partner)].counted = true;
            }
        }
    }
    return record;
}

}  // namespace scorvale::whs
