// The names (.NAM), today (.HLD) and settings (.SET) files of a league: read
// into the record, and written. The scores file has its own (scores_format.h).
#pragma once

#include <optional>

#include "league/file_reader.h"
#include "league/league_data.h"
#include "league/line_io.h"

namespace scorvale {

// Lists at the sizes known, otherwise the earlier ones, and no players: a
// league that no later code can trip over.
void becomeLeagueWithoutPlayers(LeagueData& league, std::optional<Int16> players, std::optional<Int16> games);

void readNamesFile(LeagueData& league, FileReader& in);
void readTodayFile(LeagueData& league, FileReader& in);
// "key = value" lines; keys this program does not know are left alone.
void readSettingsFile(LeagueData& league, FileReader& in);

void writeNames(const LeagueData& league, LineWriter& w);
void writeToday(const LeagueData& league, LineWriter& w);
void writeSettings(const LeagueData& league, LineWriter& w);

}  // namespace scorvale
