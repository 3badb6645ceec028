// The low-score history (.LSD): a record of three lines for each day, today's
// last, built in GOLF.TEM and put in place by a commit.
#include "league/low_score_history.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "league/file_set.h"
#include "league/line_io.h"
#include "league/numbers.h"
#include "league/text_compare.h"
#include "league/text_encoding.h"

namespace scorvale {
namespace {

// Copies the records of the history before today's; 0 or the read error.
int copyEarlierRecords(const std::string& historyPath, const std::string& today, LineWriter& w) {
    LineSource history;
    const int openErr = history.open(historyPath);
    if (openErr != 0) return isNotFoundError(openErr) ? 0 : openErr;
    // A history of 8 bytes or less holds no record.
    if (history.size() <= 8) return 0;
    const std::string todayLine = today + ":";
    std::string_view line;
    // Records of three lines; today's record and all after it go. A last
    // record cut short is copied as it stands.
    while (history.next(line)) {
        if (equalsIgnoringAsciiCase(line, todayLine)) break;
        w.line(line);
        for (int i = 0; i < 2 && history.next(line); ++i) w.line(line);
    }
    return history.error();
}

}  // namespace

Result<> writeHistory(const LeagueData& league, FileOps& ops, std::vector<Target>& targets) {
    if (league.todayLowGross == noScore) return {};
    Target t;
    t.name = displayName(league.leagueName, historyExtension);
    t.finalPath = leagueFilePath(league, historyExtension);
    const std::string tempName = displayName(league.leagueName, historyTempExtension);
    t.file = std::make_unique<AtomicFile>(t.finalPath, ops, tempName);
    // A new history is no more readable than the league's other files.
    if (!fileExists(t.finalPath)) t.file->permissionsFrom(leagueFilePath(league, namesExtension));
    const std::string tempPath = directoryOf(t.file->targetPath()) + tempName;

    if (const int err = t.file->open(); err != 0) return fileError(tempName, tempPath, err);
    LineWriter w(*t.file);
    // The history is closed again before it is replaced.
    if (const int readErr = copyEarlierRecords(t.finalPath, league.today, w); readErr != 0) {
        t.file->discard();
        return fileError(t.name, t.finalPath, readErr);
    }
    w.line(league.today + ":");
    w.line("Lowest gross score=" + signedText(league.todayLowGross) + " earned by " +
           textForLeagueFile(league.playerName(league.todayLowGrossPlayer)));
    w.line("Lowest net score=" + signedText(league.todayLowNet) + " earned by " +
           textForLeagueFile(league.playerName(league.todayLowNetPlayer)));
    if (const int err = w.finish(); err != 0) return fileError(tempName, tempPath, err);
    targets.push_back(std::move(t));
    return {};
}

Result<> updateLowScoreHistory(const LeagueData& league, FileOps& ops) {
    LeagueLock holder;
    if (Result<> e = holdForSave(holder, league); !e) return e;
    if (Result<> e = recoverInterruptedSave(league.dataDir, league.leagueName, ops); !e) return e;
    std::vector<Target> targets;
    if (Result<> e = writeHistory(league, ops, targets); !e) return e;
    if (targets.empty()) return {};
    return commitTargets(league, targets, ops);
}

}  // namespace scorvale
