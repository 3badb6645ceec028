#include "remove/remove_steps.h"

#include <algorithm>
#include <array>

namespace kestrup {
namespace {

constexpr const char* installDir = "C:\\TRELMO\\";
constexpr std::array<const char*, 3> programFiles{{"TRELMO.exe", "TRELMO.txt", "Pointer.html"}};
constexpr const char* uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Scorvale";

struct Problems {
    std::string lines;
    void add(const std::string& what, const Failure& f) {
        if (f) lines += "\r\n" + what + ": " + *f;
    }
};

}  // namespace

std::string keepFilesQuestion(const std::string& dir, std::size_t fileCount) {
    return dir + " still holds files of yours, such as league files and reports (" + std::to_string(fileCount) +
           (fileCount == 1 ? " file" : " files") + ").\r\nThey have been kept. Do you want to delete them as well?";
}

std::string deleteAfterExitBatchText(const std::string& path, const std::string& batchName) {
    std::string quoted = "\"";
    for (char c : path) quoted += c == '%' ? std::string("%%") : std::string(1, c);
    quoted += '"';
    return "set ScorvaleTries=0\r\n"
           ":Trying\r\n"
           "del " + quoted + "\r\n"
           "IF NOT EXIST " + quoted + " GOTO Done\r\n"
           "set /a ScorvaleTries+=1\r\n"
           "IF %ScorvaleTries% GEQ 60 GOTO Done\r\n"
           "ping -n 2 127.0.0.1 >nul\r\n"
           "GOTO Trying\r\n"
           ":Done\r\n"
           "del " + batchName + "\r\n";
}

RemoveOutcome runRemover(RemoverSystem& sys) {
    if (!sys.askYesNo(removeAskText, removeTitle, Icon::question, false)) return RemoveOutcome::declined;

    Problems problems;

    // The program files; whatever else lies there belongs to the user.
    for (const char* name : programFiles) {
        const std::string path = std::string(installDir) + name;
        if (sys.fileExists(path)) problems.add(path, sys.deleteFile(path));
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
    if (sys.directoryExists(installDir)) {
        std::vector<std::string> left;
        for (const std::string& name : sys.listFiles(installDir)) {
            const bool programFile = std::any_of(programFiles.begin(), programFiles.end(),
                                                 [&](const char* p) { return samePath(name, p); });
            if (!programFile) left.push_back(name);  // one that could not be deleted is named already
        }
        if (!left.empty() &&
            sys.askYesNo(keepFilesQuestion(installDir, left.size()), removeTitle, Icon::exclamation, true)) {
            for (const std::string& name : left) {
                const std::string path = installDir + name;
                problems.add(path, sys.deleteFile(path));
            }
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
    if (complete) {
        sys.showMessage(removedText, removeTitle, Icon::information);
    } else {
        sys.showMessage(std::string(removedText) + "\r\nThese could not be removed:" + problems.lines, removeTitle,
                        Icon::exclamation);
    }
    // Last, so that the wait of the deletion does not run while the message is up.
    if (!deleteLater.empty()) (void)sys.deleteAfterExit(deleteLater);
    return complete ? RemoveOutcome::removed : RemoveOutcome::incomplete;
}

}  // namespace kestrup
