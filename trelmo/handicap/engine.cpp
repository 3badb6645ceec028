#include "handicap/engine.h"

#include "league/atomic_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "handicap/adjusted_gross.h"
#include "handicap/whs.h"
#include "league/hole_scores.h"
#include "league/numbers.h"

namespace scorvale {
namespace {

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

// Slope a game divides by: its own when above 0. A slot without a slope of
// its own (or a damaged one) takes the league's default, and 113 when even
// that is unusable, so no key or differential is ever undefined.
float divisorSlope(float gameSlope, float defaultSlope) {
    if (gameSlope > 0.0F) return gameSlope;
    if (defaultSlope > 0.0F) return defaultSlope;
    return standardSlope;
}

// One earlier game as the rule weighs it. Both figures are worked out here
// only, with the same float operations every time, so comparing or adding
// stored ones is the same as working them out again.
struct Differential {
    float key;    // (gross - rating) / slope, the sort key
    float value;  // (gross - rating) x 113 / slope
    int slot;
};

// `counted` is the score the game counts: its gross, or the adjusted gross
// of a game played hole by hole.
Differential differential(const Game& game, Int16 counted, float defaultSlope, int slot) {
    const float numerator = static_cast<float>(counted) - game.rating;
    const float slope = divisorSlope(game.slope, defaultSlope);
    return {numerator / slope, numerator * standardSlope / slope, slot};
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
    if (league.useAllGames) return b < 1 ? 0 : (b < classicWindowGames ? b : classicWindowGames);
    return countFromTable(b);
}

// The rule's exchange sort on games in slot order, for the first m places:
// for each place i, every later place j from the end back, exchanged when
// its key is strictly lower. Later passes touch nothing before place m.
void exchangeSort(Differential* games, int n, int m) {
    const int passes = m < n ? m : n - 1;
    for (int i = 0; i < passes; ++i) {
        for (int j = n - 1; j > i; --j) {
            if (games[j].key < games[i].key) std::swap(games[i], games[j]);
        }
    }
}

float sumOf(const Differential* games, int m) {
    float sum = 0.0F;
    for (int i = 0; i < m; ++i) sum = sum + games[i].value;
    return sum;
}

// The earlier games of one game, the latest up to 20, kept in key order as
// games join and the oldest leaves: each game's window in turn.
class Window {
public:
    // The slot after the latest held joins; with 20 held the oldest leaves.
    void join(const Differential& d);

    // The sum of the m that count, added in the rule's order. Equal keys
    // with equal differentials add up alike wherever the rule's sort puts
    // each of them, so the key order serves unless some equal keys carry
    // different differentials.
    float countedSum(int m) {
        if (notNumbers_ == 0) {
            float sum = 0.0F + byKey_[0].value;
            bool differ = false;
            for (int t = 1; t < m; ++t) {
                differ = differ | (byKey_[t - 1].key == byKey_[t].key && byKey_[t - 1].value != byKey_[t].value);
                sum = sum + byKey_[t].value;
            }
            // Equal keys that reach past the m: any of them may be counted.
            const Differential& edge = byKey_[m - 1];
            for (int t = m; t < held_ && byKey_[t].key == edge.key; ++t) {
                differ = differ | (byKey_[t].value != edge.value);
            }
            if (!differ) return sum;
        }
        return sumOf(ruled(m), m);
    }

private:
    const Differential* ruled(int m) {
        const int first = next_ - held_;
        for (int t = 0; t < held_; ++t) inSlotOrder_[byKey_[t].slot - first] = byKey_[t];
        exchangeSort(inSlotOrder_, held_, m);
        return inSlotOrder_;
    }

    Differential byKey_[classicWindowGames];  // a key that is no number ranks as the highest
    Differential inSlotOrder_[classicWindowGames];
    int held_ = 0;
    int next_ = 1;        // the slot that joins next
    int notNumbers_ = 0;  // keys held that are no number: only the rule's sort holds then
};

// Inlined into the pass's loop as it was before the loop had two forms.
[[gnu::always_inline]] inline void Window::join(const Differential& d) {
    // Below, !(a <= b) is b < a with a key that is no number the highest.
    float key = d.key;
    if (std::isnan(key)) {
        ++notNumbers_;
        key = std::numeric_limits<float>::infinity();
    }
    int t = held_;
    if (held_ == classicWindowGames) {
        // The oldest leaves as d joins: only the entries between their two
        // places move, one step.
        t = 0;
        while (byKey_[t].slot != d.slot - classicWindowGames) ++t;
        if (std::isnan(byKey_[t].key)) --notNumbers_;
        while (t + 1 < held_ && byKey_[t + 1].key <= key) {
            byKey_[t] = byKey_[t + 1];
            ++t;
        }
        --held_;
    }
    while (t > 0 && !(byKey_[t - 1].key <= key)) {
        byKey_[t] = byKey_[t - 1];
        --t;
    }
    byKey_[t] = d;
    ++held_;
    next_ = d.slot + 1;
}

// The earlier games of game k of player p, slots k - 20 (at least 1) to
// k - 1, into `games` in slot order; sets n to their number and returns how
// many of them count, 0 when too few. `counted`, when given, holds the score
// each stored game counts (element g - 1 for game g).
int earlierGames(const LeagueData& league, int p, int k, Differential* games, int& n, const Int16* counted = nullptr) {
    n = 0;
    if (k < 2 || !league.validPlayer(p)) return 0;
    const int b = k - 1;
    const int m = countedGames(league, b);
    if (m == 0) return 0;
    const auto& stored = league.player(p).games;
    // A slot past the stored games is empty: gross, rating and slope 0.
    const Game empty{};
    for (int slot = b - (classicWindowGames - 1) < 1 ? 1 : b - (classicWindowGames - 1); slot <= b; ++slot) {
        const bool held = slot <= static_cast<int>(stored.size());
        const Game& g = held ? stored[static_cast<std::size_t>(slot - 1)] : empty;
        games[n++] =
            differential(g, held && counted != nullptr ? counted[slot - 1] : g.score, league.defaultSlope, slot);
    }
    return m;
}

float finiteOrSaturated(float v) {
    if (std::isnan(v)) return 0.0F;
    if (std::isinf(v)) return v > 0.0F ? FLT_MAX : -FLT_MAX;
    return v;
}

Int16 courseFrom(float index, float slope) {
    const float x = index * slope / standardSlope;
    if (std::isnan(x)) return 0;
    // Beyond the clamp the rounding cannot matter.
    if (x >= 40.0F) return classicHighestCourse;
    if (x <= -3.0F) return classicLowestCourse;
    // Far from a half the seven-digit text cannot end in ".5", so the
    // plain nearest whole number is the answer; near one, the full rule.
    const double xd = static_cast<double>(x);
    const double below = floorOf(xd);  // -3 < x < 40 here
    const float r =
        !isNearHalf(xd, below) ? static_cast<float>(xd - below < 0.5 ? below : below + 1.0) : roundHalfUp(x, 0);
    if (!(r < 40.0F)) return classicHighestCourse;
    if (!(r > -3.0F)) return classicLowestCourse;
    return static_cast<Int16>(r);
}

// Steps from the sum of the m differentials that count to the index and
// course handicap of game `game`.
Handicap fromSum(const LeagueData& league, int player, int game, float sum, int m) {
    Handicap h;
    const float v =
        finiteOrSaturated(static_cast<float>(classicIndexShare * static_cast<double>(sum) / static_cast<double>(m)));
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

// The plain way for one game: its earlier games through the rule's sort.
// `games` receives them, the m that count first.
Handicap oneGame(const LeagueData& league, int player, int game, Differential* games, int& m,
                 const Int16* counted = nullptr) {
    int n = 0;
    m = earlierGames(league, player, game, games, n, counted);
    if (m == 0) return {};
    exchangeSort(games, n, m);
    return fromSum(league, player, game, sumOf(games, m), m);
}

// Whether any of a player's games was played hole by hole (`holes` from
// holesOfPlayerGames).
bool anyHoles(const std::vector<const GameHoles*>& holes) {
    return std::any_of(holes.begin(), holes.end(), [](const GameHoles* h) { return h != nullptr; });
}

// The plain way for a player with games played hole by hole: the score each
// of the games 1..upTo counts, in order, each game's limits taken from the
// course handicap of its own handicap. Games past upTo count their gross.
std::vector<Int16> classicCountedScores(const LeagueData& league, int player, int upTo,
                                        const std::vector<const GameHoles*>& holes) {
    const auto& games = league.player(player).games;
    std::vector<Int16> counted(games.size());
    for (std::size_t g = 0; g < games.size(); ++g) counted[g] = games[g].score;
    const int last = std::min(upTo, static_cast<int>(holes.size()));
    Differential earlier[classicWindowGames];
    for (int k = 1; k <= last; ++k) {
        const auto at = static_cast<std::size_t>(k - 1);
        if (holes[at] == nullptr) continue;
        int m = 0;
        const Handicap h = oneGame(league, player, k, earlier, m, counted.data());
        counted[at] = scoreCounted(games[at], holes[at], h.course, HoleLimit::equitableStrokeControl);
    }
    return counted;
}

// ---------------------------------------------------------------- paired nines

// Whether a player's nines pair under the league's rules (engine.h).
bool pairsNines(const LeagueData& league, const std::vector<const GameHoles*>& holes) {
    return !league.nineHoleLeague &&
           std::any_of(holes.begin(), holes.end(), [](const GameHoles* h) { return isNineHoles(h); });
}

// The handicap of slot k from the latest up to 20 scores before it (`scores`
// holds those of the slots before k only); `window` receives them, the m
// that count first.
Handicap fromScores(const LeagueData& league, int player, int k, const std::vector<Differential>& scores,
                    Differential* window, int& m) {
    const int n = std::min(static_cast<int>(scores.size()), classicWindowGames);
    std::copy(scores.end() - n, scores.end(), window);
    m = countedGames(league, n);
    if (m == 0) return {};
    exchangeSort(window, n, m);
    return fromSum(league, player, k, sumOf(window, m), m);
}

// The course handicap a nine's holes are held to: half the index, to the
// tenth with a half up, at the nine's slope.
Int16 nineCourse(const LeagueData& league, float index, float slope) {
    return courseFrom(roundHalfUp(index / 2.0F, 1), divisorSlope(slope, league.defaultSlope));
}

// A nine's rating to the tenth and slope to the whole, as courses publish
// them; none for figures no course has (a damaged game).
std::optional<NineHoleScore> nineScore(const LeagueData& league, const Game& game, Int16 adjusted) {
    const float slope = divisorSlope(game.slope, league.defaultSlope);
    if (!(std::fabs(game.rating) <= highestCourseFigure) || !(slope <= highestCourseFigure)) return std::nullopt;
    const auto whole = static_cast<int>(std::lround(static_cast<double>(slope)));
    return NineHoleScore{adjusted, static_cast<int>(std::lround(static_cast<double>(game.rating) * 10.0)),
                         whole < 1 ? 1 : whole};
}

// One 18-hole score of two nines, placed at the second's slot.
Differential pairDifferential(const LeagueData& league, const Game& first, Int16 firstAdjusted, const Game& second,
                              Int16 secondAdjusted, int slot) {
    const auto a = nineScore(league, first, firstAdjusted);
    const auto b = nineScore(league, second, secondAdjusted);
    if (!a || !b) {
        const float none = std::numeric_limits<float>::quiet_NaN();
        return {none, none, slot};
    }
    const CombinedScore c = combineNines(*a, *b);
    Game whole;
    whole.score = static_cast<Int16>(c.adjustedGross);
    whole.rating = static_cast<float>(c.ratingTenths) / 10.0F;
    whole.slope = static_cast<float>(c.slope);
    return differential(whole, whole.score, league.defaultSlope, slot);
}

// A player's games 1..upTo under the classic rule with his nines paired:
// each game's handicap, from the scores before it, and what it counts.
struct PairedGames {
    std::vector<Differential> scores;  // in slot order; a pair at its second nine's slot
    std::vector<int> firstNine;        // game g at g - 1: the slot of its pair's first nine when it ends a pair, else 0
    std::vector<Handicap> handicaps;   // game g at g - 1
    std::vector<Int16> adjusted;       // game g at g - 1: its adjusted gross, a nine's its own
    std::vector<NineState> nine;       // game g at g - 1
};

void pairGames(const LeagueData& league, int player, int upTo, const std::vector<const GameHoles*>& holes,
               PairedGames& out) {
    const auto& games = league.player(player).games;
    out.scores.clear();
    out.firstNine.assign(static_cast<std::size_t>(upTo < 0 ? 0 : upTo), 0);
    out.handicaps.clear();
    out.adjusted.clear();
    out.nine.assign(out.firstNine.size(), NineState::none);
    // A slot past the stored games is empty: gross, rating and slope 0.
    const Game empty{};
    Differential window[classicWindowGames];
    int waiting = 0;  // the slot of a first nine whose second is still to come
    for (int k = 1; k <= upTo; ++k) {
        const auto at = static_cast<std::size_t>(k - 1);
        int m = 0;
        Handicap h = fromScores(league, player, k, out.scores, window, m);
        const Game& game = at < games.size() ? games[at] : empty;
        const GameHoles* line = at < holes.size() ? holes[at] : nullptr;
        // A nine is played off a 9-hole course handicap: its limits and its net.
        if (isNineHoles(line)) h.course = nineCourse(league, h.index, game.slope);
        out.handicaps.push_back(h);
        if (!isNineHoles(line)) {
            const Int16 counted = scoreCounted(game, line, h.course, HoleLimit::equitableStrokeControl);
            out.adjusted.push_back(counted);
            out.scores.push_back(differential(game, counted, league.defaultSlope, k));
            continue;
        }
        out.adjusted.push_back(scoreCounted(game, line, h.course, HoleLimit::equitableStrokeControl));
        if (waiting == 0) {
            waiting = k;
            out.nine[at] = NineState::waiting;
            continue;
        }
        out.nine[at] = out.nine[static_cast<std::size_t>(waiting - 1)] = NineState::paired;
        const auto first = static_cast<std::size_t>(waiting - 1);
        out.scores.push_back(pairDifferential(league, games[first], out.adjusted[first], game, out.adjusted[at], k));
        out.firstNine[at] = waiting;
        waiting = 0;
    }
}

// Marks slot `slot` and, for a pair, its first nine, when stored.
void markPaired(std::vector<bool>& marks, const PairedGames& paired, int slot) {
    const auto mark = [&](int s) {
        if (s >= 1 && s <= static_cast<int>(marks.size())) marks[static_cast<std::size_t>(s - 1)] = true;
    };
    mark(slot);
    if (slot >= 1 && slot <= static_cast<int>(paired.firstNine.size()))
        mark(paired.firstNine[static_cast<std::size_t>(slot - 1)]);
}

}  // namespace

// ---------------------------------------------------------------- WHS

namespace {

// The first `count` games of the player under WHS.
// `holes`: each stored game's holes, from holesOfPlayerGames.
whs::PlayerRecord whsRecord(const LeagueData& league, int player, int count, DateReader& dates,
                            const std::vector<const GameHoles*>& holes) {
    const auto& games = league.player(player).games;
    whs::RecordSettings settings;
    settings.defaultSlope = league.defaultSlope;
    settings.maxIndex = league.player(player).maxIndex;
    settings.dates = &dates;
    settings.par = league.par;
    settings.nineHoleLeague = league.nineHoleLeague;
    if (anyHoles(holes)) settings.holes = holes.data();
    return whs::playerRecord(std::span<const Game>(games.data(), static_cast<std::size_t>(count)), settings);
}

// The playing handicap off `index` at a rating, slope and par; a nine is
// played off half the index. A slot without a usable slope of its own takes
// the league's default.
Handicap whsHandicap(const LeagueData& league, std::optional<whs::Tenths> index, float rating, float slope, float par,
                     bool nine) {
    Handicap h;
    if (!index) {
        h.noIndex = true;
        return h;
    }
    h.index = static_cast<float>(*index) / 10.0F;
    const float usable = divisorSlope(slope, league.defaultSlope);
    h.course = static_cast<Int16>(
        whs::playingHandicap(nine ? whs::nineHoleIndex(*index) : *index, usable, rating, par, league.handicapFraction));
    return h;
}

// The handicap of a stored game, played on its card's tee or nine.
Handicap whsGameHandicap(const LeagueData& league, std::optional<whs::Tenths> index, const Game& game,
                         const GameHoles* line) {
    return whsHandicap(league, index, game.rating, game.slope, whs::parPlayed(line, league.par),
                       whs::playedAsNine(line, league.nineHoleLeague));
}

// The next game's: at the league's defaults, a nine in a nine-hole league.
Handicap whsNextHandicap(const LeagueData& league, std::optional<whs::Tenths> index) {
    return whsHandicap(league, index, league.defaultRating, league.defaultSlope, league.par, league.nineHoleLeague);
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
    DateReader dates(league.regional);
    std::vector<const GameHoles*> holes;
    holesOfPlayerGames(league, player, holes);
    const whs::PlayerRecord record = whsRecord(league, player, before, dates, holes);
    if (game <= count && game <= league.gamesPerPlayer) {
        const auto at = static_cast<std::size_t>(game - 1);
        return whsGameHandicap(league, record.currentIndex, league.player(player).games[at],
                               at < holes.size() ? holes[at] : nullptr);
    }
    return whsNextHandicap(league, record.currentIndex);
}

}  // namespace

void whsHandicaps(const LeagueData& league, int player, PlayerHandicaps& out, PassScope scope) {
    out.gameCount = 0;
    out.games.clear();
    out.current = {};
    if (!league.validPlayer(player)) return;
    const int count = storedGameCount(league, player);
    out.gameCount = static_cast<Int16>(count);
    // The pass's reader goes from player to player while the regional
    // settings stay.
    if (!out.dates || !(out.dates->regional() == league.regional)) out.dates.emplace(league.regional);
    holesOfPlayerGames(league, player, out.holes);
    const whs::PlayerRecord record = whsRecord(league, player, count, *out.dates, out.holes);
    out.current = whsNextHandicap(league, record.currentIndex);
    if (scope == PassScope::current) return;

    const auto& games = league.player(player).games;
    out.games.resize(static_cast<std::size_t>(count));
    for (int g = 0; g < count; ++g) {
        const auto at = static_cast<std::size_t>(g);
        const Game& game = games[at];
        const whs::GameRecord& r = record.games[at];
        const Handicap h = whsGameHandicap(league, r.indexPlayedOff, game, out.line(at));
        GameHandicap& result = out.games[at];
        result.index = h.index;
        result.course = h.course;
        result.noIndex = h.noIndex;
        result.net = grossLess(game.score, h.course);
        result.counted = r.counted;
        result.adjusted = static_cast<Int16>(r.adjustedGross);
        result.nine = r.nine == whs::Nine::no        ? NineState::none
                      : r.nine == whs::Nine::paired  ? NineState::paired
                      : r.nine == whs::Nine::waiting ? NineState::waiting
                                                     : NineState::discarded;
    }
}

// ---------------------------------------------------------------- dispatch

bool setsRecords(const LeagueData& league, const GameHoles* line) {
    return league.nineHoleLeague || !isNineHoles(line);
}

std::optional<std::size_t> lowestNetGame(const LeagueData& league, const PlayerHandicaps& pass) {
    std::optional<std::size_t> lowest;
    for (std::size_t g = 0; g < pass.games.size(); ++g) {
        if (setsRecords(league, pass.line(g)) && (!lowest || pass.games[g].net < pass.games[*lowest].net)) lowest = g;
    }
    return lowest;
}

int storedGameCount(const LeagueData& league, int player) {
    if (!league.validPlayer(player)) return 0;
    const auto& games = league.player(player).games;
    std::size_t count = 0;
    while (count < games.size() && games[count].score != 0) ++count;
    return static_cast<int>(count);
}

Handicap handicapFor(const LeagueData& league, int player, int game) {
    if (league.whs()) return whsHandicapFor(league, player, game);
    Differential games[classicWindowGames];
    int m = 0;
    std::vector<const GameHoles*> holes;
    holesOfPlayerGames(league, player, holes);
    if (pairsNines(league, holes) && game >= 1) {
        // The slot's own handicap, as the pass has it: a nine's is a 9-hole one.
        PairedGames paired;
        pairGames(league, player, game, holes, paired);
        return paired.handicaps[static_cast<std::size_t>(game - 1)];
    }
    if (anyHoles(holes)) {
        const std::vector<Int16> counted = classicCountedScores(league, player, game - 1, holes);
        return oneGame(league, player, game, games, m, counted.data());
    }
    return oneGame(league, player, game, games, m);
}

namespace {

// Every game from the window of its earlier games as it slides, each
// differential worked out once. With holes, each game's counted score
// (`counted`, element g - 1 for game g) is worked out as its handicap is
// known, before it joins the window; without, it is its gross.
template <bool withHoles>
void slideWindow(const LeagueData& league, int player, int count, PlayerHandicaps& out, Int16* counted) {
    const auto& games = league.player(player).games;
    int countedOf[classicWindowGames + 1];  // countedGames of b earlier games, the same from 20 on
    for (int b = 0; b <= classicWindowGames; ++b) countedOf[b] = countedGames(league, b);
    const float fraction = league.handicapFraction;
    Window window;
    for (int k = 1; k <= count; ++k) {
        const int b = k - 1;
        if (b >= 1) {
            const Game& earlier = games[static_cast<std::size_t>(b - 1)];
            window.join(differential(earlier, withHoles ? counted[b - 1] : earlier.score, league.defaultSlope, b));
        }
        const int used = countedOf[b < classicWindowGames ? b : classicWindowGames];
        const Handicap h = used > 0 ? fromSum(league, player, k, window.countedSum(used), used) : Handicap{};
        const Game& game = games[static_cast<std::size_t>(k - 1)];
        GameHandicap& result = out.games[static_cast<std::size_t>(k - 1)];
        result.index = h.index;
        result.course = h.course;
        result.net = netFor(game.score, h.course, fraction);
        if constexpr (withHoles) {
            counted[k - 1] = scoreCounted(game, out.holes[static_cast<std::size_t>(k - 1)], h.course,
                                          HoleLimit::equitableStrokeControl);
            result.adjusted = counted[k - 1];
        } else {
            result.adjusted = game.score;
        }
    }
}

void markCounted(PlayerHandicaps& out, const Differential* counted, int m, int count) {
    for (int i = 0; i < m; ++i) {
        const int slot = counted[i].slot;
        if (slot <= count) out.games[static_cast<std::size_t>(slot - 1)].counted = true;
    }
}

}  // namespace

void classicHandicaps(const LeagueData& league, int player, PlayerHandicaps& out, PassScope scope) {
    out.gameCount = 0;
    out.games.clear();
    out.current = {};
    if (!league.validPlayer(player)) return;
    const auto& games = league.player(player).games;
    const int count = storedGameCount(league, player);
    out.gameCount = static_cast<Int16>(count);
    Differential counted[classicWindowGames];
    int m = 0;

    holesOfPlayerGames(league, player, out.holes);
    if (pairsNines(league, out.holes)) {
        PairedGames paired;
        pairGames(league, player, count, out.holes, paired);
        out.current = fromScores(league, player, count + 1, paired.scores, counted, m);
        if (scope == PassScope::current) return;
        out.games.resize(static_cast<std::size_t>(count));
        std::vector<bool> marks(static_cast<std::size_t>(count), false);
        for (int i = 0; i < m; ++i) markPaired(marks, paired, counted[i].slot);
        for (std::size_t g = 0; g < out.games.size(); ++g) {
            const Handicap& h = paired.handicaps[g];
            GameHandicap& result = out.games[g];
            result.index = h.index;
            result.course = h.course;
            result.net = netFor(games[g].score, h.course, league.handicapFraction);
            result.counted = marks[g];
            result.adjusted = paired.adjusted[g];
            result.nine = paired.nine[g];
        }
        return;
    }
    if (anyHoles(out.holes)) {
        // Each game's limits follow its own handicap: the games in order
        // first, then the current handicap from what they count.
        std::vector<Int16> scores(games.size());
        for (std::size_t g = 0; g < games.size(); ++g) scores[g] = games[g].score;
        out.games.resize(static_cast<std::size_t>(count));
        slideWindow<true>(league, player, count, out, scores.data());
        out.current = oneGame(league, player, count + 1, counted, m, scores.data());
        if (scope == PassScope::current) {
            out.games.clear();
            return;
        }
        markCounted(out, counted, m, count);
        return;
    }

    // The current handicap and the games that make it, as markIndexGames
    // marks them.
    out.current = oneGame(league, player, count + 1, counted, m);
    if (scope == PassScope::current) return;

    out.games.resize(static_cast<std::size_t>(count));
    markCounted(out, counted, m, count);
    slideWindow<false>(league, player, count, out, nullptr);
}

// Why the room the floor leaves for the rounding suffices (u = 2^-24, a
// float's rounding step relative to the value; A the sum of |differential|
// over the game's window of at most 20, All over the player's games):
// - The m that count are the m lowest of the window, so their exact sum is
//   at most that of the latest m. Their float sum lies within 19u·A of its
//   exact value, and the index, 0.96 / m of it rounded once to float, within
//   u of that: 20u·A < 1.2e-6·A in all. The difference of two running
//   double sums, of fewer than 2^22 games, lies within 2^-30·All of its
//   exact value. Hence the room 1e-5·A + 1e-9·All + 1e-6; the tenths and
//   the cap only lower the index.
// - x = index x slope / 113 in float lies within 2u of its exact value, so
//   within 1e-6·|x| of the bound's. The course handicap rounds x a half up,
//   and below 100 the seven-digit text of x ends in ".5" from at most 5e-6
//   below a half on: the floor of x + 0.5 + 1e-4 is never below it.
// - The net moves one way as the course handicap grows: the lower of its
//   two ends is the lowest.
// RecordsNetFloor.HoldsWhereTheRoundingIsAtItsEdge holds a game at each.
bool ClassicNetFloor::start(const LeagueData& league, int player, int games) {
    league_ = &league;
    games_ = nullptr;
    if (!league.validPlayer(player)) return false;
    const Player& p = league.player(player);
    games_ = &p.games;
    maxIndex_ = p.maxIndex;
    for (int b = 0; b <= classicWindowGames; ++b) {
        counted_[static_cast<std::size_t>(b)] = countedGames(league, b);
        share_[static_cast<std::size_t>(b)] = b == 0 ? 0.0 : classicIndexShare / static_cast<double>(b);
    }
    const auto stored = static_cast<std::size_t>(std::clamp(games, 0, static_cast<int>(p.games.size())));
    sums_.resize(stored + 1);
    magnitude_.resize(stored + 1);
    double* sum = sums_.data();
    double* magnitude = magnitude_.data();
    *sum = 0.0;
    *magnitude = 0.0;
    for (std::size_t i = 0; i < stored; ++i) {
        // By the gross: a league with hole scores (adjusted gross, paired
        // nines) takes the pass instead (records.cpp).
        const float value = differential(p.games[i], p.games[i].score, league.defaultSlope, 0).value;
        if (!std::isfinite(value)) return false;
        sum[i + 1] = sum[i] + static_cast<double>(value);
        magnitude[i + 1] = magnitude[i] + std::fabs(static_cast<double>(value));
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
    const int m = counted_[at(b < classicWindowGames ? b : classicWindowGames)];
    if (m == 0) return netFor(gross, 0, fraction);  // no index yet: exactly this

    const int windowStart = b - classicWindowGames < 0 ? 0 : b - classicWindowGames;  // games windowStart + 1..b
    const double latest = sums_[at(b)] - sums_[at(b - m)];
    const double room = 1e-5 * (magnitude_[at(b)] - magnitude_[at(windowStart)]) + 1e-9 * magnitude_[at(b)] + 1e-6;
    double index = (latest + room) * share_[at(m)];
    if (maxIndex_ > 0.0F && index > static_cast<double>(maxIndex_)) index = static_cast<double>(maxIndex_);

    float slope = league.defaultSlope;
    if (k <= league.gamesPerPlayer) {
        const float own = (*games_)[at(b)].slope;
        if (own > 0.0F) slope = own;
    }
    if (!(slope > 0.0F) || !std::isfinite(slope)) return lowest(classicHighestCourse);
    const double x = index * static_cast<double>(slope) * (1.0 / static_cast<double>(standardSlope));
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
        DateReader dates(league.regional);
        std::vector<const GameHoles*> holes;
        holesOfPlayerGames(league, p, holes);
        const whs::PlayerRecord record = whsRecord(league, p, n < count ? n : count, dates, holes);
        for (std::size_t g = 0; g < record.games.size(); ++g) league.usedForIndex[g] = record.games[g].counted;
        return;
    }
    Differential counted[classicWindowGames];
    int m = 0;
    std::vector<const GameHoles*> holes;
    holesOfPlayerGames(league, p, holes);
    if (pairsNines(league, holes)) {
        PairedGames paired;
        pairGames(league, p, n, holes, paired);
        fromScores(league, p, static_cast<int>(n) + 1, paired.scores, counted, m);
        for (int i = 0; i < m; ++i) markPaired(league.usedForIndex, paired, counted[i].slot);
        return;
    }
    if (anyHoles(holes)) {
        const std::vector<Int16> scores = classicCountedScores(league, p, n, holes);
        oneGame(league, p, static_cast<int>(n) + 1, counted, m, scores.data());
    } else {
        oneGame(league, p, static_cast<int>(n) + 1, counted, m);
    }
    for (int i = 0; i < m; ++i) {
        // Slots past the stored games are empty and hold no mark.
        const auto slot = static_cast<std::size_t>(counted[i].slot);
        if (slot <= stored) league.usedForIndex[slot - 1] = true;
    }
}

bool useAllGamesFlag(const std::string& dataDir) {
    std::error_code ec;
    const auto st = std::filesystem::status(filesystemPath(dataDir + useAllFileName), ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

Result<> setUseAllGamesFlag(const std::string& dataDir, bool on, FileOps& ops) {
    const std::string path = dataDir + useAllFileName;
    if (on) {
        if (const int err = writeFileAtomically(path, "X\r\n", ops); err != 0)
            return fileError(useAllFileName, path, err);
        return {};
    }
    std::error_code ec;
    std::filesystem::remove(filesystemPath(path), ec);
    // A missing file is what was wanted; only a file left behind is a failure.
    if (ec && useAllGamesFlag(dataDir)) return Failure{useAllFileName, path, ec.message()};
    return {};
}

}  // namespace scorvale
