// A league night on one screen: the date, course rating and slope once for
// all, and a gross score per player in use. Every filled row goes through the
// same score entry as the single score form, in player number order.
#pragma once

#include <string>
#include <vector>

#include "entry/score_entry.h"
#include "league/league_data.h"

namespace scorvale {

struct WeekRow {
    enum class State { open, entered, refused };

    Int16 player = 0;
    std::string name;
    std::string handicap;  // for the player's next game, at the default slope
    std::string score;     // as typed; empty rows are skipped
    // Typed hole by hole: one text per hole of the sheet's tee (the score
    // their total); empty when typed as a total.
    std::vector<std::string> holes;
    State state = State::open;
    // Once entered: the figures of the single form's result lines.
    std::string index;           // the player's index after this game
    std::string courseHandicap;  // for this game
    std::string net;
    std::string reason;  // why a refused row was not entered
};

struct WeekSheet {
    std::string date;  // today as "mmm dd, yyyy"
    std::string rating;
    std::string slope;
    std::vector<WeekRow> rows;  // every player in use, by number
    // The tee the rows typed hole by hole were played on (its scores unused).
    HoleFields holeTee;
    // The holes of the tee picked (0: none of the library), which a row's
    // typed total was played on.
    int teeHoles = 0;
};

// A fresh sheet: today, the league's default rating and slope as signed
// number text (without the leading blank), and one empty row per player.
WeekSheet startWeekSheet(const LeagueData& league);

struct WeekSaved {
    int entered = 0;
    int refused = 0;
};

// Enters every filled row that is not entered yet, in player number order,
// with the score form's checks and storing (slot, records, lastGameDate).
// A row typed hole by hole is refused, naming the hole, unless every hole
// reads; its holes go with the game. An entered row is never entered again; a refused one keeps its text and
// its reason until it is saved again.
WeekSaved saveWeekSheet(LeagueData& league, WeekSheet& sheet);

}  // namespace scorvale
