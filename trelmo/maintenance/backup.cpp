#include "maintenance/backup.h"

#include <array>
#include <memory>

#include "league/atomic_file.h"
#include "league/league_lock.h"
#include "league/text_compare.h"

namespace scorvale {
namespace {

// A league's files in the order of the progress list; the settings and hole
// scores files, which only some leagues have, last.
constexpr std::array<const char*, 6> leagueExtensions = {".nam", ".scr", ".hld", ".lsd", ".set", ".hol"};

// Files a league may lack: no low score yet, the classic rules, no game
// played hole by hole.
bool isOptional(const std::string& ext) { return ext == ".lsd" || ext == ".set" || ext == ".hol"; }

struct Member {
    std::string ext;     // as listed: ".nam"
    std::string target;  // full path, in the letter case already there
    std::unique_ptr<AtomicFile> file;
    bool copied = false;
    bool removed = false;  // the source has none: an older one at the destination goes
};

// Copies the files of league `league` from one directory to the other as
// one set; the progress lines of the mode; the failure, if any.
Result<> copyOneLeague(BackupMode mode, const std::string& fromDir, const std::string& toDir, const std::string& league,
                       const std::function<void(const std::string&)>& line, FileOps& ops) {
    const bool backUp = mode == BackupMode::backUp;
    const auto failed = [&](const Failure& e) -> Result<> {
        line(e.reason + " occurred trying to copy " + e.fileName);
        return e;
    };
    // The destination's files change only under its lock: another program
    // that has this league open there would write its own data back over
    // the copies.
    if (!isDirectory(toDir)) return failed(Failure{league + ".nam", toDir + league + ".nam", notFoundText()});
    LeagueLock lock;
    if (!lock.acquire(toDir, league)) {
        const std::string text = lock.refusal();
        line(text);
        return Failure{league + ".nam", toDir + league + ".nam", text};
    }
    // A save or a copy left half done there is finished or cleared first.
    MarkerSetAside setAside;
    if (Result<> e = recoverInterruptedSave(toDir, league, ops, &setAside); !e) return failed(e.failure());
    if (!setAside.name.empty()) line(setAside.what);

    std::vector<Member> members;
    {
        // The source is read as any reader reads a league: whole, as its last
        // commit left it, changing nothing there, while its own program may
        // go on saving.
        CommitLock reading;
        if (!reading.acquire(fromDir, league, CommitLock::Mode::shared)) {
            return failed(
                Failure{league + commitLockExtension, fromDir + league + commitLockExtension, reading.refusal()});
        }
        const CommittedSet set = committedSet(fromDir, league);
        if (!set.damage.empty()) {
            return failed(Failure{league + std::string(commitExtension),
                                  fromDir + league + std::string(commitExtension), set.damage});
        }
        for (const std::string ext : leagueExtensions) {
            const std::string name = league + ext;
            std::optional<std::string> from;
            for (const CommittedSet::File& f : set.files) {
                if (equalsIgnoringAsciiCase(f.extension, ext)) from = f.path;
            }
            Member m;
            m.ext = ext;
            const std::string source = findFileIgnoringCase(fromDir, name).value_or(name);
            m.target = toDir + findFileIgnoringCase(toDir, source).value_or(source);
            if (isOptional(ext) && !(from && fileExists(*from))) {
                // Nothing to copy; a copy of an older state at the other end goes with this commit.
                m.removed = fileExists(m.target) || isPlainFile(m.target);
                members.push_back(std::move(m));
                continue;
            }
            if (!backUp && ext != ".lsd") line("Copying " + name);
            // A link at the backup location is outside input: never read through.
            if (!backUp && from && fileExists(*from) && !isPlainFile(*from)) {
                return failed(Failure{name, *from, "Not a plain file (a link is never copied)"});
            }
            m.file = std::make_unique<AtomicFile>(m.target, ops, m.target.substr(toDir.size()) + copyTempSuffix,
                                                  AtLink::replace);
            if (const int err = copyIntoTemporary(from.value_or(fromDir + name), *m.file); err != 0) {
                return failed(fileError(name, m.target, err));
            }
            m.copied = true;
            members.push_back(std::move(m));
        }
    }
    std::vector<CommitItem> items;
    for (Member& m : members) {
        if (m.copied || m.removed) items.push_back({league + m.ext, m.target, m.copied ? m.file.get() : nullptr});
    }
    if (Result<> e = commitFileSet(toDir, league, items, ops); !e) return failed(e.failure());
    if (backUp) {
        for (const Member& m : members) {
            if (m.copied) line("Copied " + league + m.ext);
        }
    } else if (members[3].copied) {
        // As before: the history's line last, and only when it was there to copy.
        line("Copying " + league + ".lsd");
    }
    return {};
}

}  // namespace

bool leagueFilesAt(const std::string& dir) { return !listFilesWithExtension(dir, ".nam").empty(); }

CopyResult copyLeagueFiles(BackupMode mode, const std::string& location, const std::string& dataDir,
                           const std::function<void(const std::string&)>& line, FileOps& ops,
                           const std::string& onlyLeague) {
    const bool backUp = mode == BackupMode::backUp;
    const std::string& fromDir = backUp ? dataDir : location;
    const std::string& toDir = backUp ? location : dataDir;
    CopyResult result;
    for (const std::string& namesFile : listFilesWithExtension(fromDir, ".nam")) {
        const std::string league = namesFile.substr(0, namesFile.size() - 4);
        if (!onlyLeague.empty() && !equalsIgnoringAsciiCase(league, onlyLeague)) continue;
        if (Result<> copied = copyOneLeague(mode, fromDir, toDir, league, line, ops); !copied) {
            result.failures.push_back(copied.failure());
            // Committed, but not every file renamed yet: the copies are whole
            // and are put in place the next time that league is opened there.
            if (findFileIgnoringCase(toDir, league + std::string(commitExtension))) result.pending.push_back(league);
        } else {
            result.copied.push_back(league);
        }
        if (backUp) line("Done " + league);
    }
    line("Done all.");
    return result;
}

Message copyFailureMessage(BackupMode mode, const std::vector<Failure>& failures,
                           const std::vector<std::string>& pending) {
    std::string text = mode == BackupMode::backUp ? "These league files could not be backed up:"
                                                  : "These league files could not be retrieved:";
    for (const Failure& f : failures) text += "\n" + f.fileName + ": " + f.reason;
    if (pending.empty()) {
        text += mode == BackupMode::backUp ? "\nTheir copies at that location are as they were before."
                                           : "\nTheir files in the data directory are as they were before.";
    } else {
        for (const std::string& league : pending) {
            text += "\nThe new copies of " + league +
                    " are whole but not all in place yet; Scorvale puts them in place the next time it opens " +
                    league + " there.";
        }
    }
    return {text, "Error!", Icon::stop, Buttons::ok};
}

}  // namespace scorvale
