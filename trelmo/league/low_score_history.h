// The low-score history (.LSD) as a save writes it.
#pragma once

#include <optional>
#include <vector>

#include "league/file_set.h"

namespace scorvale {

// The history with today's record last, built in its temporary GOLF.TEM and
// added to `targets`; nothing while there is no low gross score for today
// (the history stays).
Result<> writeHistory(const LeagueData& league, FileOps& ops, std::vector<Target>& targets);

}  // namespace scorvale
