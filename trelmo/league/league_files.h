// The league file set on disk: the names (.NAM), scores (.SCR) and today
// (.HLD) files, the league's settings (.SET) when it has any, the low-score
// history (.LSD) and its temporary (.TEM).
//
// Saving never overwrites a file in place: each file is written beside its
// old version and renamed over it, and all the files of a save (the history
// and the settings file among them) move together behind a commit marker, so
// after a crash at any moment the league on disk is wholly the old or wholly
// the new state. Only the program that holds the league's lock (league_lock.h)
// writes, finishes or clears anything; every other program reads the league
// as its last commit left it and changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/atomic_file.h"
#include "league/file_system.h"
#include "league/league_data.h"
#include "league/messages.h"
#include "league/result.h"

namespace scorvale {

inline constexpr std::string_view namesExtension = ".NAM";
inline constexpr std::string_view scoresExtension = ".SCR";
inline constexpr std::string_view todayExtension = ".HLD";
inline constexpr std::string_view historyExtension = ".LSD";
inline constexpr std::string_view historyTempExtension = ".TEM";
// The league's own settings (handicap rules, par, a nine-hole league) as "key = value" lines;
// only a league that chose them has one, and it is saved with the others.
inline constexpr std::string_view settingsExtension = ".SET";

// Suffix of a save's temporaries (GOLF.NAM.new) and the commit marker's
// extension (GOLF.commit); neither matches a listing of league files.
inline constexpr std::string_view saveTempSuffix = ".new";
inline constexpr std::string_view commitExtension = ".commit";

// dataDir + leagueName + extension. When that file does not exist as
// written, a file of the same name in another letter case is used.
std::string leagueFilePath(const LeagueData& league, std::string_view extension);

// What a program knows of a league's files on disk beyond what they hold:
// kept beside the one LeagueData record by whoever owns it (the desktop's
// App, a run of the command line) and passed to its loads and saves.
struct LeagueFileState {
    // The files whose last load reported damage (".SCR"): their bytes are
    // kept aside before the first save replaces them.
    std::vector<std::string> damagedFiles;
    // Where the last save kept such bytes (full paths), for the message that
    // tells the user; keptOriginalMessages clears it once told.
    std::vector<std::string> keptOriginals;
    // The scores file as the last load found it; `exact` when it held, byte
    // for byte, what a save writes of the games and records read from it. A
    // save told that the games are as loaded may then leave it be.
    struct LoadedScores {
        bool exact = false;
        std::string path;
        FileStamp stamp;
        char decimalSeparator = '.';
        Int16 highestPlayer = 0;
        Int16 seasonLowGross = 0, seasonLowGrossPlayer = 0;
        Int16 seasonLowNet = 0, seasonLowNetPlayer = 0;
    } loadedScores;
};

// Whether the loader reads whole games and plain numbers its quick way. Off
// only in tests, which hold the quick readers to the general line readers
// on the very same bytes.
enum class QuickReaders { on, off };

// Reads the names, scores, today and settings files, and the hole scores
// (hole_scores.h) when the league has them, into the record. Each damaged
// file is reported through the messenger ("Error!", stop icon) and loading
// goes on with the next file; the record is always left usable. A program
// that holds the league's lock first finishes or discards an interrupted
// save; any other program reads the league without changing a file, under
// the commit lock, as the last commit left it. `files` learns what the load
// found of the files (damage, whether the scores file was read exactly).
void loadLeagueFile(LeagueData& league, LeagueFileState& files, Messenger& messenger,
                    QuickReaders quick = QuickReaders::on);
// The same for a reader that will not save what it read.
void loadLeagueFile(LeagueData& league, Messenger& messenger, QuickReaders quick = QuickReaders::on);
// The three files' bytes, for reading without the disk; nullopt: a missing file.
struct LeagueBytes {
    std::optional<std::string_view> names, scores, today, settings, holes;
};
// The same reading and the same messages from bytes in memory (no recovery,
// no files touched).
void loadLeagueFromMemory(LeagueData& league, LeagueFileState& files, const LeagueBytes& bytes, Messenger& messenger,
                          QuickReaders quick = QuickReaders::on);

// The same load, handing back the messages instead of showing them.
std::vector<Message> loadLeagueFileCollect(LeagueData& league, LeagueFileState& files,
                                           QuickReaders quick = QuickReaders::on);
inline std::vector<Message> loadLeagueFileCollect(LeagueData& league, QuickReaders quick = QuickReaders::on) {
    LeagueFileState files;
    return loadLeagueFileCollect(league, files, quick);
}

// Writes the names, scores and today files, the settings file when the
// league keeps one and the hole scores of its stored games when it has any
// (the lines of games gone are dropped), all in one commit, under the league's lock (taken for
// the save when this program does not hold it yet; a league held by another
// program is not saved). On failure nothing on disk is
// torn: the old set stays (or the committed new one is finished next time).
// Files whose load reported damage (files.damagedFiles) are first kept
// aside (keepDamagedOriginals).
// Whether the players' games (and the player count) are as the last load
// left them. With asLoaded the scores file is left in place when it already
// holds, byte for byte, what the save would write: it was read exactly (see
// LeagueFileState::loadedScores), it is unchanged on disk since, and the
// season's records and the decimal separator are the same. Only a caller
// that has not touched the games may say so; every other file is written as
// usual.
enum class SavedGames { changed, asLoaded };
// With `updated`, the low-score history with today's record last goes into
// the same commit (nothing while there is no low gross score for today).
enum class LowScoreHistory { asItIs, updated };
Result<> saveLeagueFile(LeagueData& league, LeagueFileState& files, SavedGames games = SavedGames::changed,
                        LowScoreHistory history = LowScoreHistory::asItIs, FileOps& ops = realFileOps());
// The same for a record that was not loaded from these files, or whose
// load found nothing damaged: every file is written.
inline Result<> saveLeagueFile(LeagueData& league, FileOps& ops = realFileOps()) {
    LeagueFileState files;
    return saveLeagueFile(league, files, SavedGames::changed, LowScoreHistory::asItIs, ops);
}
// The same for a record that is not the program's own (a copy is saved).
inline Result<> saveLeagueFile(const LeagueData& league, FileOps& ops = realFileOps()) {
    LeagueData copy = league;
    return saveLeagueFile(copy, ops);
}

// Copies each file of files.damagedFiles, as it is on disk, to a new file
// beside the league (GOLF.SCR.damaged-2026-12-12, then -2, -3, ... so an
// earlier copy is never overwritten), adds its path to files.keptOriginals
// and takes it off the damaged list. Stops at the first failure.
Result<> keepDamagedOriginals(const LeagueData& league, LeagueFileState& files, FileOps& ops = realFileOps());
// The message that tells where a damaged file's original bytes are kept.
Message keptOriginalMessage(const std::string& leagueName, const std::string& keptPath);
// That message for every kept copy of the last save, which are then forgotten.
std::vector<Message> keptOriginalMessages(const LeagueData& league, LeagueFileState& files);

// The history alone, rewritten in a commit of its own with today's record
// last (built in GOLF.TEM); nothing while there is no low gross score for today.
Result<> updateLowScoreHistory(const LeagueData& league, FileOps& ops = realFileOps());

// One member of a set that moves together.
struct CommitItem {
    std::string name;  // as the user knows it: GOLF.SCR
    std::string path;  // the file's path in the set's directory
    AtomicFile* file;  // opened and finished, not committed; nullptr: the file is removed
};
// Puts the set in place as one, under the commit lock: the marker NAME.commit
// in `dir` lists each file with its temporary (bare names), then each is
// renamed or removed, then the marker goes. A failure before the marker
// leaves the old set (the temporaries go with their AtomicFiles); one after
// it leaves the marker, and recoverInterruptedSave finishes the move. Only
// for the holder of the league's lock in `dir`.
Result<> commitFileSet(const std::string& dir, const std::string& leagueName, const std::vector<CommitItem>& items,
                       FileOps& ops = realFileOps());

// Finishes a save that was committed but not wholly renamed into place, or
// clears the temporaries of one that was not committed. Takes the league's
// lock (shared with this program's own) and refuses when another program
// holds it. Acts only on this league's own files and plain-file temporaries
// in their own directories; a marker that names anything else is not
// followed but moved aside (NAME.commit.damaged), which `setAside` tells.
// A marker that was not followed but moved aside.
struct MarkerSetAside {
    std::string name;      // GOLF.commit
    std::string keptPath;  // where it is now
    std::string what;      // why it was not followed, and where it is kept
};
Result<> recoverInterruptedSave(const std::string& dataDir, const std::string& leagueName, FileOps& ops = realFileOps(),
                                MarkerSetAside* setAside = nullptr);

// The league's files as its last commit left them, found without changing
// anything: where a commit was cut off after its marker, its new files still
// lie beside their names, and those are the league. For a reader holding the
// commit lock shared.
struct CommittedSet {
    struct File {
        std::string_view extension;
        std::optional<std::string> path;  // nullopt: the commit removed it
    };
    std::vector<File> files;
    std::string damage;  // a marker that was not followed: why (the files in place are the league)
    // Where the file of that extension is to be read.
    std::optional<std::string> path(std::string_view extension) const;
};
CommittedSet committedSet(const std::string& dir, const std::string& leagueName);
std::string markerDamageText(const std::string& markerName, const std::string& what);

// Copies the whole file `from` into `out`'s finished temporary, no more
// readable than `from`; 0 or the error (then nothing is left behind).
int copyIntoTemporary(const std::string& from, AtomicFile& out);

}  // namespace scorvale
