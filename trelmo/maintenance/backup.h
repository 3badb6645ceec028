// Backing up and retrieving league files, without windows: every league
// file (found by its names file) is copied with its four files between the
// data directory and another location, one progress line per step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "league/file_system.h"
#include "league/league_files.h"

namespace scorvale {

enum class BackupMode { backUp = 1, retrieve = 2 };

// Whether `dir` holds a league file (a names file).
bool leagueFilesAt(const std::string& dir);

inline constexpr const char* noLeagueFilesText = "No Scorvale files found at that location.";

struct CopyResult {
    std::vector<std::string> copied;  // the league files whose files were put in place
    std::vector<Failure> failures;    // one per league file that was not
    // Of those, the ones whose copies were committed but not all renamed:
    // they are whole, and the next program that opens them there finishes.
    std::vector<std::string> pending;
};

// Copies every league file from the data directory to `location` (back-up)
// or from `location` into the data directory (retrieve), reporting each step
// through `line`, and ends with "Done all.". The source is read as a reader
// reads a league (whole, as its last commit left it, changing nothing); the
// files of one league file are copied to temporaries beside their targets
// and put in place together behind the commit marker of a save, under the
// destination's lock, so a failure or a kill at any moment leaves that league
// at the destination wholly old or wholly new, all its files together. A
// link at a destination name is replaced, never written through; a copy is
// no more readable than its source. A failure is named in the progress list and in the result. With
// `onlyLeague`, only the league file of that name (letter case ignored).
CopyResult copyLeagueFiles(BackupMode mode, const std::string& location, const std::string& dataDir,
                           const std::function<void(const std::string&)>& line, FileOps& ops = realFileOps(),
                           const std::string& onlyLeague = {});

// The message that names the files a backup or retrieval could not copy.
// "As they were before" only when it is true: not for `pending` leagues.
Message copyFailureMessage(BackupMode mode, const std::vector<Failure>& failures,
                           const std::vector<std::string>& pending = {});

// Suffix of a copy while it is being written (GOLF.NAM.copying).
inline constexpr const char* copyTempSuffix = ".copying";

}  // namespace scorvale
