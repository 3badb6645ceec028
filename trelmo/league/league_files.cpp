// Loading and saving a league's files: the reading of the whole set with
// its damage messages, and a save of the set in one commit. Each file's
// format, the commit and the history have their own files.
#include "league/league_files.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "league/file_reader.h"
#include "league/file_set.h"
#include "league/hole_scores.h"
#include "league/league_formats.h"
#include "league/league_lock.h"
#include "league/line_io.h"
#include "league/low_score_history.h"
#include "league/scores_format.h"

namespace scorvale {

// ---------------------------------------------------------------- loading

namespace {

void reportLoadFailure(Messenger& messenger, const std::string& fileName, const std::string& description) {
    Message m;
    m.text = description + " error occured while loading file " + fileName +
             "! The data in this file is corrupt and unreliable.";
    m.title = "Error!";
    m.icon = Icon::stop;
    m.buttons = Buttons::ok;
    messenger.show(m);
}

// The three files in load order; `open(reader, extension)` opens one.
template <typename Open>
void readLeagueSet(LeagueData& league, LeagueFileState& files, Messenger& messenger, QuickReaders quick, Open open) {
    files.damagedFiles.clear();
    files.keptOriginals.clear();
    auto damaged = [&](std::string_view extension, const std::string& description) {
        files.damagedFiles.emplace_back(extension);
        reportLoadFailure(messenger, displayName(league.leagueName, extension), description);
    };
    {
        FileReader in(quick);
        if (open(in, namesExtension)) {
            readNamesFile(league, in);
        } else {
            becomeLeagueWithoutPlayers(league, std::nullopt, std::nullopt);
        }
        if (in.failure()) damaged(namesExtension, in.failure()->reason);
    }
    {
        files.loadedScores = {};
        FileReader in(quick);
        bool exact = false;
        if (open(in, scoresExtension)) readScoresFile(league, in, exact);
        if (in.failure()) {
            damaged(scoresExtension, in.failure()->reason);
        } else if (const std::optional<FileStamp> stamp = exact ? in.unchangedStamp() : std::nullopt) {
            files.loadedScores = {true,
                                  in.path(),
                                  *stamp,
                                  league.regional.decimalSeparator,
                                  league.highestPlayer,
                                  league.seasonLowGross,
                                  league.seasonLowGrossPlayer,
                                  league.seasonLowNet,
                                  league.seasonLowNetPlayer};
        }
    }
    {
        league.todayLowGross = league.todayLowNet = noScore;
        league.todayLowGrossPlayer = league.todayLowNetPlayer = 0;
        FileReader in(quick);
        if (open(in, todayExtension)) readTodayFile(league, in);
        if (in.failure()) damaged(todayExtension, in.failure()->reason);
    }
    {
        // No settings file: a classic league, also after a league that had one.
        league.clearLeagueSettings();
        FileReader in(quick);
        if (open(in, settingsExtension)) {
            league.settingsFile = true;
            readSettingsFile(league, in);
        }
        if (in.failure() && in.failure()->reason != fileNotFoundText) damaged(settingsExtension, in.failure()->reason);
    }
    {
        // No hole scores file: every game counts by its gross, as ever.
        // Each card goes on its game once, here.
        FileReader in(quick);
        std::vector<HoleLine> lines;
        if (open(in, holeScoresExtension)) readHoleScores(in, lines);
        if (in.failure() && in.failure()->reason != fileNotFoundText) {
            damaged(holeScoresExtension, in.failure()->reason);
        } else if (const std::vector<int> strays = attachHoleLines(league, std::move(lines)); !strays.empty()) {
            // A card whose game is gone or changed: kept with the file's bytes.
            damaged(holeScoresExtension,
                    "line " + std::to_string(strays.front()) + ": a card whose game is not stored" +
                        (strays.size() > 1 ? " (and " + std::to_string(strays.size() - 1) + " more)" : std::string()));
        }
    }
}

}  // namespace

void loadLeagueFile(LeagueData& league, Messenger& messenger, QuickReaders quick) {
    LeagueFileState files;
    loadLeagueFile(league, files, messenger, quick);
}

void loadLeagueFile(LeagueData& league, LeagueFileState& files, Messenger& messenger, QuickReaders quick) {
    if (holdsLeagueLock(league.dataDir, league.leagueName)) {
        // The holder finishes or clears what a cut-off save left, and then
        // reads the files in place: nobody else commits while it holds them.
        MarkerSetAside setAside;
        if (Result<> e = recoverInterruptedSave(league.dataDir, league.leagueName, realFileOps(), &setAside); !e) {
            reportLoadFailure(messenger, e.failure().fileName, e.failure().reason);
        }
        if (!setAside.name.empty()) reportLoadFailure(messenger, setAside.name, setAside.what);
        readLeagueSet(league, files, messenger, quick, [&](FileReader& in, std::string_view extension) {
            return in.open(leagueFilePath(league, extension));
        });
        return;
    }
    // Anyone else only reads, and changes nothing: under the commit lock,
    // the league as its last commit left it, new files not yet renamed included.
    CommitLock lock;
    if (!lock.acquire(league.dataDir, league.leagueName, CommitLock::Mode::shared)) {
        reportLoadFailure(messenger, league.leagueName + commitLockExtension, lock.refusal());
    }
    const CommittedSet set = committedSet(league.dataDir, league.leagueName);
    if (!set.damage.empty()) {
        reportLoadFailure(messenger, league.leagueName + std::string(commitExtension), set.damage);
    }
    readLeagueSet(league, files, messenger, quick, [&](FileReader& in, std::string_view extension) {
        const std::optional<std::string> path = set.path(extension);
        return path ? in.open(*path) : in.openMemory(std::nullopt);
    });
}

void loadLeagueFromMemory(LeagueData& league, LeagueFileState& files, const LeagueBytes& bytes, Messenger& messenger,
                          QuickReaders quick) {
    readLeagueSet(league, files, messenger, quick, [&](FileReader& in, std::string_view extension) {
        return in.openMemory(extension == namesExtension      ? bytes.names
                             : extension == scoresExtension   ? bytes.scores
                             : extension == todayExtension    ? bytes.today
                             : extension == settingsExtension ? bytes.settings
                                                              : bytes.holes);
    });
}

std::vector<Message> loadLeagueFileCollect(LeagueData& league, LeagueFileState& files, QuickReaders quick) {
    class Collector : public Messenger {
    public:
        Answer show(const Message& message) override {
            messages.push_back(message);
            return Answer::ok;
        }
        std::vector<Message> messages;
    } collector;
    loadLeagueFile(league, files, collector, quick);
    return std::move(collector.messages);
}

// ---------------------------------------------------------------- saving

namespace {

// Whether the scores file on disk holds what writeScores would write now,
// given games as loaded: it was read exactly, nothing it holds has changed
// since, and it is still the very file that was read.
bool scoresFileStands(const LeagueData& league, const LeagueFileState& files) {
    const LeagueFileState::LoadedScores& loaded = files.loadedScores;
    if (!loaded.exact || loaded.highestPlayer != league.highestPlayer ||
        loaded.decimalSeparator != league.regional.decimalSeparator || loaded.seasonLowGross != league.seasonLowGross ||
        loaded.seasonLowGrossPlayer != league.seasonLowGrossPlayer || loaded.seasonLowNet != league.seasonLowNet ||
        loaded.seasonLowNetPlayer != league.seasonLowNetPlayer) {
        return false;
    }
    if (league.highestPlayer != 0 && !league.validPlayer(league.highestPlayer)) return false;
    const std::string path = leagueFilePath(league, scoresExtension);
    if (path != loaded.path) return false;
    const std::optional<FileStamp> now = fileStamp(path);
    return now && *now == loaded.stamp;
}

bool always(const LeagueData&) { return true; }
bool whenKept(const LeagueData& league) { return league.keepsSettingsFile(); }
bool whenHoles(const LeagueData& league) { return league.hasCards(); }

struct SetFile {
    std::string_view extension;
    void (*write)(const LeagueData&, LineWriter&);
    bool (*wanted)(const LeagueData&);
};
constexpr std::array<SetFile, 5> savedFiles{{
    {namesExtension, writeNames, always},
    {scoresExtension, writeScores, always},
    {todayExtension, writeToday, always},
    {settingsExtension, writeSettings, whenKept},
    {holeScoresExtension, writeLeagueHoles, whenHoles},
}};

}  // namespace

Result<> saveLeagueFile(LeagueData& league, LeagueFileState& files, SavedGames games, LowScoreHistory history,
                        FileOps& ops) {
    LeagueLock holder;
    if (Result<> e = holdForSave(holder, league); !e) return e;
    // A save left half done must not mix with this one; a marker planted
    // since the load is kept aside and told of as a kept original.
    MarkerSetAside setAside;
    if (Result<> e = recoverInterruptedSave(league.dataDir, league.leagueName, ops, &setAside); !e) {
        return e;
    }
    if (!setAside.keptPath.empty()) files.keptOriginals.push_back(setAside.keptPath);
    // What a damaged load could not read is still on disk: it stays.
    if (Result<> e = keepDamagedOriginals(league, files, ops); !e) return e;
    // A scores file that would be written again byte for byte stays as it
    // is: a large league's save is mostly that file.
    const bool scoresStand = games == SavedGames::asLoaded && scoresFileStands(league, files);

    std::vector<Target> targets;
    for (const SetFile& f : savedFiles) {
        if (!f.wanted(league)) {
            // A hole scores file whose games are all gone goes in the same commit.
            if (f.extension == holeScoresExtension) {
                const std::string path = leagueFilePath(league, f.extension);
                if (fileExists(path) || isPlainFile(path)) {
                    targets.push_back({displayName(league.leagueName, f.extension), path, nullptr});
                }
            }
            continue;
        }
        if (scoresStand && f.extension == scoresExtension) continue;
        Target t;
        t.name = displayName(league.leagueName, f.extension);
        t.finalPath = leagueFilePath(league, f.extension);
        t.file = std::make_unique<AtomicFile>(t.finalPath, ops);
        int err = t.file->open();
        if (err == 0) {
            LineWriter w(*t.file);
            f.write(league, w);
            err = w.finish();
        }
        // The temporaries written so far go with the AtomicFiles.
        if (err != 0) return fileError(t.name, t.finalPath, err);
        targets.push_back(std::move(t));
    }
    if (history == LowScoreHistory::updated) {
        if (Result<> e = writeHistory(league, ops, targets); !e) return e;
    }
    // The scores file read is replaced now, whatever comes of the commit.
    if (!scoresStand) files.loadedScores = {};
    return commitTargets(league, targets, ops);
}

}  // namespace scorvale
