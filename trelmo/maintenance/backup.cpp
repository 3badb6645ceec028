#include "maintenance/backup.h"

#include <array>
#include <memory>

#include "league/atomic_file.h"
#include "league/league_lock.h"
#include "league/text_compare.h"

namespace scorvale {
namespace {

constexpr std::array<const char*, 4> leagueExtensions = {".nam", ".scr", ".hld", ".lsd"};
// A classic league has no settings file; it travels only when there is one.
constexpr const char* settingsMember = ".set";

// Copies a whole file into a finished temporary beside the target; 0 or the
// error (then nothing is left behind).
int copyToTemporary(const std::string& from, AtomicFile& out) {
    InputFile in;
    if (const int err = in.open(from); err != 0) return err;
    if (const int err = out.open(); err != 0) return err;
    std::string buffer(64 * 1024, '\0');
    for (;;) {
        const std::ptrdiff_t n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            const int err = in.error() != 0 ? in.error() : -1;
            out.discard();
            return err;
        }
        if (n == 0) break;
        if (const int err = out.write(std::string_view(buffer.data(), static_cast<std::size_t>(n))); err != 0)
            return err;
    }
    return out.finish();
}

struct Member {
    std::string ext;     // as listed: ".nam"
    std::string source;  // full path
    std::string target;  // full path, in the letter case already there
    std::unique_ptr<AtomicFile> file;
    bool copied = false;
};

// Copies the four files of league `league` from one directory to the other
// as one set; the progress lines of the mode; the failure, if any.
std::optional<FileError> copyOneLeague(BackupMode mode, const std::string& fromDir, const std::string& toDir,
                                       const std::string& league, const std::function<void(const std::string&)>& line,
                                       FileOps& ops) {
    const bool backUp = mode == BackupMode::backUp;
    // Another program that has this league open at the destination would
    // write its own data back over the copies.
    LeagueLock lock;
    if (!lock.acquire(toDir, league)) {
        const std::string text = lockedElsewhereText(league);
        line(text);
        return FileError{league + ".nam", toDir + league + ".nam", text};
    }
    // A save or a copy left half done there must not be finished over the
    // new files later.
    recoverInterruptedSave(toDir, league, ops);

    std::vector<Member> members;
    std::optional<FileError> failure;
    // The league's settings file goes where the league goes, when it has one.
    std::vector<std::string> extensions(leagueExtensions.begin(), leagueExtensions.end());
    const bool hasSettings = findFileIgnoringCase(fromDir, league + settingsMember).has_value();
    if (hasSettings) extensions.emplace_back(settingsMember);
    for (const std::string& ext : extensions) {
        Member m;
        m.ext = ext;
        const std::string name = league + ext;
        const std::string source = findFileIgnoringCase(fromDir, name).value_or(name);
        m.source = fromDir + source;
        m.target = toDir + findFileIgnoringCase(toDir, source).value_or(source);
        const std::string real = linkTarget(m.target);
        m.file = std::make_unique<AtomicFile>(m.target, ops, real.substr(directoryOf(real).size()) + copyTempSuffix);
        if (!backUp && m.ext != ".lsd") line("Copying " + name);
        const int err = copyToTemporary(m.source, *m.file);
        if (err == 0) {
            m.copied = true;
        } else if (!(m.ext == ".lsd" && isNotFoundError(err))) {
            // A missing history is no failure: the league has had no low score yet.
            if (backUp) line(ioErrorText(err) + " occurred trying to copy " + name);
            failure = FileError{name, m.target, ioErrorText(err)};
            break;
        }
        members.push_back(std::move(m));
    }
    if (!failure) {
        std::vector<CommitItem> items;
        for (Member& m : members) {
            if (m.copied) items.push_back({league + m.ext, m.target, m.file.get()});
        }
        failure = commitFileSet(toDir, league, items, ops);
        if (failure && backUp) line(failure->reason + " occurred trying to copy " + failure->fileName);
    }
    if (failure) {
        if (!backUp) line(failure->reason + " occurred trying to copy " + failure->fileName);
        return failure;
    }
    // A league without a settings file must not pick up an older copy's at
    // the other end.
    if (!hasSettings) {
        if (const std::optional<std::string> stale = findFileIgnoringCase(toDir, league + settingsMember)) {
            if (const int err = ops.remove(toDir + *stale); err != 0 && !isNotFoundError(err)) {
                line(ioErrorText(err) + " occurred trying to copy " + league + settingsMember);
                return FileError{league + settingsMember, toDir + *stale, ioErrorText(err)};
            }
        }
    }
    if (backUp) {
        for (const Member& m : members) {
            if (m.copied) line("Copied " + league + m.ext);
        }
    } else if (members.size() > 3 && members[3].copied) {
        // As before: the history's line last, and only when it was there to copy.
        line("Copying " + league + ".lsd");
    }
    return std::nullopt;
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
        if (std::optional<FileError> failure = copyOneLeague(mode, fromDir, toDir, league, line, ops)) {
            result.failures.push_back(*failure);
        } else {
            result.copied.push_back(league);
        }
        if (backUp) line("Done " + league);
    }
    line("Done all.");
    return result;
}

Message copyFailureMessage(BackupMode mode, const std::vector<FileError>& failures) {
    std::string text = mode == BackupMode::backUp ? "These league files could not be backed up:"
                                                  : "These league files could not be retrieved:";
    for (const FileError& f : failures) text += "\n" + f.fileName + ": " + f.reason;
    text += mode == BackupMode::backUp ? "\nTheir copies at that location are as they were before."
                                       : "\nTheir files in the data directory are as they were before.";
    return {text, "Error!", Icon::stop, Buttons::ok};
}

}  // namespace scorvale
