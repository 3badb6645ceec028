// Backing up and retrieving league files, without windows: every league
// file (found by its names file) is copied with its four files between the
// data directory and another location, one progress line per step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "league/file_system.h"

namespace scorvale {

enum class BackupMode { backUp = 1, retrieve = 2 };

// The location as it is used: with a directory separator at its end.
std::string backupLocation(const std::string& typed);

// Whether `dir` holds a league file (a names file).
bool leagueFilesAt(const std::string& dir);

inline constexpr const char* noLeagueFilesText = "No Scorvale files found at that location.";

// Copies every league file from the data directory to `location` (back-up)
// or from `location` into the data directory (retrieve), reporting each step
// through `line`, and ends with "Done all.". Every file is written under a
// temporary name and renamed into place, so an interrupted copy never leaves
// a torn league file behind. Returns the names of the league files copied.
std::vector<std::string> copyLeagueFiles(BackupMode mode, const std::string& location, const std::string& dataDir,
                                         const std::function<void(const std::string&)>& line,
                                         FileOps& ops = realFileOps());

// Suffix of a copy while it is being written (GOLF.NAM.copying).
inline constexpr const char* copyTempSuffix = ".copying";

}  // namespace scorvale
