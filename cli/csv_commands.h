// trelmo-cli's export and import commands: the league's data out to CSV and
// scores in from CSV.
#pragma once

#include <optional>
#include <string>

#include "league/league_data.h"
#include "league/league_files.h"
#include "league/result.h"

namespace scorvale::cli {

// Tells on standard error that `target` could not be written and why; gives
// the exit code 1.
int writeFailure(const std::string& target, const std::string& reason);
// The same for standard output, from the error code its write left (0 or -1
// when there is none).
int standardOutputFailure(int err);
// The same for a league or program file that a save could not write.
int saveFailure(const Failure& e);

// Pushes out what a command wrote to standard output; false, with the reason
// told, when that or a write before it failed.
bool standardOutputWritten();

// what: "games" or "handicaps"; output: a file (written through the one safe
// write), or standard output when empty. Returns the exit code, told why on
// failure; a wrong `what` is the caller's usage error.
int exportCsv(LeagueData& league, const std::string& what, const std::optional<std::string>& output);

// Enters every row of the file as the score form does and saves once; a file
// with any bad row is refused whole (exit 1) with every bad row on standard error.
int importCsv(LeagueData& league, LeagueFileState& files, const std::string& file);

}  // namespace scorvale::cli
