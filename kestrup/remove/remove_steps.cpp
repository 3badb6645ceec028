#include "remove/remove_steps.h"

#include <algorithm>
#include <array>

namespace kestrup {
namespace {

constexpr const char* installDir = "C:\\TRELMO\\";
constexpr std::array<const char*, 3> programFiles{{"TRELMO.exe", "TRELMO.txt", "Pointer.html"}};
// Copies an interrupted installation left beside the program files.
constexpr const char* stagedSuffix = ".new";
constexpr const char* uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Scorvale";

struct Problems {
    std::string lines;
    void add(const std::string& what, const Failure& f) {
        if (f) lines += "\r\n" + what + ": " + *f;
    }
};

bool isProgramFile(const std::string& name) {
    return std::any_of(programFiles.begin(), programFiles.end(), [&](const char* p) {
        return samePath(name, p) || samePath(name, std::string(p) + stagedSuffix);
    });
}

std::string filesOfYours(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files") + " of yours";
}

// The first program file that a running program holds, or "".
std::string programFileInUse(RemoverSystem& sys) {
    for (const char* name : programFiles) {
        const std::string path = std::string(installDir) + name;
        if (sys.fileInUse(path)) return path;
    }
    return {};
}

// Waits a while for Scorvale to end, then has the user close it. False
// when the user gives up or, asked nothing, Scorvale still runs.
bool waitForScorvaleToEnd(RemoverSystem& sys, RemoveMode mode) {
    for (;;) {
        std::string busy = programFileInUse(sys);
        bool shown = false;
        for (int step = 0; !busy.empty() && step < waitSteps; ++step) {
            if (mode == RemoveMode::interactive) {
                sys.showProgress(waitingText, step * 100 / waitSteps);
                shown = true;
            }
            sys.pause(waitStepMilliseconds);
            busy = programFileInUse(sys);
        }
        if (shown) sys.endProgress();
        if (busy.empty()) return true;
        if (mode == RemoveMode::quiet) return false;
        if (!sys.askRetryCancel(stillRunningText(busy), removeTitle, Icon::exclamation)) return false;
    }
}

}  // namespace

RemoveMode removeModeFor(const std::vector<std::string>& args) {
    const bool quiet =
        std::any_of(args.begin(), args.end(), [](const std::string& a) { return lowerCase(a) == "/quiet"; });
    return quiet ? RemoveMode::quiet : RemoveMode::interactive;
}

std::string keepFilesQuestion(const std::string& dir, std::size_t fileCount) {
    const std::string them = fileCount == 1 ? "it" : "them";
    return dir + " still holds " + filesOfYours(fileCount) + " (league files, reports and the like).\r\n" +
           "Do you want to delete " + them + " as well?\r\nChoose No to keep " + them + "; " + dir + " then stays.";
}

std::string keptFilesText(const std::string& dir, std::size_t fileCount) {
    return dir + " stays: it holds " + filesOfYours(fileCount) +
           " (league files, reports and the like), which you chose to keep.";
}

std::string stillRunningText(const std::string& fileInUse) {
    return "Scorvale is still running: " + fileInUse + " is in use.\r\nPlease close Scorvale, then choose Retry.\r\n" +
           "Cancel ends the uninstallation; nothing has been removed.";
}

std::string deleteAfterExitBatchText(const std::string& path, const std::string& batchName) {
    std::string quoted = "\"";
    for (char c : path) quoted += c == '%' ? std::string("%%") : std::string(1, c);
    quoted += '"';
    // /f: an uninstaller that an earlier installation copied read-only.
    return "set ScorvaleTries=0\r\n"
           ":Trying\r\n"
           "del /f " +
           quoted +
           "\r\n"
           "IF NOT EXIST " +
           quoted +
           " GOTO Done\r\n"
           "set /a ScorvaleTries+=1\r\n"
           "IF %ScorvaleTries% GEQ 60 GOTO Done\r\n"
           "ping -n 2 127.0.0.1 >nul\r\n"
           "GOTO Trying\r\n"
           ":Done\r\n"
           "del " +
           batchName + "\r\n";
}

RemoveOutcome runRemover(RemoverSystem& sys, RemoveMode mode) {
    const bool interactive = mode == RemoveMode::interactive;
    if (interactive && !sys.askYesNo(removeAskText, removeTitle, Icon::question, false)) {
        return RemoveOutcome::declined;
    }

    // Nothing is removed while Scorvale runs: its program file could not
    // go, and without the entry and the uninstaller nothing could remove it later.
    if (!waitForScorvaleToEnd(sys, mode)) {
        return interactive ? RemoveOutcome::declined : RemoveOutcome::stillRunning;
    }

    Problems problems;

    // The program files; whatever else lies there belongs to the user.
    if (sys.directoryExists(installDir)) {
        for (const std::string& name : sys.listFiles(installDir)) {
            if (isProgramFile(name)) problems.add(installDir + name, sys.deleteFile(installDir + name));
        }
    }
    if (!problems.lines.empty()) {
        // The entry and the uninstaller stay, so that it can be run again.
        if (interactive) {
            sys.showMessage("Scorvale could not be removed completely. These could not be removed:" + problems.lines +
                                "\r\nScorvale stays in the list of installed programs, so that you can try again.",
                            removeTitle, Icon::exclamation);
        }
        return RemoveOutcome::incomplete;
    }

    std::string desktop;
    if (!sys.desktopDirectory(desktop)) {
        const std::string link = desktop + "\\Scorvale.lnk";
        if (sys.fileExists(link)) problems.add(link, sys.deleteFile(link));
    }

    if (sys.registryKeyExists(uninstallKey)) {
        problems.add("HKEY_LOCAL_MACHINE\\" + std::string(uninstallKey), sys.deleteRegistryKey(uninstallKey));
    }

    // League files, reports and the settings file go only when the user says so.
    std::size_t kept = 0;
    if (sys.directoryExists(installDir)) {
        const std::vector<std::string> left = sys.listFiles(installDir);
        if (!left.empty() && interactive &&
            sys.askYesNo(keepFilesQuestion(installDir, left.size()), removeTitle, Icon::exclamation, true)) {
            for (const std::string& name : left) {
                const std::string path = installDir + name;
                problems.add(path, sys.deleteFile(path));
            }
        } else {
            kept = left.size();
        }
        if (sys.listFiles(installDir).empty()) (void)sys.removeDirectory(installDir);
    }

    // The uninstaller itself, which the installer put into the Windows directory.
    std::string windowsDir;
    std::string deleteLater;
    if (!sys.windowsDirectory(windowsDir)) {
        const std::string installed = windowsDir + "\\Scorvale.exe";
        if (samePath(installed, sys.ownPath())) {
            deleteLater = installed;
        } else if (sys.fileExists(installed)) {
            problems.add(installed, sys.deleteFile(installed));
        }
    }

    const bool complete = problems.lines.empty();
    if (interactive) {
        std::string text = removedText;
        if (kept != 0) text += "\r\n" + keptFilesText(installDir, kept);
        if (!complete) text += "\r\nThese could not be removed:" + problems.lines;
        sys.showMessage(text, removeTitle, complete ? Icon::information : Icon::exclamation);
    }
    // Last, so that the wait of the deletion does not run while the message is up.
    if (!deleteLater.empty()) (void)sys.deleteAfterExit(deleteLater);
    return complete ? RemoveOutcome::removed : RemoveOutcome::incomplete;
}

}  // namespace kestrup
