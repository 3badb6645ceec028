#include "handicap/engine.h"

#include "league/atomic_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "handicap/whs.h"
#include "league/numbers.h"

namespace scorvale {
namespace {

constexpr int maxCounted = 20;

// std::floor for |x| < 2^62 (only the sign of a zero may differ), without
// the library call that floor takes on processors before SSE4.1.
double floorOf(double x) {
    const auto t = static_cast<double>(static_cast<std::int64_t>(x));
    return t > x ? t - 1.0 : t;
}
constexpr double floorLimit = 4.0e18;

inline Int16 netFor(Int16 gross, Int16 courseHandicap, float handicapFraction) {
    const float taken = handicapFraction * static_cast<float>(courseHandicap);
    const float diff = static_cast<float>(gross) - taken;
    // A damaged fraction can make this meaningless; the gross is then the
    // only sound net score.
    if (std::isnan(diff)) return gross;
    const double up = static_cast<double>(diff) + 0.5;
    const double net = std::fabs(up) < floorLimit ? floorOf(up) : std::floor(up);
    if (net <= -32768.0) return -32768;
    if (net >= 32767.0) return 32767;
    return static_cast<Int16>(net);
}

// The earlier games of one slot, in slot order (entry e is slot first + e),
// and the first m of their exchange-sorted order. A key is computed once,
// with the same float operations every time, so comparing stored keys is the
// same as recomputing them.
struct Counted {
    float numerator[maxCounted];     // (float)gross - rating
    float slope[maxCounted];         // the slope its key and differential divide by
    float key[maxCounted];           // numerator / slope
    std::uint8_t order[maxCounted];  // entries of sorted positions 0..m-1
    int first = 0;                   // slot of entry 0
    int n = 0;                       // entries filled
    int m = 0;                       // lowest entries that count; 0 when there are too few games
};

// Slope a game divides by: its own when above 0. A slot without a slope of
// its own (or a damaged one) takes the league's default, and 113 when even
// that is unusable, so no key or differential is ever undefined.
float divisorSlope(float gameSlope, float defaultSlope) {
    if (gameSlope > 0.0F) return gameSlope;
    if (defaultSlope > 0.0F) return defaultSlope;
    return 113.0F;
}

int countFromTable(int b) {
    if (b < 5) return 0;
    if (b <= 6) return 1;
    if (b <= 8) return 2;
    if (b <= 10) return 3;
    if (b <= 12) return 4;
    if (b <= 14) return 5;
    if (b == 15) return 6;
    if (b <= 19) return b - 10;
    return 10;
}

// How many of b earlier games count; 0 when there are too few for an index.
int countedGames(const LeagueData& league, int b) {
    if (league.useAllGames) return b < 1 ? 0 : (b < maxCounted ? b : maxCounted);
    return countFromTable(b);
}

// The exchange sort as the rule states it: for each position i, every later
// position j from the end back, exchanged when its key is strictly lower.
// Only the first `passes` passes are run; later ones touch nothing before
// them.
void exchangeSort(Counted& c, int passes) {
    float k[maxCounted];
    std::uint8_t o[maxCounted];
    for (int e = 0; e < c.n; ++e) {
        k[e] = c.key[e];
        o[e] = static_cast<std::uint8_t>(e);
    }
    for (int i = 0; i < passes; ++i) {
        for (int j = c.n - 1; j > i; --j) {
            if (k[j] < k[i]) {
                std::swap(k[i], k[j]);
                std::swap(o[i], o[j]);
            }
        }
    }
    std::copy(o, o + c.m, c.order);
}

// Batcher's odd-even merge sort for 32 wires, without the comparators that
// touch a wire from maxCounted on: unused wires hold the highest value, so
// those comparators never exchange anything.
template <class Visit>
constexpr void forEachComparator(Visit visit) {
    constexpr int wires = 32;
    for (int p = 1; p < wires; p *= 2) {
        for (int k = p; k >= 1; k /= 2) {
            for (int j = k % p; j < wires - k; j += 2 * k) {
                for (int i = 0; i < k && i < wires - j - k; ++i) {
                    if ((i + j) / (p * 2) == (i + j + k) / (p * 2) && i + j + k < maxCounted) visit(i + j, i + j + k);
                }
            }
        }
    }
}

struct Comparator {
    int low, high;
};

constexpr int comparatorCount = [] {
    int count = 0;
    forEachComparator([&](int, int) { ++count; });
    return count;
}();

constexpr std::array<Comparator, comparatorCount> sortingNetwork = [] {
    std::array<Comparator, comparatorCount> net{};
    int count = 0;
    forEachComparator([&](int a, int b) { net[static_cast<std::size_t>(count++)] = {a, b}; });
    return net;
}();

inline void compareExchange(std::uint64_t& a, std::uint64_t& b) {
    const std::uint64_t low = a < b ? a : b;
    const std::uint64_t high = a < b ? b : a;
    a = low;
    b = high;
}

// Unrolled into straight code so that no comparison needs a branch.
template <std::size_t... I>
void runNetwork(std::uint64_t* v, std::index_sequence<I...>) {
    (compareExchange(v[sortingNetwork[I].low], v[sortingNetwork[I].high]), ...);
}

// The same result as exchangeSort for positions 0..m-1, with less work.
//
// First every key is sorted by a sorting network (key, then entry number).
// When the m lowest keys are all distinct and below the next one, that order
// is the answer. Otherwise, let T be the m-th lowest key. A key above T never
// reaches the first m positions, and for the keys at or below T ("low") it
// only matters where the higher ones stand, not which is where: a higher key
// is never exchanged with a low one that lies behind it, a low key always
// passes it, and two higher keys leave a higher key in both places whether
// exchanged or not. So pass i runs over the low entries alone, in position
// order, starting
// - from the entry at i when position i holds a low key;
// - else from the rightmost low entry, whose place the higher key takes.
void sortLowest(Counted& c) {
    const int n = c.n;
    const int m = c.m;
    if (m <= 0) return;
    for (int e = 0; e < n; ++e) {
        // NaN compares with nothing; only the plain sort is sure then.
        if (std::isnan(c.key[e])) {
            exchangeSort(c, m < n - 1 ? m : n - 1);
            return;
        }
    }

    // Key bits turned so that unsigned order is float order (with -0 below
    // +0, which the tie test below treats as equal), entry number below.
    std::uint64_t v[maxCounted];
    for (int e = 0; e < maxCounted; ++e) {
        std::uint64_t packed = ~std::uint64_t{0};
        if (e < n) {
            std::uint32_t bits = std::bit_cast<std::uint32_t>(c.key[e]);
            bits ^= (bits >> 31) != 0 ? 0xFFFFFFFFU : 0x80000000U;
            packed = (std::uint64_t{bits} << 32) | static_cast<std::uint32_t>(e);
        }
        v[e] = packed;
    }
    runNetwork(v, std::make_index_sequence<comparatorCount>{});
    std::uint8_t sorted[maxCounted];
    for (int t = 0; t < n; ++t) sorted[t] = static_cast<std::uint8_t>(v[t] & 0xFFU);

    bool ties = false;
    for (int t = 1; t <= m && t < n; ++t) ties = ties || c.key[sorted[t - 1]] == c.key[sorted[t]];
    if (!ties) {
        std::copy(sorted, sorted + m, c.order);
        return;
    }

    // Rank: how many keys lie below; equal keys share one.
    int below[maxCounted];
    for (int t = 0; t < n; ++t) {
        below[sorted[t]] = t > 0 && c.key[sorted[t - 1]] == c.key[sorted[t]] ? below[sorted[t - 1]] : t;
    }

    // Low entries at positions i.. in position order are low[head..len-1],
    // compared by their rank (equal keys share one); `higher` marks the
    // positions that hold a key above T.
    std::uint8_t low[maxCounted];
    std::uint8_t lowRank[maxCounted];
    int len = 0;
    std::uint32_t higher = 0;
    for (int e = 0; e < n; ++e) {
        if (below[e] < m) {
            low[len] = static_cast<std::uint8_t>(e);
            lowRank[len] = static_cast<std::uint8_t>(below[e]);
            ++len;
        } else {
            higher |= 1U << e;
        }
    }
    int head = 0;
    for (int i = 0; i < m; ++i) {
        unsigned cur = 0;
        unsigned curRank = 0;
        if (higher & (1U << i)) {
            // The rightmost low entry moves up; its place takes a higher key.
            const std::uint32_t lowPlaces = ~higher & ((1U << n) - 1U);
            const int place = static_cast<int>(std::bit_width(lowPlaces)) - 1;
            higher = (higher & ~(1U << i)) | (1U << place);
            --len;
            cur = low[len];
            curRank = lowRank[len];
        } else {
            cur = low[head];
            curRank = lowRank[head];
            ++head;
        }
        for (int t = len - 1; t >= head; --t) {
            const unsigned e = low[t];
            const unsigned r = lowRank[t];
            const bool lower = r < curRank;
            low[t] = static_cast<std::uint8_t>(lower ? cur : e);
            lowRank[t] = static_cast<std::uint8_t>(lower ? curRank : r);
            cur = lower ? e : cur;
            curRank = lower ? r : curRank;
        }
        c.order[i] = static_cast<std::uint8_t>(cur);
    }
}

// The earlier games of slot k and the m of them that count, in sorted order.
void collectCounted(const LeagueData& league, int p, int k, Counted& c) {
    c.n = 0;
    c.m = 0;
    if (k < 2 || !league.validPlayer(p)) return;
    const int b = k - 1;
    c.m = countedGames(league, b);
    if (c.m == 0) return;

    const int s = b - (maxCounted - 1) < 1 ? 1 : b - (maxCounted - 1);
    const auto& games = league.player(p).games;
    const int stored = static_cast<int>(games.size());
    c.first = s;
    for (int slot = s; slot <= b; ++slot) {
        // A slot past the stored games is empty: gross, rating and slope 0.
        float gross = 0.0F;
        float rating = 0.0F;
        float slope = 0.0F;
        if (slot <= stored) {
            const Game& g = games[static_cast<std::size_t>(slot - 1)];
            gross = static_cast<float>(g.score);
            rating = g.rating;
            slope = g.slope;
        }
        const int e = c.n++;
        c.numerator[e] = gross - rating;
        c.slope[e] = divisorSlope(slope, league.defaultSlope);
        c.key[e] = c.numerator[e] / c.slope[e];
    }
    sortLowest(c);
}

float finiteOrSaturated(float v) {
    if (std::isnan(v)) return 0.0F;
    if (std::isinf(v)) return v > 0.0F ? FLT_MAX : -FLT_MAX;
    return v;
}

Int16 courseFrom(float index, float slope) {
    const float x = index * slope / 113.0F;
    if (std::isnan(x)) return 0;
    // Beyond the clamp the rounding cannot matter.
    if (x >= 40.0F) return classicHighestCourse;
    if (x <= -3.0F) return classicLowestCourse;
    // Far from a half the seven-digit text cannot end in ".5", so the
    // plain nearest whole number is the answer; near one, the full rule.
    const double xd = static_cast<double>(x);
    const double below = floorOf(xd);  // -3 < x < 40 here
    const double frac = xd - below;
    const float r = std::fabs(frac - 0.5) > 1e-5 * std::fabs(xd) + 1e-9
                        ? static_cast<float>(frac < 0.5 ? below : below + 1.0)
                        : roundHalfUp(x, 0);
    if (!(r < 40.0F)) return classicHighestCourse;
    if (!(r > -3.0F)) return classicLowestCourse;
    return static_cast<Int16>(r);
}

// Steps from the sorted earlier games to the index and course handicap.
// `sum` adds the m lowest differentials in sorted order.
Handicap fromSum(const LeagueData& league, int player, int game, float sum, int m) {
    Handicap h;
    const float v = finiteOrSaturated(static_cast<float>(0.96 * static_cast<double>(sum) / static_cast<double>(m)));
    // Floored to one place in double; the general routine only for values
    // whose tenths leave the float range.
    const double tens = static_cast<double>(v) * 10.0;
    float index = std::fabs(v) < 1e30F
                      ? static_cast<float>((std::fabs(tens) < floorLimit ? floorOf(tens) : std::floor(tens)) / 10.0)
                      : finiteOrSaturated(truncateTo(v, 1));
    if (index == 0.0F) index = 0.0F;  // no negative zero

    const float maxIndex = league.player(player).maxIndex;
    if (maxIndex > 0.0F && index > maxIndex) index = maxIndex;

    // The game's own slope; the next game after a full set has none.
    float slope = league.defaultSlope;
    if (game <= league.gamesPerPlayer) {
        const auto& games = league.player(player).games;
        if (game >= 1 && game <= static_cast<int>(games.size())) {
            const float own = games[static_cast<std::size_t>(game - 1)].slope;
            if (own > 0.0F) slope = own;
        }
    }
    h.index = index;
    h.course = courseFrom(index, slope);
    return h;
}

Handicap finish(const LeagueData& league, int player, int game, const Counted& c) {
    if (c.m == 0) return {};
    float sum = 0.0F;
    for (int i = 0; i < c.m; ++i) {
        const int e = c.order[i];
        const float differential = c.numerator[e] * 113.0F / c.slope[e];
        sum = sum + differential;
    }
    return fromSum(league, player, game, sum, c.m);
}

}  // namespace

// ---------------------------------------------------------------- WHS

namespace {

int storedGameCount(const LeagueData& league, int player) {
    if (!league.validPlayer(player)) return 0;
    const auto& games = league.player(player).games;
    int count = 0;
    while (static_cast<std::size_t>(count) < games.size() && games[static_cast<std::size_t>(count)].score != 0) ++count;
    return count;
}

// The first `count` games of the player under WHS.
whs::PlayerRecord whsRecord(const LeagueData& league, int player, int count) {
    const auto& games = league.player(player).games;
    whs::RecordSettings settings;
    settings.defaultSlope = league.defaultSlope;
    settings.maxIndex = league.player(player).maxIndex;
    settings.regional = league.regional;
    return whs::playerRecord(std::span<const Game>(games.data(), static_cast<std::size_t>(count)), settings);
}

// The playing handicap off `index` at a rating and slope; a slot without a
// usable slope of its own takes the league's default.
Handicap whsHandicap(const LeagueData& league, std::optional<whs::Tenths> index, float rating, float slope) {
    Handicap h;
    if (!index) {
        h.noIndex = true;
        return h;
    }
    h.index = static_cast<float>(*index) / 10.0F;
    const float usable = divisorSlope(slope, league.defaultSlope);
    h.course = static_cast<Int16>(whs::playingHandicap(*index, usable, rating, league.par, league.handicapFraction));
    return h;
}

Int16 grossLess(Int16 gross, Int16 handicap) {
    const int net = static_cast<int>(gross) - handicap;
    return static_cast<Int16>(net < -32768 ? -32768 : (net > 32767 ? 32767 : net));
}

// Slot `game` of the player: its own rating and slope when it holds a game
// within the slots, the league's defaults for the next game.
Handicap whsHandicapFor(const LeagueData& league, int player, int game) {
    if (!league.validPlayer(player) || game < 1) return {};
    const int count = storedGameCount(league, player);
    const int before = game - 1 < count ? game - 1 : count;
    const whs::PlayerRecord record = whsRecord(league, player, before);
    if (game <= count && game <= league.gamesPerPlayer) {
        const Game& g = league.player(player).games[static_cast<std::size_t>(game - 1)];
        return whsHandicap(league, record.currentIndex, g.rating, g.slope);
    }
    return whsHandicap(league, record.currentIndex, league.defaultRating, league.defaultSlope);
}

}  // namespace

void whsHandicaps(const LeagueData& league, int player, PlayerHandicaps& out, PassScope scope) {
    out.gameCount = 0;
    out.games.clear();
    out.current = {};
    if (!league.validPlayer(player)) return;
    const int count = storedGameCount(league, player);
    out.gameCount = static_cast<Int16>(count);
    const whs::PlayerRecord record = whsRecord(league, player, count);
    out.current = whsHandicap(league, record.currentIndex, league.defaultRating, league.defaultSlope);
    if (scope == PassScope::current) return;

    const auto& games = league.player(player).games;
    out.games.resize(static_cast<std::size_t>(count));
    for (int g = 0; g < count; ++g) {
        const auto at = static_cast<std::size_t>(g);
        const Game& game = games[at];
        const Handicap h = whsHandicap(league, record.games[at].indexPlayedOff, game.rating, game.slope);
        GameHandicap& result = out.games[at];
        result.index = h.index;
        result.course = h.course;
        result.noIndex = h.noIndex;
        result.net = grossLess(game.score, h.course);
        result.counted = record.games[at].counted;
    }
}

// ---------------------------------------------------------------- dispatch

Handicap handicapFor(const LeagueData& league, int player, int game) {
    if (league.whs()) return whsHandicapFor(league, player, game);
    Counted c;
    collectCounted(league, player, game, c);
    return finish(league, player, game, c);
}

void classicHandicaps(const LeagueData& league, int player, PlayerHandicaps& out, PassScope scope) {
    out.gameCount = 0;
    out.games.clear();
    out.current = {};
    if (!league.validPlayer(player)) return;
    const auto& games = league.player(player).games;
    int count = 0;
    while (static_cast<std::size_t>(count) < games.size() && games[static_cast<std::size_t>(count)].score != 0) ++count;
    out.gameCount = static_cast<Int16>(count);

    // The current handicap and the games that make it: the same sort as
    // markIndexGames, so equal keys mark the same games.
    Counted current;
    collectCounted(league, player, count + 1, current);
    out.current = finish(league, player, count + 1, current);
    if (scope == PassScope::current) return;

    out.games.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < current.m; ++i) {
        const int slot = current.first + current.order[i];
        if (slot >= 1 && slot <= count) out.games[static_cast<std::size_t>(slot - 1)].counted = true;
    }

    bool usable = true;
    for (int g = 0; g < count && usable; ++g) {
        const Game& game = games[static_cast<std::size_t>(g)];
        const float numerator = static_cast<float>(game.score) - game.rating;
        const float slope = divisorSlope(game.slope, league.defaultSlope);
        usable = !std::isnan(numerator / slope);
    }

    // The earlier games of game k, kept in key order as the window slides,
    // each with its key and differential worked out once by the same
    // operations as collectCounted and finish. Where the lowest m keys are
    // distinct and below the next, any sort puts them in this order;
    // otherwise the game takes the full way.
    struct Held {
        float key;
        float differential;
        int game;  // index into games
    };
    Held window[maxCounted];
    int held = 0;
    const float fraction = league.handicapFraction;
    int counted[maxCounted + 1];  // countedGames of b earlier games, the same from 20 on
    for (int b = 0; b <= maxCounted; ++b) counted[b] = countedGames(league, b);
    for (int k = 1; k <= count; ++k) {
        GameHandicap& result = out.games[static_cast<std::size_t>(k - 1)];
        const Int16 gross = games[static_cast<std::size_t>(k - 1)].score;
        Handicap h;
        if (!usable) {
            h = handicapFor(league, player, k);
            result.index = h.index;
            result.course = h.course;
            result.net = netScoreFor(gross, h.course, fraction);
            continue;
        }
        const int b = k - 1;
        if (b >= 1) {
            const Game& joiningGame = games[static_cast<std::size_t>(b - 1)];
            const float numerator = static_cast<float>(joiningGame.score) - joiningGame.rating;
            const float slope = divisorSlope(joiningGame.slope, league.defaultSlope);
            const Held joining{numerator / slope, numerator * 113.0F / slope, b - 1};
            // Game b - 20 leaves as game b joins: only the entries between
            // the two places move, one step.
            int t = held;
            if (held == maxCounted) {
                int gone = 0;
                while (window[gone].game != b - maxCounted - 1) ++gone;
                t = gone;
                while (t + 1 < held && window[t + 1].key <= joining.key) {
                    window[t] = window[t + 1];
                    ++t;
                }
                --held;
            }
            while (t > 0 && joining.key < window[t - 1].key) {
                window[t] = window[t - 1];
                --t;
            }
            window[t] = joining;
            ++held;
        }
        const int m = counted[b < maxCounted ? b : maxCounted];
        if (m == 0) {
            result.index = 0.0F;
            result.course = 0;
            result.net = netScoreFor(gross, 0, fraction);
            continue;
        }
        // The sum and the check for equal keys in one sweep; a tie is rare
        // and then the sum goes unused.
        float sum = 0.0F + window[0].differential;
        bool ties = false;
        for (int t = 1; t < m; ++t) {
            ties = ties | (window[t - 1].key == window[t].key);
            sum = sum + window[t].differential;
        }
        if (m < held) ties = ties | (window[m - 1].key == window[m].key);
        h = ties ? handicapFor(league, player, k) : fromSum(league, player, k, sum, m);
        result.index = h.index;
        result.course = h.course;
        result.net = netScoreFor(gross, h.course, fraction);
    }
}

bool ClassicNetFloor::start(const LeagueData& league, int player) {
    league_ = &league;
    games_ = nullptr;
    if (!league.validPlayer(player)) return false;
    const Player& p = league.player(player);
    games_ = &p.games;
    maxIndex_ = p.maxIndex;
    static_assert(std::size(decltype(counted_){}) == maxCounted + 1);
    for (int b = 0; b <= maxCounted; ++b) {
        counted_[static_cast<std::size_t>(b)] = countedGames(league, b);
        share_[static_cast<std::size_t>(b)] = b == 0 ? 0.0 : 0.96 / static_cast<double>(b);
    }
    std::size_t stored = 0;
    while (stored < p.games.size() && p.games[stored].score != 0) ++stored;
    sums_.resize(stored + 1);
    magnitude_.resize(stored + 1);
    double* sum = sums_.data();
    double* magnitude = magnitude_.data();
    *sum = 0.0;
    *magnitude = 0.0;
    for (std::size_t i = 0; i < stored; ++i) {
        const Game& game = p.games[i];
        // The differential as the pass works it out.
        const float numerator = static_cast<float>(game.score) - game.rating;
        const float differential = numerator * 113.0F / divisorSlope(game.slope, league.defaultSlope);
        if (!std::isfinite(differential)) return false;
        sum[i + 1] = sum[i] + static_cast<double>(differential);
        magnitude[i + 1] = magnitude[i] + std::fabs(static_cast<double>(differential));
    }
    return true;
}

Int16 ClassicNetFloor::lowestNet(int k) const {
    const LeagueData& league = *league_;
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    const Int16 gross = (*games_)[at(k - 1)].score;
    const float fraction = league.handicapFraction;
    // The net is monotonic in the course handicap: one of the two ends of
    // -3..bound is the lowest.
    auto lowest = [&](Int16 bound) {
        const Int16 atBound = netFor(gross, bound, fraction);
        return fraction >= 0.0F ? atBound : std::min(atBound, netFor(gross, classicLowestCourse, fraction));
    };
    const int b = k - 1;
    const int m = counted_[at(b < maxCounted ? b : maxCounted)];
    if (m == 0) return netFor(gross, 0, fraction);  // no index yet: exactly this

    const int windowStart = b - maxCounted < 0 ? 0 : b - maxCounted;  // games windowStart + 1..b
    const double latest = sums_[at(b)] - sums_[at(b - m)];
    const double room = 1e-5 * (magnitude_[at(b)] - magnitude_[at(windowStart)]) + 1e-9 * magnitude_[at(b)] + 1e-6;
    double index = (latest + room) * share_[at(m)];
    index += 1e-6 * std::fabs(index) + 1e-6;  // its float and its tenths only lower it
    if (maxIndex_ > 0.0F && index > static_cast<double>(maxIndex_)) index = static_cast<double>(maxIndex_);

    float slope = league.defaultSlope;
    if (k <= league.gamesPerPlayer) {
        const float own = (*games_)[at(b)].slope;
        if (own > 0.0F) slope = own;
    }
    if (!(slope > 0.0F) || !std::isfinite(slope)) return lowest(classicHighestCourse);
    // The course handicap is x rounded, a half up (within the seven digits).
    const double x = index * static_cast<double>(slope) * (1.0 / 113.0);
    if (!(x < 39.0)) return lowest(classicHighestCourse);
    const double up = x + 1e-6 * std::fabs(x) + 1e-4 + 0.5;
    if (!(up > -3.0)) return lowest(classicLowestCourse);
    // up + 4 > 1: truncation is the floor.
    return lowest(static_cast<Int16>(static_cast<int>(up + 4.0) - 4));
}

void playerHandicaps(const LeagueData& league, int player, PlayerHandicaps& out, PassScope scope) {
    // The league's rule set chooses the pass; a new rule set adds its case here.
    if (league.whs()) {
        whsHandicaps(league, player, out, scope);
    } else {
        classicHandicaps(league, player, out, scope);
    }
}

void handicapsOfPlayer(const LeagueData& league, int player, std::vector<Handicap>& out) {
    out.clear();
    if (!league.validPlayer(player)) return;
    PlayerHandicaps pass;
    playerHandicaps(league, player, pass);
    out.reserve(pass.games.size() + 1);
    for (const GameHandicap& g : pass.games) out.push_back({g.index, g.course});
    out.push_back(pass.current);
}

void computeHandicap(LeagueData& league) {
    const Handicap h = handicapFor(league, league.currentPlayer, league.currentGame);
    league.handicapIndex = h.index;
    league.courseHandicap = h.course;
    league.noHandicapIndex = h.noIndex;
}

Int16 netScoreFor(Int16 gross, Int16 courseHandicap, float handicapFraction) {
    return netFor(gross, courseHandicap, handicapFraction);
}

Int16 netScore(const LeagueData& league, Int16 gross) {
    if (league.whs()) return grossLess(gross, league.courseHandicap);
    return netScoreFor(gross, league.courseHandicap, league.handicapFraction);
}

void markIndexGames(LeagueData& league, Int16 n) {
    const int p = league.currentPlayer;
    const std::size_t stored = league.validPlayer(p) ? league.player(p).games.size() : 0;
    league.usedForIndex.assign(stored, false);
    if (league.whs()) {
        if (stored == 0 || n < 1) return;
        const int count = storedGameCount(league, p);
        const whs::PlayerRecord record = whsRecord(league, p, n < count ? n : count);
        for (std::size_t g = 0; g < record.games.size(); ++g) league.usedForIndex[g] = record.games[g].counted;
        return;
    }
    Counted c;
    collectCounted(league, p, static_cast<int>(n) + 1, c);
    for (int i = 0; i < c.m; ++i) {
        const int slot = c.first + c.order[i];
        // Slots past the stored games are empty and hold no mark.
        if (slot >= 1 && static_cast<std::size_t>(slot) <= stored) {
            league.usedForIndex[static_cast<std::size_t>(slot - 1)] = true;
        }
    }
}

bool useAllGamesFlag(const std::string& dataDir) {
    std::error_code ec;
    const auto st = std::filesystem::status(dataDir + useAllFileName, ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

bool setUseAllGamesFlag(const std::string& dataDir, bool on, FileOps& ops) {
    const std::string path = dataDir + useAllFileName;
    if (on) return writeFileAtomically(path, "X\r\n", ops) == 0;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // A missing file is what was wanted; only a file left behind is a failure.
    return !ec || !useAllGamesFlag(dataDir);
}

}  // namespace scorvale
