/*
 * Drives runInstaller against FakeInstaller, a fake system that turns every call into one text
 * line in log and fails any call whose line is listed in failOn. fullRun builds the log that a
 * fully successful run must produce. Most tests derive their expectation from it by cutting,
 * erasing or replacing lines, so any change in the order of the installer's steps shows up as a
 * log mismatch. Retry answers, busy files, an existing install directory and the set's own
 * directory are set on the fake before each run. The last tests check killBatchText and samePath
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "installer/install_steps.h"

namespace kestrup {
namespace {

// Records every call in order; fails the calls named in failOn.
class FakeInstaller : public InstallerSystem {
public:
    // Answer to the opening Yes/No question; false ends the run before any other call is made.
    bool answerYes = true;
    std::vector<bool> retryAnswers;  // one per Retry/Cancel question, in order
    bool installDirExists = false;
    std::string setDir = "D:\\Setup\\";
    std::set<std::string> failOn;        // "op target"
    std::map<std::string, int> busyFor;  // path -> how many more checks find it in use
    // File sizes by installed path; fileSize reads an unlisted path as 0 bytes.
    std::map<std::string, std::uint64_t> sizes;
    // Every logged call in order; the tests compare it with fullRun or with a trimmed copy of it.
    std::vector<std::string> log;
    // Last text handed to writeBatchFile, kept out of the log so the whole batch can be compared
    // on its own.
    std::string batchText;

    // Title, text and icon go into one line, so the question's exact wording is part of every log
    // comparison.
    bool askYesNo(const std::string& text, const std::string& title, Icon icon) override {
        log.push_back("ask " + title + "|" + text + "|" + iconName(icon));
        return answerYes;
    }
    bool askRetryCancel(const std::string& text, const std::string& title, Icon icon) override {
        log.push_back("retry? " + title + "|" + text + "|" + iconName(icon));
        // An empty answer list means Cancel. Each answer is used once and removed from the front.
        const bool retry = !retryAnswers.empty() && retryAnswers.front();
        if (!retryAnswers.empty()) retryAnswers.erase(retryAnswers.begin());
        return retry;
    }
    void showMessage(const std::string& text, const std::string& title, Icon icon) override {
        log.push_back("message " + title + "|" + text + "|" + iconName(icon));
    }
    std::string ownDirectory() override { return setDir; }
    std::string ownFileName() override { return "Kestrup.exe"; }
    // Fills in a fixed directory but still goes through result, so failOn can make this call fail
    // too.
    Failure windowsDirectory(std::string& dir) override {
        dir = "C:\\WINDOWS";
        return result("windowsDirectory", "");
    }
    Failure systemDirectory(std::string& dir) override {
        dir = "C:\\WINDOWS\\system32";
        return result("systemDirectory", "");
    }
    bool directoryExists(const std::string& path) override {
        log.push_back("directoryExists " + path);
        return installDirExists;
    }
    Failure createDirectory(const std::string& path) override { return result("createDirectory", path); }
    // Each check of a path listed in busyFor uses up one of its count. At zero, or for an unlisted
    // path, the file is free. With a count of 2, the first two checks find the file busy and the
    // third finds it free.
    bool fileInUse(const std::string& path) override {
        log.push_back("inUse " + path);
        auto it = busyFor.find(path);
        if (it == busyFor.end() || it->second == 0) return false;
        --it->second;
        return true;
    }
    void makeWritable(const std::string& path) override { log.push_back("writable " + path); }
    // The log shows the destination as the installer passes it, so its .new suffix appears in the
    // line.
    Failure copyFile(const std::string& from, const std::string& to) override {
        return result("copy", from + " -> " + to);
    }
    Failure moveReplacing(const std::string& from, const std::string& to) override {
        return result("move", from + " -> " + to);
    }
    std::uint64_t fileSize(const std::string& path) override { return sizes.count(path) ? sizes[path] : 0; }
    Failure writeRegistryString(const std::string& key, const std::string& name, const std::string& text) override {
        return result("registry", key + " " + name + "=" + text);
    }
    Failure writeRegistryNumber(const std::string& key, const std::string& name, std::uint32_t number) override {
        return result("registry", key + " " + name + "=#" + std::to_string(number));
    }
    Failure createDesktopShortcut(const std::string& description, const std::string& workingDir,
                                  const std::string& programFile) override {
        return result("shortcut", description + " " + workingDir + " " + programFile);
    }
    Failure deleteFile(const std::string& path) override { return result("delete", path); }
    Failure writeBatchFile(const std::string& path, const std::string& text) override {
        batchText = text;
        return result("write", path);
    }
    Failure startBatchFile(const std::string& systemDir, const std::string& directory,
                           const std::string& fileName) override {
        return result("start", systemDir + " " + directory + " " + fileName);
    }

private:
    static std::string iconName(Icon icon) {
        switch (icon) {
            case Icon::none:
                return "none";
            case Icon::question:
                return "question";
            case Icon::exclamation:
                return "exclamation";
            case Icon::stop:
                return "stop";
            case Icon::information:
                return "information";
        }
        return "?";
    }
    // Joins operation and target with a space, or uses the operation alone when there is no
    // target. It records that line and fails only when the exact line is in failOn. A Failure
    // holding a string carries the reason; nullopt means success.
    Failure result(const std::string& op, const std::string& target) {
        const std::string call = target.empty() ? op : op + " " + target;
        log.push_back(call);
        if (failOn.count(call) != 0) return std::string("Access is denied.");
        return std::nullopt;
    }
};

// Exact log lines of the opening question and of the closing message after a full success; tests
// search for these lines and replace them.
const std::string question =
    "ask Installing Scorvale|This program will install Scorvale on your computer.\r\nDo you wish to "
    "continue?|question";
const std::string finished =
    "message Finished.|Scorvale is now installed. An Icon labelled Scorvale should now appear on your desktop.|none";
const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Scorvale";
// Source and destination of each copied file, in the order the installer handles them. The last
// entry puts the uninstaller into the Windows directory under another name.
const std::vector<std::pair<std::string, std::string>> copies = {
    {"D:\\Setup\\TRELMO.txt", "C:\\TRELMO\\TRELMO.txt"},
    {"D:\\Setup\\TRELMO.exe", "C:\\TRELMO\\TRELMO.exe"},
    {"D:\\Setup\\Pointer.html", "C:\\TRELMO\\Pointer.html"},
    {"D:\\Setup\\Remove.exe", "C:\\WINDOWS\\Scorvale.exe"},
};

// Log lines of the pre-check: each destination is made writable and then tested for use.
std::vector<std::string> checks() {
    std::vector<std::string> calls;
    for (const auto& [from, to] : copies) {
        calls.push_back("writable " + to);
        calls.push_back("inUse " + to);
    }
    return calls;
}

// A complete run with every step succeeding. The log runs through the question, the two
// directories, the pre-check and the install directory. Then come the copies to .new files, each
// made writable, and the moves over the old files. Last are the registry values, the shortcut,
// deletion of the set's files, the closing message and the batch that removes the installer.
std::vector<std::string> fullRun() {
    std::vector<std::string> run = {question, "windowsDirectory", "systemDirectory"};
    for (const std::string& c : checks()) run.push_back(c);
    run.push_back("directoryExists C:\\TRELMO\\");
    run.push_back("createDirectory C:\\TRELMO\\");
    // Every copy goes to a .new name first, and the files are moved into place only after all
    // copies are done, so a failing copy leaves the old files untouched.
    for (const auto& [from, to] : copies) {
        run.push_back("copy " + from + " -> " + to + ".new");
        run.push_back("writable " + to + ".new");
    }
    for (const auto& [from, to] : copies) run.push_back("move " + to + ".new -> " + to);
    // EstimatedSize is the total of fakeInstaller's sizes in KB; DisplayVersion is the version
    // string that run passes in.
    for (const char* value :
         {"DisplayName=Scorvale", "UninstallString=C:\\WINDOWS\\Scorvale.exe",
          "QuietUninstallString=\"C:\\WINDOWS\\Scorvale.exe\" /quiet", "DisplayIcon=C:\\WINDOWS\\Scorvale.exe,0",
          "DisplayVersion=9.8.7", "Publisher=Scorvale", "InstallLocation=C:\\TRELMO\\",
          "URLInfoAbout=https://www.scorvale.example/", "EstimatedSize=#2053", "NoModify=#1", "NoRepair=#1"}) {
        run.push_back("registry " + key + " " + value);
    }
    for (const char* call :
         {"shortcut Scorvale C:\\Trelmo Trelmo.exe", "delete D:\\Setup\\link.lnk", "delete D:\\Setup\\TRELMO.txt",
          "delete D:\\Setup\\TRELMO.exe", "delete D:\\Setup\\Pointer.html", "delete D:\\Setup\\Remove.exe"}) {
        run.push_back(call);
    }
    run.push_back(finished);
    // After the closing message, the installer makes its own file writable, then writes the batch
    // into the set directory and starts it.
    run.push_back("writable D:\\Setup\\Kestrup.exe");
    run.push_back("write D:\\Setup\\KillSU.bat");
    run.push_back("start C:\\WINDOWS\\system32\\ D:\\Setup\\ KillSU.bat");
    return run;
}

// Installed sizes of 2,101,800 bytes in all: 2053 KB, rounded up.
FakeInstaller fakeInstaller() {
    FakeInstaller sys;
    sys.sizes = {{"C:\\TRELMO\\TRELMO.txt", 1500},
                 {"C:\\TRELMO\\TRELMO.exe", 2000000},
                 {"C:\\TRELMO\\Pointer.html", 300},
                 {"C:\\WINDOWS\\Scorvale.exe", 100000}};
    return sys;
}

// Every test installs with the same version string, and the DisplayVersion value in fullRun must
// match it.
InstallOutcome run(FakeInstaller& sys) { return runInstaller(sys, "9.8.7"); }

// Declining logs only the question; the Windows and system directories are not even asked for.
TEST(Installer, NoEndsAtOnceWithNothingDone) {
    FakeInstaller sys = fakeInstaller();
    sys.answerYes = false;
    EXPECT_EQ(run(sys), InstallOutcome::declined);
    EXPECT_EQ(sys.log, std::vector<std::string>{question});
}

// The steps in order, with the full uninstall entry.
TEST(Installer, YesRunsEveryStepInOrder) {
    FakeInstaller sys = fakeInstaller();
    EXPECT_EQ(run(sys), InstallOutcome::installed);
    EXPECT_EQ(sys.log, fullRun());
    // The batch must be exactly killBatchText for the installer's own file name.
    EXPECT_EQ(sys.batchText, killBatchText("Kestrup.exe"));
}

TEST(Installer, ExistingInstallDirectoryIsNotCreatedAgain) {
    FakeInstaller sys = fakeInstaller();
    sys.installDirExists = true;
    EXPECT_EQ(run(sys), InstallOutcome::installed);
    std::vector<std::string> expected = fullRun();
    // Only the createDirectory line goes; directoryExists is still asked and every other step runs
    // unchanged.
    expected.erase(std::find(expected.begin(), expected.end(), "createDirectory C:\\TRELMO\\"));
    EXPECT_EQ(sys.log, expected);
}

// A failure up to the uninstall entry stops the installer with the system's
// reason. A failing copy leaves the installed files as they were: the new
// copies wait beside them and are dropped again.
TEST(Installer, FailuresUpToTheRegistryStopWithTheReason) {
    // Delete lines for the .new copies from index from to the end of copies. A failing copy drops
    // all four, since nothing has been moved yet. A failing move of the second file drops the
    // second to fourth, because the first is already in place.
    auto dropped = [](std::size_t from) {
        std::vector<std::string> calls;
        for (std::size_t i = from; i < copies.size(); ++i) calls.push_back("delete " + copies[i].second + ".new");
        return calls;
    };
    struct Case {
        std::string failing;
        std::string what;
        std::vector<std::string> cleanup;
    };
    // Registry failures have no cleanup: by then the new files have already replaced the old ones.
    const std::vector<Case> cases = {
        {"windowsDirectory", "The Windows directory is not known", {}},
        {"createDirectory C:\\TRELMO\\", "Creating the directory C:\\TRELMO\\", {}},
        {"copy D:\\Setup\\TRELMO.txt -> C:\\TRELMO\\TRELMO.txt.new",
         "Copying D:\\Setup\\TRELMO.txt to C:\\TRELMO\\TRELMO.txt", dropped(0)},
        {"copy D:\\Setup\\Pointer.html -> C:\\TRELMO\\Pointer.html.new",
         "Copying D:\\Setup\\Pointer.html to C:\\TRELMO\\Pointer.html", dropped(0)},
        {"copy D:\\Setup\\Remove.exe -> C:\\WINDOWS\\Scorvale.exe.new",
         "Copying D:\\Setup\\Remove.exe to C:\\WINDOWS\\Scorvale.exe", dropped(0)},
        {"move C:\\TRELMO\\TRELMO.exe.new -> C:\\TRELMO\\TRELMO.exe", "Replacing C:\\TRELMO\\TRELMO.exe", dropped(1)},
        {"registry " + key + " DisplayName=Scorvale", "Writing HKEY_LOCAL_MACHINE\\" + key, {}},
        {"registry " + key + " UninstallString=C:\\WINDOWS\\Scorvale.exe", "Writing HKEY_LOCAL_MACHINE\\" + key, {}},
        {"registry " + key + " NoRepair=#1", "Writing HKEY_LOCAL_MACHINE\\" + key, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        FakeInstaller sys = fakeInstaller();
        sys.failOn.insert(c.failing);
        EXPECT_EQ(run(sys), InstallOutcome::stopped);
        std::vector<std::string> expected = fullRun();
        auto at = std::find(expected.begin(), expected.end(), c.failing);
        ASSERT_NE(at, expected.end());
        // The expected log is the full run cut just after the failing call. Any cleanup follows,
        // then the stop message with the step's description and the reason that result returned.
        expected.erase(at + 1, expected.end());
        expected.insert(expected.end(), c.cleanup.begin(), c.cleanup.end());
        expected.push_back("message Error!|Scorvale could not be installed.\r\n" + c.what +
                           ":\r\nAccess is denied.|stop");
        EXPECT_EQ(sys.log, expected);
    }
}

// Steps 9 to 12 never stop the installer: each failing step is passed over.
TEST(Installer, LaterFailuresArePassedOver) {
    // The fake still logs a failing call, so a passed-over failure leaves the log identical to a
    // full run.
    for (const std::string& failing :
         {std::string("delete D:\\Setup\\link.lnk"), std::string("delete D:\\Setup\\TRELMO.exe"),
          std::string("delete D:\\Setup\\Remove.exe"),
          std::string("start C:\\WINDOWS\\system32\\ D:\\Setup\\ KillSU.bat")}) {
        SCOPED_TRACE(failing);
        FakeInstaller sys = fakeInstaller();
        sys.failOn.insert(failing);
        EXPECT_EQ(run(sys), InstallOutcome::installed);
        EXPECT_EQ(sys.log, fullRun());
    }
}

// Without a shortcut the installation goes on, and the last message does
// not send the user looking for an icon that is not there.
TEST(Installer, NoShortcutIsToldInsteadOfTheIcon) {
    FakeInstaller sys = fakeInstaller();
    sys.failOn.insert("shortcut Scorvale C:\\Trelmo Trelmo.exe");
    EXPECT_EQ(run(sys), InstallOutcome::installed);
    // Only the closing message changes: its icon becomes exclamation, and it gives the reason and
    // the installed program's path.
    std::vector<std::string> expected = fullRun();
    *std::find(expected.begin(), expected.end(), finished) =
        "message Finished.|Scorvale is now installed, but no icon could be put on your desktop:\r\n"
        "Access is denied.\r\nStart Scorvale with C:\\TRELMO\\TRELMO.exe.|exclamation";
    EXPECT_EQ(sys.log, expected);
}

TEST(Installer, BatchFileThatCannotBeWrittenIsNotStarted) {
    FakeInstaller sys = fakeInstaller();
    sys.failOn.insert("write D:\\Setup\\KillSU.bat");
    EXPECT_EQ(run(sys), InstallOutcome::installed);
    std::vector<std::string> expected = fullRun();
    // pop_back drops the start call, which is the last line of a full run.
    expected.pop_back();
    EXPECT_EQ(sys.log, expected);
}

// A running Scorvale holds its program file: nothing is changed until it
// has been closed, and Cancel leaves everything as it was.
TEST(Installer, RunningScorvaleIsClosedFirst) {
    const std::string ask =
        "retry? Installing Scorvale|Scorvale is running: C:\\TRELMO\\TRELMO.exe is in use and cannot be "
        "replaced.\r\nPlease close Scorvale, then choose Retry.\r\nCancel ends the installation; nothing has been "
        "changed.|exclamation";
    std::vector<std::string> firstCheck = {question, "windowsDirectory", "systemDirectory"};
    for (const std::string& c : checks()) firstCheck.push_back(c);
    {
        SCOPED_TRACE("Cancel");
        FakeInstaller sys = fakeInstaller();
        // A count of 100 keeps the program file busy for every check made in this case.
        sys.busyFor["C:\\TRELMO\\TRELMO.exe"] = 100;
        sys.retryAnswers = {false};
        EXPECT_EQ(run(sys), InstallOutcome::declined);
        std::vector<std::string> expected = firstCheck;
        // The files after the one in use are made writable but not tested.
        expected.erase(std::find(expected.begin(), expected.end(), "inUse C:\\TRELMO\\Pointer.html"));
        expected.erase(std::find(expected.begin(), expected.end(), "inUse C:\\WINDOWS\\Scorvale.exe"));
        // One Cancel question comes right after the pre-check, and nothing after it is logged, so
        // nothing was created, copied or moved.
        expected.push_back(ask);
        EXPECT_EQ(sys.log, expected);
    }
    {
        SCOPED_TRACE("Retry twice, closed after the first");
        FakeInstaller sys = fakeInstaller();
        // Two busy checks: the first two tests find the file in use and each brings a Retry
        // question. The third test finds it free.
        sys.busyFor["C:\\TRELMO\\TRELMO.exe"] = 2;
        sys.retryAnswers = {true, true};
        EXPECT_EQ(run(sys), InstallOutcome::installed);
        EXPECT_EQ(std::count(sys.log.begin(), sys.log.end(), ask), 2);
        // Installed as usual once it has been closed.
        const std::vector<std::string> full = fullRun();
        // The log must end with everything from directoryExists onward, exactly as in a full run.
        const auto tail = std::find(full.begin(), full.end(), "directoryExists C:\\TRELMO\\");
        ASSERT_GE(sys.log.size(), static_cast<std::size_t>(full.end() - tail));
        EXPECT_TRUE(std::equal(tail, full.end(), sys.log.end() - (full.end() - tail)));
        // The last Retry question must come before createDirectory, the first change; base() gives
        // the position just past that question.
        const auto lastAsk = std::find(sys.log.rbegin(), sys.log.rend(), ask);
        const auto firstChange = std::find(sys.log.begin(), sys.log.end(), "createDirectory C:\\TRELMO\\");
        EXPECT_LT(lastAsk.base(), firstChange);
    }
}

// Started from C:\TRELMO\ itself, the set is the installation: nothing is
// copied onto itself and the installed files are not deleted.
TEST(Installer, SetInTheInstallDirectoryKeepsTheInstalledFiles) {
    FakeInstaller sys = fakeInstaller();
    // The install directory spelled in lower case; the installer must still recognise it, since
    // path comparison ignores letter case.
    sys.setDir = "c:\\trelmo\\";
    sys.installDirExists = true;
    EXPECT_EQ(run(sys), InstallOutcome::installed);
    for (const std::string& line : sys.log) {
        // The set's program files must not be copied, moved into the install directory or deleted,
        // because they are now the installation.
        EXPECT_EQ(line.find("copy c:\\trelmo\\TRELMO"), std::string::npos) << line;
        EXPECT_EQ(line.find("copy c:\\trelmo\\Pointer"), std::string::npos) << line;
        EXPECT_EQ(line.find("move C:\\TRELMO\\"), std::string::npos) << line;
        EXPECT_NE(line, "delete c:\\trelmo\\TRELMO.exe");
        EXPECT_NE(line, "delete c:\\trelmo\\TRELMO.txt");
        EXPECT_NE(line, "delete c:\\trelmo\\Pointer.html");
    }
    // The uninstaller copy still goes into the Windows directory, and its source in the set is
    // deleted.
    for (const char* call :
         {"copy c:\\trelmo\\Remove.exe -> C:\\WINDOWS\\Scorvale.exe.new",
          "move C:\\WINDOWS\\Scorvale.exe.new -> C:\\WINDOWS\\Scorvale.exe", "delete c:\\trelmo\\Remove.exe"}) {
        EXPECT_NE(std::find(sys.log.begin(), sys.log.end(), call), sys.log.end()) << call;
    }
}

TEST(Installer, KillBatchDeletesTheInstallerThenItself) {
    // The name is lowered. The batch deletes the file and counts a try, giving up at 60 tries.
    // While the file remains it pauses with a ping and loops. At the end it deletes itself.
    EXPECT_EQ(killBatchText("Kestrup.exe"),
              "set KillSUTries=0\r\n"
              ":Trying\r\n"
              "del kestrup.exe\r\n"
              "set /a KillSUTries+=1\r\n"
              "IF %KillSUTries% GEQ 60 GOTO Done\r\n"
              "IF EXIST kestrup.exe ping -n 2 127.0.0.1 >nul\r\n"
              "IF  EXIST kestrup.exe GOTO Trying\r\n"
              ":Done\r\n"
              "del KillSU.bat\r\n");
    // A renamed installer still gets deleted, whatever its name holds.
    const std::string renamed = killBatchText("Kestrup (1).EXE");
    // A name with a space and brackets is quoted, and its upper-case letters, the extension's
    // included, are lowered.
    EXPECT_NE(renamed.find("del \"kestrup (1).exe\"\r\n"), std::string::npos);
    EXPECT_NE(renamed.find("IF  EXIST \"kestrup (1).exe\" GOTO Trying\r\n"), std::string::npos);
    // Letters beyond ASCII (UTF-8) are left as they are and quoted.
    EXPECT_NE(killBatchText("K\xce\x94.exe").find("del \"k\xce\x94.exe\"\r\n"), std::string::npos);
}

TEST(Installer, PathsCompareAsWindowsDoes) {
    // Letter case and slash direction are ignored; a different extension still makes a different
    // path.
    EXPECT_TRUE(samePath("C:\\TRELMO\\TRELMO.exe", "c:/trelmo/trelmo.EXE"));
    EXPECT_FALSE(samePath("C:\\TRELMO\\TRELMO.exe", "C:\\TRELMO\\TRELMO.txt"));
    // Only the ASCII letters differ in case here; the UTF-8 bytes are the same on both sides.
    EXPECT_TRUE(samePath("C:\\\xce\x94set\\Kestrup.exe", "c:\\\xce\x94SET\\kestrup.exe"));
}

}  // namespace
}  // namespace kestrup
