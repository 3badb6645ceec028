// A player's handicap index over the season, for the handicap chart: the
// index after each stored game, the games that count in today's index, and
// the two levels drawn across (today's index and the player's maximum).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "league/dates.h"
#include "league/league_data.h"

namespace scorvale {

struct HistoryPoint {
    Int16 slot = 0;
    std::string date;  // as stored
    Date when;         // the date text read as a date
    Int16 gross = 0;
    float indexAfter = 0.0F;  // the index for the game after this one
    bool counted = false;     // counts in today's index
};

struct HandicapHistory {
    Int16 player = 0;
    std::string name;
    std::vector<HistoryPoint> points;  // by date; games of the same day in slot order
    std::vector<Int16> undatedSlots;   // games whose date text does not read: not on the chart
    float currentIndex = 0.0F;
    float maxIndex = 0.0F;  // 0 or less: no maximum
    bool hasMaximum() const { return maxIndex > 0.0F; }
};

HandicapHistory handicapHistory(const LeagueData& league, Int16 player);
// The same from the player's figures as the reports work them out; `dates`
// (made with the league's regional settings) reads the date texts when
// given, so that many players' shared dates are read once.
struct PlayerFigures;
HandicapHistory handicapHistory(const LeagueData& league, const PlayerFigures& figures, DateReader* dates = nullptr);

}  // namespace scorvale
