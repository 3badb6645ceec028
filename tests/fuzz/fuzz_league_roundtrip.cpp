// The league files on disk fed any bytes, loaded, saved and loaded again.
// The input is the names, scores, today, history and settings files one
// after the other, separated by NUL bytes; a part that is not there is a
// missing file. Whatever is read must leave a record every later step can
// work on, and saving that record (damaged files kept aside first) must load
// back without a damage message and with the same contents.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fake_disk.h"
#include "fuzz_files.h"
#include "fuzz_league.h"
#include "handicap/engine.h"
#include "handicap/records.h"
#include "league/league_files.h"

using namespace scorvale;

using fuzz::checkModel;
using fuzz::checkSame;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = fuzz::leagueParts(data, size);
    const std::string dir = fuzz::scratchDir();
    const char* const extensions[] = {".NAM", ".SCR", ".HLD", ".LSD", ".SET"};
    // Kept copies of damaged files from the input before.
    for (const std::string& name : listFilesWithExtension(dir, "")) {
        if (name.find(".damaged-") != std::string::npos) fuzz::removeFile(dir + name);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string path = dir + "FUZZ" + extensions[i];
        if (i < parts.size()) {
            fuzz::writeBytes(path, parts[i]);
        } else {
            fuzz::removeFile(path);
        }
    }

    const char separator = size % 2 == 0 ? '.' : ',';
    LeagueData league = fuzz::freshLeague(separator);
    league.dataDir = dir;
    LeagueFileState files;
    loadLeagueFileCollect(league, files);
    checkModel(league);

    // A scores file read as exact holds what a save writes of what was read.
    const bool exact = files.loadedScores.exact;
    const std::string scoresRead = exact ? fuzz::readBytes(dir + "FUZZ.SCR") : std::string();

    // What was read is written back whole and reads back the same.
    test::FakeDisk ops;
    ops.sync = false;
    require(saveLeagueFile(league, files, SavedGames::changed, LowScoreHistory::asItIs, ops).ok());
    require(files.damagedFiles.empty());
    if (exact) require(fuzz::readBytes(dir + "FUZZ.SCR") == scoresRead);
    LeagueData again = fuzz::freshLeague(separator);
    again.dataDir = dir;
    LeagueFileState againFiles;
    require(loadLeagueFileCollect(again, againFiles).empty());
    checkModel(again);
    checkSame(league, again);

    // Saved again with its games as loaded (the scores file may stay), it
    // still reads back the same.
    require(saveLeagueFile(again, againFiles, SavedGames::asLoaded, LowScoreHistory::asItIs, ops).ok());
    LeagueData third = fuzz::freshLeague(separator);
    third.dataDir = dir;
    require(loadLeagueFileCollect(third).empty());
    checkSame(league, third);

    // The engine must cope with whatever the files held.
    recomputeLowScores(league);
    std::vector<Handicap> handicaps;
    for (int p = 1; p <= league.highestPlayer; ++p) {
        handicapsOfPlayer(league, p, handicaps);
        require(handicaps.size() == league.player(p).games.size() + 1);
        for (const Handicap& h : handicaps) require(h.course >= -3 && h.course <= 40);
    }
    if (league.todayLowGross == noScore) league.todayLowGross = 80;
    require(updateLowScoreHistory(league, ops).ok());
    (void)sortGameDates(league);
    checkModel(league);
    return 0;
}
