#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "installer/install_steps.h"

namespace kestrup {
namespace {

// Records every call in order; fails the calls named in failOn.
class FakeInstaller : public InstallerSystem {
public:
    bool answerYes = true;
    bool installDirExists = false;
    std::string setDir = "D:\\Setup\\";
    std::set<std::string> failOn;  // "op target"
    std::vector<std::string> log;
    std::string batchText;

    bool askYesNo(const std::string& text, const std::string& title, Icon icon) override {
        log.push_back("ask " + title + "|" + text + "|" + iconName(icon));
        return answerYes;
    }
    void showMessage(const std::string& text, const std::string& title, Icon icon) override {
        log.push_back("message " + title + "|" + text + "|" + iconName(icon));
    }
    std::string ownDirectory() override { return setDir; }
    std::string ownFileName() override { return "Kestrup.exe"; }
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
    Failure copyFile(const std::string& from, const std::string& to) override {
        return result("copy", from + " -> " + to);
    }
    Failure writeRegistryString(const std::string& key, const std::string& name, const std::string& text) override {
        return result("registry", key + " " + name + "=" + text);
    }
    Failure createDesktopShortcut(const std::string& description, const std::string& workingDir,
                                  const std::string& programFile) override {
        return result("shortcut", description + " " + workingDir + " " + programFile);
    }
    Failure deleteFile(const std::string& path) override { return result("delete", path); }
    Failure writeFile(const std::string& path, const std::string& bytes) override {
        batchText = bytes;
        return result("write", path);
    }
    Failure startBatchFile(const std::string& systemDir, const std::string& directory,
                           const std::string& fileName) override {
        return result("start", systemDir + " " + directory + " " + fileName);
    }

private:
    static std::string iconName(Icon icon) {
        switch (icon) {
            case Icon::none: return "none";
            case Icon::question: return "question";
            case Icon::exclamation: return "exclamation";
            case Icon::stop: return "stop";
            case Icon::information: return "information";
        }
        return "?";
    }
    Failure result(const std::string& op, const std::string& target) {
        const std::string call = target.empty() ? op : op + " " + target;
        log.push_back(call);
        if (failOn.count(call) != 0) return std::string("Access is denied.");
        return std::nullopt;
    }
};

const std::string question =
    "ask Installing Scorvale|This program will install Scorvale on your computer.\r\nDo you wish to "
    "continue?|question";
const std::string finished =
    "message Finished.|Scorvale is now installed. An Icon labelled Scorvale should now appear on your desktop.|none";
const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Scorvale";

std::vector<std::string> fullRun() {
    return {question,
            "windowsDirectory",
            "systemDirectory",
            "directoryExists C:\\TRELMO\\",
            "createDirectory C:\\TRELMO\\",
            "copy D:\\Setup\\TRELMO.txt -> C:\\TRELMO\\TRELMO.txt",
            "copy D:\\Setup\\TRELMO.exe -> C:\\TRELMO\\TRELMO.exe",
            "copy D:\\Setup\\Pointer.html -> C:\\TRELMO\\Pointer.html",
            "copy D:\\Setup\\Remove.exe -> C:\\WINDOWS\\Scorvale.exe",
            "registry " + key + " DisplayName=Scorvale",
            "registry " + key + " UninstallString=C:\\WINDOWS\\Scorvale.exe",
            "shortcut Scorvale C:\\Trelmo Trelmo.exe",
            "delete D:\\Setup\\link.lnk",
            "delete D:\\Setup\\TRELMO.txt",
            "delete D:\\Setup\\TRELMO.exe",
            "delete D:\\Setup\\Pointer.html",
            "delete D:\\Setup\\Remove.exe",
            finished,
            "write D:\\Setup\\KillSU.bat",
            "start C:\\WINDOWS\\system32\\ D:\\Setup\\ KillSU.bat"};
}

TEST(Installer, NoEndsAtOnceWithNothingDone) {
    FakeInstaller sys;
    sys.answerYes = false;
    EXPECT_EQ(runInstaller(sys), InstallOutcome::declined);
    EXPECT_EQ(sys.log, std::vector<std::string>{question});
}

TEST(Installer, YesRunsEveryStepInOrder) {
    FakeInstaller sys;
    EXPECT_EQ(runInstaller(sys), InstallOutcome::installed);
    EXPECT_EQ(sys.log, fullRun());
    EXPECT_EQ(sys.batchText, killBatchText("Kestrup.exe"));
}

TEST(Installer, ExistingInstallDirectoryIsNotCreatedAgain) {
    FakeInstaller sys;
    sys.installDirExists = true;
    EXPECT_EQ(runInstaller(sys), InstallOutcome::installed);
    std::vector<std::string> expected = fullRun();
    expected.erase(expected.begin() + 4);
    EXPECT_EQ(sys.log, expected);
}

// Steps 4 to 6: a failure stops the installer with the system's reason, and
// what was done before stays.
TEST(Installer, FailuresUpToTheRegistryStopWithTheReason) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"createDirectory C:\\TRELMO\\", "Creating the directory C:\\TRELMO\\"},
        {"copy D:\\Setup\\TRELMO.txt -> C:\\TRELMO\\TRELMO.txt",
         "Copying D:\\Setup\\TRELMO.txt to C:\\TRELMO\\TRELMO.txt"},
        {"copy D:\\Setup\\TRELMO.exe -> C:\\TRELMO\\TRELMO.exe",
         "Copying D:\\Setup\\TRELMO.exe to C:\\TRELMO\\TRELMO.exe"},
        {"copy D:\\Setup\\Pointer.html -> C:\\TRELMO\\Pointer.html",
         "Copying D:\\Setup\\Pointer.html to C:\\TRELMO\\Pointer.html"},
        {"copy D:\\Setup\\Remove.exe -> C:\\WINDOWS\\Scorvale.exe",
         "Copying D:\\Setup\\Remove.exe to C:\\WINDOWS\\Scorvale.exe"},
        {"registry " + key + " DisplayName=Scorvale", "Writing HKEY_LOCAL_MACHINE\\" + key},
        {"registry " + key + " UninstallString=C:\\WINDOWS\\Scorvale.exe", "Writing HKEY_LOCAL_MACHINE\\" + key},
        {"windowsDirectory", "The Windows directory is not known"},
    };
    for (const auto& [failing, what] : cases) {
        SCOPED_TRACE(failing);
        FakeInstaller sys;
        sys.failOn.insert(failing);
        EXPECT_EQ(runInstaller(sys), InstallOutcome::stopped);
        std::vector<std::string> expected = fullRun();
        auto at = std::find(expected.begin(), expected.end(), failing);
        ASSERT_NE(at, expected.end());
        expected.erase(at + 1, expected.end());
        expected.push_back("message Error!|Scorvale could not be installed.\r\n" + what +
                           ":\r\nAccess is denied.|stop");
        EXPECT_EQ(sys.log, expected);
    }
}

// Steps 8 to 12 never stop the installer: each failing step is passed over.
TEST(Installer, LaterFailuresArePassedOver) {
    for (const std::string& failing :
         {std::string("shortcut Scorvale C:\\Trelmo Trelmo.exe"), std::string("delete D:\\Setup\\link.lnk"),
          std::string("delete D:\\Setup\\TRELMO.exe"), std::string("delete D:\\Setup\\Remove.exe"),
          std::string("start C:\\WINDOWS\\system32\\ D:\\Setup\\ KillSU.bat")}) {
        SCOPED_TRACE(failing);
        FakeInstaller sys;
        sys.failOn.insert(failing);
        EXPECT_EQ(runInstaller(sys), InstallOutcome::installed);
        EXPECT_EQ(sys.log, fullRun());
    }
}

TEST(Installer, BatchFileThatCannotBeWrittenIsNotStarted) {
    FakeInstaller sys;
    sys.failOn.insert("write D:\\Setup\\KillSU.bat");
    EXPECT_EQ(runInstaller(sys), InstallOutcome::installed);
    std::vector<std::string> expected = fullRun();
    expected.pop_back();
    EXPECT_EQ(sys.log, expected);
}

// Started from C:\TRELMO\ itself, the set is the installation: nothing is
// copied onto itself and the installed files are not deleted.
TEST(Installer, SetInTheInstallDirectoryKeepsTheInstalledFiles) {
    FakeInstaller sys;
    sys.setDir = "c:\\trelmo\\";
    sys.installDirExists = true;
    EXPECT_EQ(runInstaller(sys), InstallOutcome::installed);
    for (const std::string& line : sys.log) {
        EXPECT_EQ(line.find("copy c:\\trelmo\\TRELMO"), std::string::npos) << line;
        EXPECT_EQ(line.find("copy c:\\trelmo\\Pointer"), std::string::npos) << line;
        EXPECT_NE(line, "delete c:\\trelmo\\TRELMO.exe");
        EXPECT_NE(line, "delete c:\\trelmo\\TRELMO.txt");
        EXPECT_NE(line, "delete c:\\trelmo\\Pointer.html");
    }
    EXPECT_NE(std::find(sys.log.begin(), sys.log.end(), "copy c:\\trelmo\\Remove.exe -> C:\\WINDOWS\\Scorvale.exe"),
              sys.log.end());
    EXPECT_NE(std::find(sys.log.begin(), sys.log.end(), "delete c:\\trelmo\\Remove.exe"), sys.log.end());
}

TEST(Installer, KillBatchDeletesTheInstallerThenItself) {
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
    EXPECT_NE(renamed.find("del \"kestrup (1).exe\"\r\n"), std::string::npos);
    EXPECT_NE(renamed.find("IF  EXIST \"kestrup (1).exe\" GOTO Trying\r\n"), std::string::npos);
}

TEST(Installer, PathsCompareAsWindowsDoes) {
    EXPECT_TRUE(samePath("C:\\TRELMO\\TRELMO.exe", "c:/trelmo/trelmo.EXE"));
    EXPECT_FALSE(samePath("C:\\TRELMO\\TRELMO.exe", "C:\\TRELMO\\TRELMO.txt"));
}

}  // namespace
}  // namespace kestrup
