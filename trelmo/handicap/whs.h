// The World Handicap System as this program applies it: score
// differentials, the handicap index from the latest 20 of them, exceptional
// score reductions, the soft and hard caps against the low index of the last
// 365 days, and the course and playing handicap. A game played hole by hole
// counts its adjusted gross score (net double bogey, par + 5 before an
// index); any other game its gross. The playing conditions adjustment is
// always 0.
//
// Nines combined in pairs (Rules of Handicapping, 2020 edition, Rule 5.1b):
// a nine's 9-hole Score Differential, 113 / 9-hole slope x (adjusted gross -
// 9-hole rating), stays unrounded until it is combined with the player's
// next nine, in the order played; the two make one 18-hole Score
// Differential, their sum rounded to the tenth with a half up (5.1a, 5.1c),
// placed in the record at the second nine. A nine still without its partner
// counts nowhere yet; one older than the twentieth differential of the
// record is discarded. A nine is played off half the index, to the tenth
// (Rule 6.1b): its net double bogey and its playing handicap follow the
// 9-hole course handicap at the nine's rating, slope and par.
//
// Everything is computed in whole tenths (152 is 15.2) or as exact
// fractions of tenths, so that halves round the same way every time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "handicap/adjusted_gross.h"
#include "league/dates.h"
#include "league/league_data.h"

namespace scorvale::whs {

using Tenths = int;

inline constexpr Tenths maximumIndex = 540;  // 54.0
inline constexpr int recordSize = 20;        // differentials an index is taken from
inline constexpr int fewestDifferentials = 3;

// num / den tenths, den > 0: a calculated index before it is rounded.
struct Exact {
    std::int64_t num = 0;
    std::int64_t den = 1;
};

// num / den rounded to a whole number, an exact half up (towards +infinity:
// -15.5 gives -15).
std::int64_t roundHalfUp(std::int64_t num, std::int64_t den);
Tenths rounded(Exact value);

// The nearest tenth of a stored rating, slope, par or limit.
Tenths toTenths(float value);

// 113 / slope x (gross - course rating), to the tenth. slope must be above 0.
Tenths scoreDifferential(int gross, float rating, float slope);

// How many of the lowest differentials count, and what is added to their
// average, for a record of `differentials` scores (at most 20 are looked at).
// counted is 0 below 3 scores: no index yet.
struct TableRow {
    int counted = 0;
    Tenths adjustment = 0;
};
TableRow tableRow(int differentials);

// The calculated index from the latest up to 20 differentials (oldest
// first): the average of the lowest ones the table counts plus its
// adjustment, not rounded, at most 54.0. nullopt below 3 differentials.
// `lowest`, when given, receives the positions of the counted differentials.
std::optional<Exact> calculatedIndex(std::span<const Tenths> differentials, std::vector<int>* lowest = nullptr);

// The soft and hard caps: an index more than 3.0 above the low index keeps
// half of the excess over 3.0 and is never more than 5.0 above it; rounded
// to the tenth. A calculated index at or below low + 3.0 is only rounded.
Tenths cappedIndex(Exact calculated, Tenths lowIndex);

// What an exceptional score takes off each of the latest 20 differentials:
// 1.0 for a differential 7.0 to 9.9 below the index it was played off, 2.0
// for 10.0 or more below, otherwise 0.
Tenths exceptionalReduction(Tenths differential, Tenths indexPlayedOff);

// index x slope / 113 + (course rating - par), exact, in tenths.
Exact courseHandicap(Tenths index, float slope, float rating, float par);
// The course handicap in whole strokes, a half up: what a player's handicap
// strokes on the holes follow.
int wholeCourseHandicap(Tenths index, float slope, float rating, float par);
// The course handicap times the handicap percentage, rounded once, a half
// up (-2.5 gives -2).
int playingHandicap(Tenths index, float slope, float rating, float par, float handicapFraction);

// A nine's place in the record.
enum class Nine {
    no,         // an 18-hole score
    paired,     // combined with its partner
    waiting,    // still without a partner: counts nowhere yet
    discarded,  // older than the twentieth differential before a partner came
};

// What a nine is played off: half the index, to the tenth, a half up.
Tenths nineHoleIndex(Tenths index);
// A nine's 9-hole Score Differential in tenths, exact: not rounded.
Exact nineHoleDifferential(int adjustedGross, float rating, float slope);
// Two 9-hole Score Differentials as one 18-hole Score Differential.
Tenths combinedDifferential(Exact first, Exact second);

// Whether a game is a nine: its card holds nine holes, or, in a nine-hole
// league, it has no card (a total there is a nine's).
bool playedAsNine(const GameHoles* line, bool nineHoleLeague);
// The par a game's course handicap is taken against: its card's (the tee or
// the nine played), else the league's.
float parPlayed(const GameHoles* line, float leaguePar);

// One player's whole record, game by game in slot order.
struct GameRecord {
    std::optional<Tenths> indexPlayedOff;  // the index after the previous game
    Tenths differential = 0;               // as played; of a pair, the combined one, at both nines
    int adjustedGross = 0;                 // the score it is worked out from: the gross unless played hole by hole
    Tenths reduction = 0;                  // exceptional reductions it carries now (a pair's at its second nine)
    bool counted = false;                  // makes the current index (a pair: both nines)
    Nine nine = Nine::no;
    int partner = -1;  // a paired nine's partner, from 0
};
struct PlayerRecord {
    std::vector<GameRecord> games;
    std::optional<Tenths> currentIndex;  // after the last game
};

// What a player's record depends on besides the games.
struct RecordSettings {
    float defaultSlope = 113.0F;  // for a game stored without a usable slope
    float maxIndex = 0.0F;        // the league's limit for this player; 0: none
    // Reads the game dates for the 365 days; none: each date read alone with
    // the default regional settings.
    DateReader* dates = nullptr;
    // Each game's holes (element g for game g; nullptr: none), and the par
    // their limits take the course handicap at; none: no game has holes.
    const GameHoles* const* holes = nullptr;
    float par = defaultPar;
    bool nineHoleLeague = false;  // a game without a card is a nine
};

PlayerRecord playerRecord(std::span<const Game> games, const RecordSettings& settings);

}  // namespace scorvale::whs
