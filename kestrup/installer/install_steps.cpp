#include "install_steps.h"

#include <algorithm>
#include <array>
#include <cctype>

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
    std::string set;      // the installer's own directory, which holds the set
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
constexpr std::array<const char*, 5> setRemovals{{"link.lnk", "TRELMO.txt", "TRELMO.exe", "Pointer.html", "Remove.exe"}};

std::string installedPath(const SetCopy& c, const Directories& dirs) {
    return (c.toWindowsDirectory ? dirs.windows : std::string(installDirectory)) + c.installedName;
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

// ---- step 4
StepResult createInstallDirectory(InstallerSystem& sys) {
    const std::string dir = installDirectory;
    if (sys.directoryExists(dir)) return std::nullopt;
    if (auto f = sys.createDirectory(dir)) return StepFailure{"Creating the directory " + dir, *f};
    return std::nullopt;
}

// ---- step 5: each copy replaces a file of the same name.
StepResult copyInstallationSet(InstallerSystem& sys, const Directories& dirs) {
    for (const SetCopy& c : setCopies) {
        const std::string from = dirs.set + c.name;
        const std::string to = installedPath(c, dirs);
        if (samePath(from, to)) continue;  // started from the install directory itself
        if (auto f = sys.copyFile(from, to)) return StepFailure{"Copying " + from + " to " + to, *f};
    }
    return std::nullopt;
}

// ---- step 6
StepResult writeUninstallEntry(InstallerSystem& sys, const std::string& name, const std::string& uninstaller) {
    const std::string key = std::string(uninstallKeyBase) + name;
    for (const auto& [value, text] : {std::pair<const char*, std::string>{"DisplayName", name},
                                      std::pair<const char*, std::string>{"UninstallString", uninstaller}}) {
        if (auto f = sys.writeRegistryString(key, value, text)) {
            return StepFailure{"Writing HKEY_LOCAL_MACHINE\\" + key, *f};
        }
    }
    return std::nullopt;
}

// ---- step 7: from here on a failing step is passed over.

// ---- step 8
void createShortcut(InstallerSystem& sys) {
    (void)sys.createDesktopShortcut(displayName, shortcutWorkingDirectory, shortcutProgramFile);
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

// ---- step 10
void tellFinished(InstallerSystem& sys) { sys.showMessage(finishedText, finishedTitle, Icon::none); }

// ---- steps 11 and 12: a batch file that cannot be written is not started.
void startKillBatch(InstallerSystem& sys, const Directories& dirs) {
    if (sys.writeFile(dirs.set + batchFileName, killBatchText(sys.ownFileName()))) return;
    (void)sys.startBatchFile(dirs.system, dirs.set, batchFileName);
}

InstallOutcome stop(InstallerSystem& sys, const StepFailure& failure) {
    sys.showMessage("Scorvale could not be installed.\r\n" + failure.what + ":\r\n" + failure.reason, failedTitle,
                    Icon::stop);
    return InstallOutcome::stopped;
}

}  // namespace

std::string killBatchText(const std::string& installerFile) {
    const std::string self = batchName(lowerCase(installerFile));
    // The installer ends right after starting this file, so its own file
    // soon becomes deletable. The tries are bounded, a second apart, so
    // that a file that can never be deleted does not keep this running.
    return "set KillSUTries=0\r\n"
           ":Trying\r\n"
           "del " + self + "\r\n"
           "set /a KillSUTries+=1\r\n"
           "IF %KillSUTries% GEQ 60 GOTO Done\r\n"
           "IF EXIST " + self + " ping -n 2 127.0.0.1 >nul\r\n"
           "IF  EXIST " + self + " GOTO Trying\r\n"
           ":Done\r\n"
           "del " + std::string(batchFileName) + "\r\n";
}

InstallOutcome runInstaller(InstallerSystem& sys) {
    if (!askToContinue(sys)) return InstallOutcome::declined;  // nothing done

    // Steps 2 to 6 stop the installer when they fail; what was done stays.
    Directories dirs;
    if (auto f = fetchDirectories(sys, dirs)) return stop(sys, *f);
    if (auto f = createInstallDirectory(sys)) return stop(sys, *f);
    if (auto f = copyInstallationSet(sys, dirs)) return stop(sys, *f);
    if (auto f = writeUninstallEntry(sys, displayName, dirs.windows + installedUninstallerName)) return stop(sys, *f);

    // Steps 8 to 12 never stop it.
    createShortcut(sys);
    removeInstallationSet(sys, dirs);
    tellFinished(sys);
    startKillBatch(sys, dirs);
    return InstallOutcome::installed;
}

}  // namespace kestrup
