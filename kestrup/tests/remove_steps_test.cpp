/*
 * Drives runRemover against FakeRemover, a small in-memory Windows. Its files live in a map keyed
 * by lower-case path, and the uninstall registry key is one flag. Questions, messages, file
 * actions, progress percentages and pause time are all recorded for the tests to compare.
 * installed() sets up what an installation leaves, addUserFiles adds six files of the user's, and
 * answers scripts each reply in order. busyChecks and endsAfterPauses, which fileInUse and pause
 * update together, model the program still running or ending during the wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "remove/remove_steps.h"

namespace kestrup {
namespace {

// A small Windows: files by full path (letter case ignored), one registry key.
class FakeRemover : public RemoverSystem {
public:
    // By default Yes to the first question and No to the second; any question past the end of the
    // list gets No or Cancel.
    std::vector<bool> answers{true, false};    // one per question (Yes/No or Retry/Cancel), in order
    // Keyed by lower-case path so lookups ignore letter case; the value keeps the original
    // spelling for listFiles.
    std::map<std::string, std::string> files;  // lower-case path -> path
    bool installDirExists = true;
    bool keyExists = true;
    // Path the uninstaller reports for itself; by default this is the installed copy in the
    // Windows directory.
    std::string self = "C:\\WINDOWS\\Scorvale.exe";
    std::set<std::string> failDelete;  // lower-case paths
    // Checks of TRELMO.exe that still find it in use, and after how many
    // pauses Scorvale ends by itself (-1: never).
    int busyChecks = 0;
    int endsAfterPauses = -1;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<std::string> actions;
    std::vector<int> progress;  // the percentages shown
    // Number of endProgress calls.
    int progressEnded = 0;
    // Sum of all pause times in milliseconds.
    int pausedMs = 0;

    void addFile(const std::string& path) { files[lowerCase(path)] = path; }
    bool has(const std::string& path) const { return files.count(lowerCase(path)) != 0; }

    // Records the title, the text, the icon as question or exclamation, and the default button,
    // then answers by position.
    bool askYesNo(const std::string& text, const std::string& title, Icon icon, bool defaultNo) override {
        questions.push_back(title + "|" + text + (icon == Icon::question ? "|question" : "|exclamation") +
                            (defaultNo ? "|No" : "|Yes"));
        return answer();
    }
    bool askRetryCancel(const std::string& text, const std::string& title, Icon) override {
        questions.push_back("retry? " + title + "|" + text);
        return answer();
    }
    void showMessage(const std::string& text, const std::string& title, Icon) override {
        messages.push_back(title + "|" + text);
    }
    void showProgress(const std::string& text, int percent) override {
        // Every progress display must show waitingText.
        EXPECT_EQ(text, waitingText);
        progress.push_back(percent);
    }
    void endProgress() override { ++progressEnded; }
    // Each pause adds its time. With a positive endsAfterPauses it also counts down, and clears
    // busyChecks on reaching zero, so the program ends after that many pauses.
    void pause(int milliseconds) override {
        pausedMs += milliseconds;
        if (endsAfterPauses > 0 && --endsAfterPauses == 0) busyChecks = 0;
    }
    Failure windowsDirectory(std::string& dir) override {
        dir = "C:\\WINDOWS";
        return std::nullopt;
    }
    Failure desktopDirectory(std::string& dir) override {
        dir = "C:\\Users\\pat\\Desktop";
        return std::nullopt;
    }
    std::string ownPath() override { return self; }
    bool fileExists(const std::string& path) override { return has(path); }
    // Only the install directory exists, and only until removeDirectory runs.
    bool directoryExists(const std::string& path) override {
        return installDirExists && samePath(path, "C:\\TRELMO\\");
    }
    // Only the program file can be busy. With endsAfterPauses negative, each check uses up one of
    // busyChecks; otherwise the count stays until pause clears it. Example: busyChecks 1 with
    // endsAfterPauses 3 stays busy through three pauses.
    bool fileInUse(const std::string& path) override {
        if (!samePath(path, "C:\\TRELMO\\TRELMO.exe") || busyChecks == 0) return false;
        if (endsAfterPauses < 0) --busyChecks;
        return true;
    }
    // Matches files inside dir without regard to case. The second test rejects any deeper path,
    // and each name is returned without the directory, cut off by dir's length.
    std::vector<std::string> listFiles(const std::string& dir) override {
        std::vector<std::string> names;
        const std::string prefix = lowerCase(dir);
        for (const auto& [lower, path] : files) {
            if (lower.rfind(prefix, 0) == 0 && lower.find('\\', prefix.size()) == std::string::npos) {
                names.push_back(path.substr(dir.size()));
            }
        }
        return names;
    }
    // Logs every attempt, failed ones too, and removes the file only when its lower-case path is
    // not in failDelete.
    Failure deleteFile(const std::string& path) override {
        actions.push_back("delete " + path);
        if (failDelete.count(lowerCase(path)) != 0) return std::string("Access is denied.");
        files.erase(lowerCase(path));
        return std::nullopt;
    }
    // Always succeeds and marks the directory gone, even if files under it remain in the map.
    Failure removeDirectory(const std::string& path) override {
        actions.push_back("rmdir " + path);
        installDirExists = false;
        return std::nullopt;
    }
    bool registryKeyExists(const std::string&) override { return keyExists; }
    Failure deleteRegistryKey(const std::string& keyPath) override {
        actions.push_back("regdelete " + keyPath);
        keyExists = false;
        return std::nullopt;
    }
    // Only recorded; the file stays in the map.
    Failure deleteAfterExit(const std::string& path) override {
        actions.push_back("later " + path);
        return std::nullopt;
    }

private:
    // The question was pushed just before this call, so its index is size minus one; an index past
    // answers gives No or Cancel.
    bool answer() {
        const std::size_t i = questions.size() - 1;
        return i < answers.size() && answers[i];
    }
};

const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Scorvale";
const std::string firstQuestion =
    "Uninstalling Scorvale|This will remove Scorvale from your computer.\r\nDo you wish to continue?|question|Yes";
const std::string stillRunning =
    "retry? Uninstalling Scorvale|Scorvale is still running: C:\\TRELMO\\TRELMO.exe is in use.\r\n"
    "Please close Scorvale, then choose Retry.\r\nCancel ends the uninstallation; nothing has been removed.";
// Actions of a full removal with no user files. The program files go first, then the desktop
// shortcut, the registry key and the install directory. Last, the running uninstaller is scheduled
// for deletion after exit.
const std::vector<std::string> fullRemoval = {"delete C:\\TRELMO\\Pointer.html",
                                              "delete C:\\TRELMO\\TRELMO.exe",
                                              "delete C:\\TRELMO\\TRELMO.txt",
                                              "delete C:\\Users\\pat\\Desktop\\Scorvale.lnk",
                                              "regdelete " + key,
                                              "rmdir C:\\TRELMO\\",
                                              "later C:\\WINDOWS\\Scorvale.exe"};

FakeRemover installed() {
    FakeRemover sys;
    for (const char* f : {"C:\\TRELMO\\TRELMO.exe", "C:\\TRELMO\\TRELMO.txt", "C:\\TRELMO\\Pointer.html",
                          "C:\\WINDOWS\\Scorvale.exe", "C:\\Users\\pat\\Desktop\\Scorvale.lnk"}) {
        sys.addFile(f);
    }
    return sys;
}

// Six files of the user's, in mixed letter case; the second question reports their count.
void addUserFiles(FakeRemover& sys) {
    for (const char* f : {"C:\\TRELMO\\GOLF.NAM", "C:\\TRELMO\\GOLF.SCR", "C:\\TRELMO\\golf.hld",
                          "C:\\TRELMO\\GOLF.LSD", "C:\\TRELMO\\Report.txt", "C:\\TRELMO\\TRELM.INI"}) {
        sys.addFile(f);
    }
}

RemoveOutcome interactive(FakeRemover& sys) { return runRemover(sys, RemoveMode::interactive); }

// No leaves the files as they were and produces no action and no message.
TEST(Uninstaller, NoLeavesEverything) {
    FakeRemover sys = installed();
    addUserFiles(sys);
    sys.answers = {false};
    const auto before = sys.files;
    EXPECT_EQ(interactive(sys), RemoveOutcome::declined);
    EXPECT_EQ(sys.questions, std::vector<std::string>{firstQuestion});
    EXPECT_TRUE(sys.actions.empty());
    EXPECT_TRUE(sys.messages.empty());
    EXPECT_EQ(sys.files, before);
}

TEST(Uninstaller, RemovesWhatTheInstallerMadeAndItselfAfterwards) {
    FakeRemover sys = installed();
    EXPECT_EQ(interactive(sys), RemoveOutcome::removed);
    EXPECT_EQ(sys.questions.size(), 1U);  // no user files: no second question
    EXPECT_EQ(sys.actions, fullRemoval);
    EXPECT_EQ(sys.messages, std::vector<std::string>{"Uninstalling Scorvale|" + std::string(removedText)});
    EXPECT_TRUE(sys.progress.empty());  // nothing to wait for
    EXPECT_EQ(sys.pausedMs, 0);
}

// The question asks before anything of the user's is touched, and when the
// files are kept the last message says that C:\TRELMO\ stays and why.
TEST(Uninstaller, UserFilesStayUnlessTheUserSaysOtherwise) {
    // Runs once keeping the user's files and once deleting them. The program files go both times,
    // but the install directory goes only when the user's files are deleted.
    for (bool deleteThem : {false, true}) {
        SCOPED_TRACE(deleteThem);
        FakeRemover sys = installed();
        addUserFiles(sys);
        sys.answers = {true, deleteThem};
        EXPECT_EQ(interactive(sys), RemoveOutcome::removed);
        ASSERT_EQ(sys.questions.size(), 2U);
        EXPECT_EQ(sys.questions[1],
                  "Uninstalling Scorvale|" + keepFilesQuestion("C:\\TRELMO\\", 6) + "|exclamation|No");
        EXPECT_EQ(sys.has("C:\\TRELMO\\GOLF.NAM"), !deleteThem);
        EXPECT_EQ(sys.has("C:\\TRELMO\\golf.hld"), !deleteThem);
        EXPECT_EQ(sys.has("C:\\TRELMO\\Report.txt"), !deleteThem);
        EXPECT_EQ(sys.has("C:\\TRELMO\\TRELM.INI"), !deleteThem);
        EXPECT_FALSE(sys.has("C:\\TRELMO\\TRELMO.exe"));
        EXPECT_EQ(sys.installDirExists, !deleteThem);
        // An action naming GOLF means a user file was touched; one may appear only when the user
        // chose to delete them.
        const auto firstUserDelete = std::find_if(sys.actions.begin(), sys.actions.end(), [](const std::string& a) {
            return a.find("GOLF") != std::string::npos;
        });
        EXPECT_EQ(firstUserDelete != sys.actions.end(), deleteThem);
        ASSERT_EQ(sys.messages.size(), 1U);
        EXPECT_EQ(sys.messages[0], "Uninstalling Scorvale|" + std::string(removedText) +
                                       (deleteThem ? "" : "\r\n" + keptFilesText("C:\\TRELMO\\", 6)));
    }
    // One file takes the singular wording, six the plural.
    EXPECT_EQ(keepFilesQuestion("C:\\TRELMO\\", 1),
              "C:\\TRELMO\\ still holds 1 file of yours (league files, reports and the like).\r\n"
              "Do you want to delete it as well?\r\nChoose No to keep it; C:\\TRELMO\\ then stays.");
    EXPECT_EQ(keepFilesQuestion("C:\\TRELMO\\", 6),
              "C:\\TRELMO\\ still holds 6 files of yours (league files, reports and the like).\r\n"
              "Do you want to delete them as well?\r\nChoose No to keep them; C:\\TRELMO\\ then stays.");
    EXPECT_EQ(keptFilesText("C:\\TRELMO\\", 6),
              "C:\\TRELMO\\ stays: it holds 6 files of yours (league files, reports and the like), which you "
              "chose to keep.");
}

TEST(Uninstaller, StartedFromElsewhereDeletesTheInstalledCopyAtOnce) {
    // Run from elsewhere, the uninstaller is not the installed copy, so that copy is deleted at
    // once and nothing is scheduled for after exit.
    FakeRemover sys = installed();
    sys.self = "D:\\Setup\\Remove.exe";
    EXPECT_EQ(interactive(sys), RemoveOutcome::removed);
    EXPECT_FALSE(sys.has("C:\\WINDOWS\\Scorvale.exe"));
    for (const std::string& a : sys.actions) EXPECT_EQ(a.rfind("later", 0), std::string::npos) << a;
}

TEST(Uninstaller, NothingLeftToRemoveIsNoFailure) {
    // A fresh FakeRemover has no files, no directory and no key. The run still counts as removed
    // and still schedules its own path for deletion after exit.
    FakeRemover sys;
    sys.installDirExists = false;
    sys.keyExists = false;
    EXPECT_EQ(interactive(sys), RemoveOutcome::removed);
    EXPECT_EQ(sys.actions, std::vector<std::string>{"later C:\\WINDOWS\\Scorvale.exe"});
}

// A new copy that an interrupted installation left is the program's, not
// the user's.
TEST(Uninstaller, LeftoverNewCopiesGoWithTheProgramFiles) {
    FakeRemover sys = installed();
    sys.addFile("C:\\TRELMO\\TRELMO.exe.new");
    EXPECT_EQ(interactive(sys), RemoveOutcome::removed);
    // A single question shows the .new file was not counted as the user's, and the directory could
    // be removed.
    EXPECT_EQ(sys.questions.size(), 1U);
    EXPECT_FALSE(sys.has("C:\\TRELMO\\TRELMO.exe.new"));
    EXPECT_FALSE(sys.installDirExists);
}

// A program file that cannot be deleted keeps the entry, the shortcut and
// the uninstaller, so that the user can run it again.
TEST(Uninstaller, ProgramFileThatCannotBeDeletedKeepsTheEntry) {
    FakeRemover sys = installed();
    addUserFiles(sys);
    // failDelete must hold lower-case paths, because deleteFile looks them up that way.
    sys.failDelete.insert(lowerCase("C:\\TRELMO\\TRELMO.exe"));
    EXPECT_EQ(interactive(sys), RemoveOutcome::incomplete);
    EXPECT_EQ(sys.questions.size(), 1U);  // the user's files are not asked about
    EXPECT_TRUE(sys.keyExists);
    EXPECT_TRUE(sys.has("C:\\Users\\pat\\Desktop\\Scorvale.lnk"));
    EXPECT_TRUE(sys.has("C:\\WINDOWS\\Scorvale.exe"));
    EXPECT_TRUE(sys.has("C:\\TRELMO\\GOLF.NAM"));
    for (const std::string& a : sys.actions) EXPECT_EQ(a.rfind("later", 0), std::string::npos) << a;
    ASSERT_EQ(sys.messages.size(), 1U);
    EXPECT_EQ(sys.messages[0],
              "Uninstalling Scorvale|Scorvale could not be removed completely. These could not be removed:\r\n"
              "C:\\TRELMO\\TRELMO.exe: Access is denied.\r\n"
              "Scorvale stays in the list of installed programs, so that you can try again.");
}

TEST(Uninstaller, OtherFilesThatCannotBeDeletedAreNamed) {
    FakeRemover sys = installed();
    addUserFiles(sys);
    // Yes to removal and Yes to deleting the user's files, one of which then fails.
    sys.answers = {true, true};
    sys.failDelete.insert(lowerCase("C:\\TRELMO\\GOLF.NAM"));
    EXPECT_EQ(interactive(sys), RemoveOutcome::incomplete);
    // Only a failing program file keeps the entry; a failing user file does not.
    EXPECT_FALSE(sys.keyExists);
    EXPECT_TRUE(sys.installDirExists);  // for the file left in it
    ASSERT_EQ(sys.messages.size(), 1U);
    EXPECT_EQ(sys.messages[0], "Uninstalling Scorvale|" + std::string(removedText) +
                                   "\r\nThese could not be removed:\r\nC:\\TRELMO\\GOLF.NAM: Access is denied.");
}

// Scorvale ends right after starting the uninstaller; while it still runs
// the uninstaller waits, showing its progress, and then has the user close
// it. Nothing is removed before it has ended.
TEST(Uninstaller, WaitsForScorvaleToEnd) {
    {
        SCOPED_TRACE("ends during the wait");
        FakeRemover sys = installed();
        // Busy until three pauses have passed, so progress shows 0, 2 and 4. The next check finds
        // the file free, and removal goes ahead with no Retry question.
        sys.busyChecks = 1;
        sys.endsAfterPauses = 3;
        EXPECT_EQ(interactive(sys), RemoveOutcome::removed);
        EXPECT_EQ(sys.questions, std::vector<std::string>{firstQuestion});
        EXPECT_EQ(sys.progress, (std::vector<int>{0, 2, 4}));
        EXPECT_EQ(sys.progressEnded, 1);
        EXPECT_EQ(sys.actions, fullRemoval);
    }
    {
        SCOPED_TRACE("still running, Cancel");
        FakeRemover sys = installed();
        // Busy at every check: the whole wait passes and the progress ends. Cancel at the Retry
        // question then removes nothing.
        sys.busyChecks = 1000;
        sys.answers = {true, false};
        const auto before = sys.files;
        EXPECT_EQ(interactive(sys), RemoveOutcome::declined);
        EXPECT_EQ(sys.questions, (std::vector<std::string>{firstQuestion, stillRunning}));
        EXPECT_EQ(sys.pausedMs, waitSteps * waitStepMilliseconds);
        EXPECT_EQ(sys.progress.size(), static_cast<std::size_t>(waitSteps));
        // The percentages climb by two per wait step, so the last one shown is 98, not 100.
        EXPECT_EQ(sys.progress.back(), 98);
        EXPECT_EQ(sys.progressEnded, 1);  // closed before the question
        EXPECT_TRUE(sys.actions.empty());
        EXPECT_TRUE(sys.messages.empty());
        EXPECT_TRUE(sys.keyExists);
        EXPECT_EQ(sys.files, before);
    }
    {
        SCOPED_TRACE("still running, closed, Retry");
        FakeRemover sys = installed();
        sys.busyChecks = waitSteps + 1;  // every check of the wait
        // Retry after the wait; only one Retry question is asked, so the check after it found the
        // file free.
        sys.answers = {true, true};
        EXPECT_EQ(interactive(sys), RemoveOutcome::removed);
        EXPECT_EQ(sys.questions, (std::vector<std::string>{firstQuestion, stillRunning}));
        EXPECT_EQ(sys.actions, fullRemoval);
    }
}

// Windows' quiet uninstall: no questions and no messages, the user's files
// stay, and nothing is removed while Scorvale runs.
TEST(Uninstaller, QuietModeAsksNothing) {
    {
        FakeRemover sys = installed();
        addUserFiles(sys);
        EXPECT_EQ(runRemover(sys, RemoveMode::quiet), RemoveOutcome::removed);
        EXPECT_TRUE(sys.questions.empty());
        EXPECT_TRUE(sys.messages.empty());
        EXPECT_FALSE(sys.has("C:\\TRELMO\\TRELMO.exe"));
        EXPECT_FALSE(sys.keyExists);
        EXPECT_TRUE(sys.has("C:\\TRELMO\\GOLF.NAM"));
        EXPECT_TRUE(sys.installDirExists);
        // Even in quiet mode, the running uninstaller is scheduled for deletion last.
        EXPECT_EQ(sys.actions.back(), "later C:\\WINDOWS\\Scorvale.exe");
    }
    {
        FakeRemover sys = installed();
        // Quiet mode waits the same total time but shows no progress, then gives up with
        // stillRunning instead of asking.
        sys.busyChecks = 1000;
        EXPECT_EQ(runRemover(sys, RemoveMode::quiet), RemoveOutcome::stillRunning);
        EXPECT_TRUE(sys.questions.empty());
        EXPECT_TRUE(sys.progress.empty());
        EXPECT_EQ(sys.pausedMs, waitSteps * waitStepMilliseconds);
        EXPECT_TRUE(sys.actions.empty());
    }
}

TEST(Uninstaller, ModeFromTheArguments) {
    // /quiet counts in any letter case and in any position; quiet without the slash does not.
    const std::vector<std::pair<std::vector<std::string>, RemoveMode>> cases = {
        {{}, RemoveMode::interactive},
        {{"uninstall"}, RemoveMode::interactive},
        {{"/quiet"}, RemoveMode::quiet},
        {{"/QUIET"}, RemoveMode::quiet},
        {{"uninstall", "/quiet"}, RemoveMode::quiet},
        {{"quiet"}, RemoveMode::interactive},
    };
    for (const auto& [args, mode] : cases) EXPECT_EQ(removeModeFor(args), mode) << args.size();
}

TEST(Uninstaller, DeleteAfterExitBatch) {
    // Percent signs are doubled so cmd keeps them literal, and the path is quoted for del /f. The
    // loop ends once the file is gone or after 60 tries, and then the batch deletes itself.
    EXPECT_EQ(deleteAfterExitBatchText("C:\\WIN%DIR%\\Scorvale.exe", "ScorvaleRemove.bat"),
              "set ScorvaleTries=0\r\n"
              ":Trying\r\n"
              "del /f \"C:\\WIN%%DIR%%\\Scorvale.exe\"\r\n"
              "IF NOT EXIST \"C:\\WIN%%DIR%%\\Scorvale.exe\" GOTO Done\r\n"
              "set /a ScorvaleTries+=1\r\n"
              "IF %ScorvaleTries% GEQ 60 GOTO Done\r\n"
              "ping -n 2 127.0.0.1 >nul\r\n"
              "GOTO Trying\r\n"
              ":Done\r\n"
              "del ScorvaleRemove.bat\r\n");
}

}  // namespace
}  // namespace kestrup
