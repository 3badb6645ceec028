// The adjusted gross score of a round played hole by hole: each hole's score
// is limited before the handicap sees it, so that one disastrous hole moves
// an index no more than the rules allow.
//
// Classic rule (Equitable Stroke Control): a hole's score is at most a
// number set by the player's course handicap for the course played:
//   18 holes: 9 or less double bogey, 10-19 seven, 20-29 eight, 30-39 nine,
//             40 and more ten;
//   9 holes:  4 or less double bogey, 5-9 seven, 10-14 eight, 15-19 nine,
//             20 and more ten.
// World Handicap System (Rule 3.1): at most net double bogey, par + 2 + the
// handicap strokes received on the hole (less those a plus handicap gives
// back there), however many strokes that is; a player without an index yet
// at most par + 5 on every hole. A nine takes the strokes of its 9-hole
// course handicap over its nine holes.
//
// Handicap strokes go to the holes in the order of their stroke index, 1
// first, and start again at 1 after the last; a plus handicap gives strokes
// back from the highest stroke index down. A nine of an 18-hole tee takes its
// strokes in the ascending order of its holes' 18-hole stroke indexes.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "league/hole_scores.h"
#include "league/league_data.h"

namespace scorvale {

// Each hole's place in the order the round's handicap strokes go in, 1..n:
// its stroke index for a tee of 18 holes or of 9, its rank among the nine's
// indexes for a nine of an 18-hole tee. The indexes must be distinct.
std::vector<int> strokeOrder(std::span<const int> strokeIndex);

// Strokes received on the hole whose place in that order is `order` (1..holes),
// in a round of `holes` holes, by a player of that course handicap; negative
// when a plus handicap gives strokes back there.
int strokesReceived(int order, int holes, int courseHandicap);

// The classic rule's most a hole may count: par + 2 in the lowest band,
// otherwise the band's fixed number whatever the par.
int equitableStrokeControlLimit(int par, int courseHandicap, int holes);

// par + 2 + strokes.
int netDoubleBogey(int par, int strokes);

// Before a player has an index.
inline constexpr int withoutIndexAbovePar = 5;
inline int parPlusFive(int par) { return par + withoutIndexAbovePar; }

// Which limit a round's holes are held to.
enum class HoleLimit {
    equitableStrokeControl,  // classic rule
    netDoubleBogey,          // World Handicap System, with an index
    parPlusFive,             // World Handicap System, without an index yet
};
HoleLimit holeLimitFor(HandicapRules rules, bool noIndex);

// One round's holes: RoundHolesView (league/hole_scores.h).
// Whether the holes make a round these functions take: 9 or 18 of each,
// distinct stroke indexes from 1 to 18.
bool isRound(const RoundHolesView& round);

// Each hole's most; empty when the holes make no round.
std::vector<int> holeMaximums(const RoundHolesView& round, int courseHandicap, HoleLimit limit);
// The sum of the scores, each limited; nullopt when the holes make no round.
std::optional<int> adjustedGross(const RoundHolesView& round, int courseHandicap, HoleLimit limit);

// The score a game's differential counts: for a game played hole by hole
// its adjusted gross, held to `limit` by the course handicap for the holes
// played (for a nine, a 9-hole course handicap); without holes its gross.
Int16 scoreCounted(const Game& game, const GameHoles* holes, int courseHandicap, HoleLimit limit);

// Whether a game's line holds nine holes: a 9-hole tee, or the front or back
// nine of an 18-hole tee.
inline bool isNineHoles(const GameHoles* holes) {
    return holes != nullptr && holes->par.size() == static_cast<std::size_t>(nineHoles);
}

// The classic rule's two 9-hole scores as one 18-hole score, in the order
// played: the scores and the course ratings added, the slope ratings
// averaged with a half rounded up.
struct NineHoleScore {
    int adjustedGross = 0;
    int ratingTenths = 0;  // 35.4 is 354
    int slope = 0;
};
struct CombinedScore {
    int adjustedGross = 0;
    int ratingTenths = 0;
    int slope = 0;
    bool operator==(const CombinedScore&) const = default;
};
CombinedScore combineNines(const NineHoleScore& first, const NineHoleScore& second);

}  // namespace scorvale
