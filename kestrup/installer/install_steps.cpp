#include "install_steps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace kestrup {
namespace {

// A file name as cmd.exe must see it: plain names stay as they are, so the
// usual batch file reads exactly "del kestrup.exe"; anything else is quoted.
std::string batchName(const std::string& name) {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
    return plain ? name : "\"" + name + "\"";
}

// What an unguarded step reports when it fails: what it was doing and the
// system's reason.
struct StepFailure {
    std::string what;
    std::string reason;
};
using StepResult = std::optional<StepFailure>;

struct Directories {
    std::string windows;  // each with its trailing backslash
    std::string system;
    std::string set;  // the installer's own directory, which holds the set
};

struct SetCopy {
    const char* name;  // in the installation set
    bool toWindowsDirectory;
    const char* installedName;
};

// Copy order of the installation.
constexpr std::array<SetCopy, 4> setCopies{{
    {"TRELMO.txt", false, "TRELMO.txt"},
    {"TRELMO.exe", false, "TRELMO.exe"},
    {"Pointer.html", false, "Pointer.html"},
    {"Remove.exe", true, installedUninstallerName},
}};

// Removal order of the installation set after installing.
constexpr std::array<const char*, 5> setRemovals{
    {"link.lnk", "TRELMO.txt", "TRELMO.exe", "Pointer.html", "Remove.exe"}};

std::string installedPath(const SetCopy& c, const Directories& dirs) {
    return (c.toWindowsDirectory ? dirs.windows : std::string(installDirectory)) + c.installedName;
}

struct Placement {
    std::string from;  // in the set
    std::string to;    // installed
    std::string staged() const { return to + stagedSuffix; }
};

// The copies to make; none when the installer runs from the install
// directory itself and a file would be copied onto itself.
std::vector<Placement> placements(const Directories& dirs) {
    std::vector<Placement> list;
    for (const SetCopy& c : setCopies) {
        Placement p{dirs.set + c.name, installedPath(c, dirs)};
        if (!samePath(p.from, p.to)) list.push_back(p);
    }
    return list;
}

// ---- step 1
bool askToContinue(InstallerSystem& sys) { return sys.askYesNo(askText, askTitle, Icon::question); }

// ---- step 2
StepResult fetchDirectories(InstallerSystem& sys, Directories& dirs) {
    if (auto f = sys.windowsDirectory(dirs.windows)) return StepFailure{"The Windows directory is not known", *f};
    if (auto f = sys.systemDirectory(dirs.system)) return StepFailure{"The system directory is not known", *f};
    dirs.windows += '\\';
    dirs.system += '\\';
    // The set is read from the installer's own directory, the same one that
    // step 9 cleans up, whatever the current directory is.
    dirs.set = sys.ownDirectory();
    return std::nullopt;
}

// ---- step 3 falls away: the programs are linked statically and need no
// run-time library.

// Before anything changes: a running Scorvale (or its uninstaller) holds
// its file, which then cannot be replaced. Read-only files of an earlier
// installation are made writable so that they can. False when the user
// gives up.
bool waitUntilReplaceable(InstallerSystem& sys, const std::vector<Placement>& list) {
    for (;;) {
        std::string busy;
        for (const Placement& p : list) {
            sys.makeWritable(p.to);
            if (busy.empty() && sys.fileInUse(p.to)) busy = p.to;
        }
        if (busy.empty()) return true;
        if (!sys.askRetryCancel(closeScorvaleText(busy), askTitle, Icon::exclamation)) return false;
    }
}

// ---- step 4
StepResult createInstallDirectory(InstallerSystem& sys) {
    const std::string dir = installDirectory;
    if (sys.directoryExists(dir)) return std::nullopt;
    if (auto f = sys.createDirectory(dir)) return StepFailure{"Creating the directory " + dir, *f};
    return std::nullopt;
}

// ---- step 5: every file is first copied beside its final place; only
// when all copies are there do they replace the installed files, so that
// a failing copy leaves the earlier installation whole.
StepResult copyInstallationSet(InstallerSystem& sys, const std::vector<Placement>& list) {
    auto dropStaged = [&](std::size_t from) {
        for (std::size_t i = from; i < list.size(); ++i) (void)sys.deleteFile(list[i].staged());
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Placement& p = list[i];
        if (auto f = sys.copyFile(p.from, p.staged())) {
            dropStaged(0);
            return StepFailure{"Copying " + p.from + " to " + p.to, *f};
        }
        // A set copied from a CD is read-only; the installed files must not be.
        sys.makeWritable(p.staged());
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (auto f = sys.moveReplacing(list[i].staged(), list[i].to)) {
            dropStaged(i);
            return StepFailure{"Replacing " + list[i].to, *f};
        }
    }
    return std::nullopt;
}

// ---- step 6: the entry of Windows' list of installed programs.
StepResult writeUninstallEntry(InstallerSystem& sys, const std::string& name, const std::string& uninstaller,
                               const std::string& version, std::uint64_t installedBytes) {
    const std::string key = std::string(uninstallKeyBase) + name;
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"DisplayName", name},
        {"UninstallString", uninstaller},
        {"QuietUninstallString", "\"" + uninstaller + "\" " + quietUninstallArgument},
        {"DisplayIcon", uninstaller + ",0"},
        {"DisplayVersion", version},
        {"Publisher", publisher},
        {"InstallLocation", installDirectory},
        {"URLInfoAbout", webAddress},
    };
    const std::vector<std::pair<const char*, std::uint32_t>> numbers = {
        {"EstimatedSize", static_cast<std::uint32_t>((installedBytes + 1023) / 1024)},  // in KB
        {"NoModify", 1},
        {"NoRepair", 1},
    };
    for (const auto& [value, text] : texts) {
        if (auto f = sys.writeRegistryString(key, value, text))
            return StepFailure{"Writing HKEY_LOCAL_MACHINE\\" + key, *f};
    }
    for (const auto& [value, number] : numbers) {
        if (auto f = sys.writeRegistryNumber(key, value, number)) {
            return StepFailure{"Writing HKEY_LOCAL_MACHINE\\" + key, *f};
        }
    }
    return std::nullopt;
}

// ---- step 7: from here on a failing step is passed over.

// ---- step 8
Failure createShortcut(InstallerSystem& sys) {
    return sys.createDesktopShortcut(displayName, shortcutWorkingDirectory, shortcutProgramFile);
}

// ---- step 9: what cannot be deleted stays; so does a file that is itself
// the installed copy.
void removeInstallationSet(InstallerSystem& sys, const Directories& dirs) {
    for (const char* name : setRemovals) {
        const std::string path = dirs.set + name;
        const bool installedHere = std::any_of(setCopies.begin(), setCopies.end(), [&](const SetCopy& c) {
            return std::string(c.name) == name && samePath(path, installedPath(c, dirs));
        });
        if (!installedHere) (void)sys.deleteFile(path);
    }
}

// ---- step 10: the message says whether the icon is there.
void tellFinished(InstallerSystem& sys, const Failure& shortcut) {
    if (shortcut) {
        sys.showMessage(finishedWithoutShortcutText(*shortcut), finishedTitle, Icon::exclamation);
    } else {
        sys.showMessage(finishedText, finishedTitle, Icon::none);
    }
}

// ---- steps 11 and 12: a batch file that cannot be written is not started.
void startKillBatch(InstallerSystem& sys, const Directories& dirs) {
    // The batch file's "del" cannot delete a read-only installer.
    sys.makeWritable(dirs.set + sys.ownFileName());
    if (sys.writeBatchFile(dirs.set + batchFileName, killBatchText(sys.ownFileName()))) return;
    (void)sys.startBatchFile(dirs.system, dirs.set, batchFileName);
}

InstallOutcome stop(InstallerSystem& sys, const StepFailure& failure) {
    sys.showMessage("Scorvale could not be installed.\r\n" + failure.what + ":\r\n" + failure.reason, failedTitle,
                    Icon::stop);
    return InstallOutcome::stopped;
}

}  // namespace

std::string closeScorvaleText(const std::string& fileInUse) {
    return "Scorvale is running: " + fileInUse +
           " is in use and cannot be replaced.\r\nPlease close Scorvale, then choose Retry.\r\n"
           "Cancel ends the installation; nothing has been changed.";
}

std::string finishedWithoutShortcutText(const std::string& reason) {
    return "Scorvale is now installed, but no icon could be put on your desktop:\r\n" + reason +
           "\r\nStart Scorvale with " + std::string(installDirectory) + "TRELMO.exe.";
}

std::string killBatchText(const std::string& installerFile) {
    const std::string self = batchName(lowerCase(installerFile));
    // The installer ends right after starting this file, so its own file
    // soon becomes deletable. The tries are bounded, a second apart, so
    // that a file that can never be deleted does not keep this running.
    return "set KillSUTries=0\r\n"
           ":Trying\r\n"
           "del " +
           self +
           "\r\n"
           "set /a KillSUTries+=1\r\n"
           "IF %KillSUTries% GEQ 60 GOTO Done\r\n"
           "IF EXIST " +
           self +
           " ping -n 2 127.0.0.1 >nul\r\n"
           "IF  EXIST " +
           self +
           " GOTO Trying\r\n"
           ":Done\r\n"
           "del " +
           std::string(batchFileName) + "\r\n";
}

InstallOutcome runInstaller(InstallerSystem& sys, const std::string& version) {
    if (!askToContinue(sys)) return InstallOutcome::declined;  // nothing done

    // Steps 2 to 6 stop the installer when they fail.
    Directories dirs;
    if (auto f = fetchDirectories(sys, dirs)) return stop(sys, *f);
    const std::vector<Placement> list = placements(dirs);
    if (!waitUntilReplaceable(sys, list)) return InstallOutcome::declined;  // nothing changed
    if (auto f = createInstallDirectory(sys)) return stop(sys, *f);
    if (auto f = copyInstallationSet(sys, list)) return stop(sys, *f);
    std::uint64_t installedBytes = 0;
    for (const SetCopy& c : setCopies) installedBytes += sys.fileSize(installedPath(c, dirs));
    if (auto f =
            writeUninstallEntry(sys, displayName, dirs.windows + installedUninstallerName, version, installedBytes)) {
        return stop(sys, *f);
    }

    // Steps 8 to 12 never stop it.
    const Failure shortcut = createShortcut(sys);
    removeInstallationSet(sys, dirs);
    tellFinished(sys, shortcut);
    startKillBatch(sys, dirs);
    return InstallOutcome::installed;
}

}  // namespace kestrup
