// The scores file (.SCR) of a league: read into the record, and written.
#pragma once

#include "league/file_reader.h"
#include "league/league_data.h"
#include "league/line_io.h"

namespace scorvale {

// Reads the scores file; `exact` when the file holds byte for byte what
// writeScores writes of what was read.
void readScoresFile(LeagueData& league, FileReader& in, bool& exact);
void writeScores(const LeagueData& league, LineWriter& w);

}  // namespace scorvale
