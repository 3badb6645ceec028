// What the league files' own code shares about the set on disk: the files'
// names, and a save's files on their way into one commit. The set's public
// face (commitFileSet, recoverInterruptedSave, committedSet and the rest)
// is in league_files.h.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/atomic_file.h"
#include "league/league_data.h"
#include "league/league_files.h"
#include "league/league_lock.h"

namespace scorvale {

// Every file that belongs to a league, as the commit moves them.
inline constexpr std::array<std::string_view, 6> memberExtensions{
    namesExtension, scoresExtension, todayExtension, settingsExtension, historyExtension, holeScoresExtension};

std::string upperAscii(std::string_view text);
// The file's name as the user knows it: GOLF.SCR.
std::string displayName(const std::string& leagueName, std::string_view extension);
// dataDir + name, or the file of that name in another letter case.
std::string resolvedPath(const std::string& dataDir, const std::string& name);
// The path's file name, without its directory.
std::string baseName(const std::string& path);

// One file a save puts in place, written to its temporary.
struct Target {
    std::string name, finalPath;
    std::unique_ptr<AtomicFile> file;
};
// The targets as one commit of the league's set.
Result<> commitTargets(const LeagueData& league, std::vector<Target>& targets, FileOps& ops);

// The lock a save holds while it runs: the program's own when it has the
// league open, taken for the save otherwise.
Result<> holdForSave(LeagueLock& holder, const LeagueData& league);

}  // namespace scorvale
