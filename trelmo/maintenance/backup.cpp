#include "maintenance/backup.h"

#include <array>
#include <memory>

#include "league/league_files.h"

namespace scorvale {
namespace {

constexpr std::array<const char*, 4> leagueExtensions = {".nam", ".scr", ".hld", ".lsd"};
// A classic league has no settings file; it travels only when there is one.
constexpr const char* settingsMember = ".set";

// Copies a whole file through a temporary beside the target; 0 or the error.
int copyWholeFile(const std::string& from, const std::string& to, FileOps& ops) {
    InputFile in;
    if (const int err = in.open(from); err != 0) return err;
    const std::string temp = to + copyTempSuffix;
    int err = 0;
    std::unique_ptr<OutputFile> out = ops.create(temp, err);
    if (!out) return err;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const std::ptrdiff_t n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            err = in.error() != 0 ? in.error() : -1;
            break;
        }
        if (n == 0) break;
        err = out->write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        if (err != 0) break;
    }
    in.close();
    if (err == 0) err = out->flush();
    const int closeErr = out->close();
    if (err == 0) err = closeErr;
    if (err == 0) err = ops.rename(temp, to);
    if (err != 0) ops.remove(temp);
    return err;
}

std::string errorText(int err) { return err == -1 ? std::string("Input/output error") : systemErrorText(err); }

// Copies N + ext from one directory to the other, keeping the letter case
// the files already have there.
int copyLeagueMember(const std::string& fromDir, const std::string& toDir, const std::string& name, FileOps& ops) {
    const std::string source = findFileIgnoringCase(fromDir, name).value_or(name);
    const std::string target = findFileIgnoringCase(toDir, source).value_or(source);
    return copyWholeFile(fromDir + source, toDir + target, ops);
}

// The league's settings file goes where the league goes; a league without
// one must not pick up an older copy's at the other end.
int carrySettings(const std::string& fromDir, const std::string& toDir, const std::string& league, FileOps& ops) {
    const std::string name = league + settingsMember;
    if (findFileIgnoringCase(fromDir, name)) return copyLeagueMember(fromDir, toDir, name, ops);
    if (const std::optional<std::string> stale = findFileIgnoringCase(toDir, name)) return ops.remove(toDir + *stale);
    return 0;
}

}  // namespace

std::string backupLocation(const std::string& typed) {
    std::string location = typed;
    const char sep = directorySeparator();
    if (location.empty() || (location.back() != sep && location.back() != '/')) location += sep;
    return location;
}

bool leagueFilesAt(const std::string& dir) { return !listFilesWithExtension(dir, ".nam").empty(); }

std::vector<std::string> copyLeagueFiles(BackupMode mode, const std::string& location, const std::string& dataDir,
                                         const std::function<void(const std::string&)>& line, FileOps& ops) {
    const bool backUp = mode == BackupMode::backUp;
    const std::string& fromDir = backUp ? dataDir : location;
    const std::string& toDir = backUp ? location : dataDir;
    std::vector<std::string> copied;
    for (const std::string& namesFile : listFilesWithExtension(fromDir, ".nam")) {
        const std::string league = namesFile.substr(0, namesFile.size() - 4);
        copied.push_back(league);
        if (backUp) {
            for (const char* ext : leagueExtensions) {
                const int err = copyLeagueMember(fromDir, toDir, league + ext, ops);
                if (err == 0) {
                    line("Copied " + league + ext);
                } else if (!(std::string_view(ext) == ".lsd" && isNotFoundError(err))) {
                    line(errorText(err) + " occurred trying to copy " + league + ext);
                }
            }
            const bool hasSettings = findFileIgnoringCase(fromDir, league + settingsMember).has_value();
            if (const int err = carrySettings(fromDir, toDir, league, ops); err != 0) {
                line(errorText(err) + " occurred trying to copy " + league + settingsMember);
            } else if (hasSettings) {
                line("Copied " + league + settingsMember);
            }
            line("Done " + league);
        } else {
            // A save of this league left half done in the data directory
            // must not be finished over the retrieved files at the next load.
            recoverInterruptedSave(toDir, league, ops);
            bool failed = false;
            for (const char* ext : leagueExtensions) {
                if (std::string_view(ext) != ".lsd") line("Copying " + league + ext);
                if (copyLeagueMember(fromDir, toDir, league + ext, ops) != 0) failed = true;
            }
            if (findFileIgnoringCase(fromDir, league + settingsMember)) line("Copying " + league + settingsMember);
            if (carrySettings(fromDir, toDir, league, ops) != 0) failed = true;
            if (!failed) line("Copying " + league + ".lsd");
        }
    }
    line("Done all.");
    return copied;
}

}  // namespace scorvale
