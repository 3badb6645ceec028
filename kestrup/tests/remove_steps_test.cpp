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
    std::vector<bool> answers{true, false};  // one per question, in order
    std::map<std::string, std::string> files;  // lower-case path -> path
    bool installDirExists = true;
    bool keyExists = true;
    std::string self = "C:\\WINDOWS\\Scorvale.exe";
    std::set<std::string> failDelete;  // lower-case paths
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::vector<std::string> actions;

    void addFile(const std::string& path) { files[lowerCase(path)] = path; }
    bool has(const std::string& path) const { return files.count(lowerCase(path)) != 0; }

    bool askYesNo(const std::string& text, const std::string& title, Icon icon, bool defaultNo) override {
        questions.push_back(title + "|" + text + (icon == Icon::question ? "|question" : "|exclamation") +
                            (defaultNo ? "|No" : "|Yes"));
        const std::size_t i = questions.size() - 1;
        return i < answers.size() && answers[i];
    }
    void showMessage(const std::string& text, const std::string& title, Icon) override {
        messages.push_back(title + "|" + text);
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
    bool directoryExists(const std::string& path) override {
        return installDirExists && samePath(path, "C:\\TRELMO\\");
    }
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
    Failure deleteFile(const std::string& path) override {
        actions.push_back("delete " + path);
        if (failDelete.count(lowerCase(path)) != 0) return std::string("Access is denied.");
        files.erase(lowerCase(path));
        return std::nullopt;
    }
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
    Failure deleteAfterExit(const std::string& path) override {
        actions.push_back("later " + path);
        return std::nullopt;
    }
};

const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Scorvale";
const std::string firstQuestion =
    "Uninstalling Scorvale|This will remove Scorvale from your computer.\r\nDo you wish to continue?|question|Yes";

FakeRemover installed() {
    FakeRemover sys;
    for (const char* f : {"C:\\TRELMO\\TRELMO.exe", "C:\\TRELMO\\TRELMO.txt", "C:\\TRELMO\\Pointer.html",
                          "C:\\WINDOWS\\Scorvale.exe", "C:\\Users\\pat\\Desktop\\Scorvale.lnk"}) {
        sys.addFile(f);
    }
    return sys;
}

void addUserFiles(FakeRemover& sys) {
    for (const char* f : {"C:\\TRELMO\\GOLF.NAM", "C:\\TRELMO\\GOLF.SCR", "C:\\TRELMO\\golf.hld",
                          "C:\\TRELMO\\GOLF.LSD", "C:\\TRELMO\\Report.txt", "C:\\TRELMO\\TRELM.INI"}) {
        sys.addFile(f);
    }
}

TEST(Uninstaller, NoLeavesEverything) {
    FakeRemover sys = installed();
    addUserFiles(sys);
    sys.answers = {false};
    const auto before = sys.files;
    EXPECT_EQ(runRemover(sys), RemoveOutcome::declined);
    EXPECT_EQ(sys.questions, std::vector<std::string>{firstQuestion});
    EXPECT_TRUE(sys.actions.empty());
    EXPECT_TRUE(sys.messages.empty());
    EXPECT_EQ(sys.files, before);
}

TEST(Uninstaller, RemovesWhatTheInstallerMadeAndItselfAfterwards) {
    FakeRemover sys = installed();
    EXPECT_EQ(runRemover(sys), RemoveOutcome::removed);
    EXPECT_EQ(sys.questions.size(), 1U);  // no user files: no second question
    EXPECT_EQ(sys.actions, (std::vector<std::string>{
                               "delete C:\\TRELMO\\TRELMO.exe", "delete C:\\TRELMO\\TRELMO.txt",
                               "delete C:\\TRELMO\\Pointer.html", "delete C:\\Users\\pat\\Desktop\\Scorvale.lnk",
                               "regdelete " + key, "rmdir C:\\TRELMO\\", "later C:\\WINDOWS\\Scorvale.exe"}));
    EXPECT_EQ(sys.messages, std::vector<std::string>{"Uninstalling Scorvale|" + std::string(removedText)});
}

TEST(Uninstaller, UserFilesStayUnlessTheUserSaysOtherwise) {
    for (bool deleteThem : {false, true}) {
        SCOPED_TRACE(deleteThem);
        FakeRemover sys = installed();
        addUserFiles(sys);
        sys.answers = {true, deleteThem};
        EXPECT_EQ(runRemover(sys), RemoveOutcome::removed);
        ASSERT_EQ(sys.questions.size(), 2U);
        EXPECT_EQ(sys.questions[1], "Uninstalling Scorvale|" + keepFilesQuestion("C:\\TRELMO\\", 6) +
                                        "|exclamation|No");
        EXPECT_EQ(sys.has("C:\\TRELMO\\GOLF.NAM"), !deleteThem);
        EXPECT_EQ(sys.has("C:\\TRELMO\\golf.hld"), !deleteThem);
        EXPECT_EQ(sys.has("C:\\TRELMO\\Report.txt"), !deleteThem);
        EXPECT_EQ(sys.has("C:\\TRELMO\\TRELM.INI"), !deleteThem);
        EXPECT_FALSE(sys.has("C:\\TRELMO\\TRELMO.exe"));
        EXPECT_EQ(sys.installDirExists, !deleteThem);
        // The user's files are never touched before the second answer.
        const auto firstUserDelete = std::find_if(sys.actions.begin(), sys.actions.end(), [](const std::string& a) {
            return a.find("GOLF") != std::string::npos;
        });
        EXPECT_EQ(firstUserDelete != sys.actions.end(), deleteThem);
    }
    EXPECT_EQ(keepFilesQuestion("C:\\TRELMO\\", 1),
              "C:\\TRELMO\\ still holds files of yours, such as league files and reports (1 file).\r\n"
              "They have been kept. Do you want to delete them as well?");
}

TEST(Uninstaller, StartedFromElsewhereDeletesTheInstalledCopyAtOnce) {
    FakeRemover sys = installed();
    sys.self = "D:\\Setup\\Remove.exe";
    EXPECT_EQ(runRemover(sys), RemoveOutcome::removed);
    EXPECT_FALSE(sys.has("C:\\WINDOWS\\Scorvale.exe"));
    for (const std::string& a : sys.actions) EXPECT_EQ(a.rfind("later", 0), std::string::npos) << a;
}

TEST(Uninstaller, NothingLeftToRemoveIsNoFailure) {
    FakeRemover sys;
    sys.installDirExists = false;
    sys.keyExists = false;
    EXPECT_EQ(runRemover(sys), RemoveOutcome::removed);
    EXPECT_EQ(sys.actions, std::vector<std::string>{"later C:\\WINDOWS\\Scorvale.exe"});
}

TEST(Uninstaller, FilesThatCannotBeDeletedAreNamed) {
    FakeRemover sys = installed();
    sys.failDelete.insert(lowerCase("C:\\TRELMO\\TRELMO.exe"));
    EXPECT_EQ(runRemover(sys), RemoveOutcome::incomplete);
    // The program file left behind is not taken for one of the user's.
    EXPECT_EQ(sys.questions.size(), 1U);
    // The rest is still removed; the directory stays for the file left in it.
    EXPECT_FALSE(sys.keyExists);
    EXPECT_FALSE(sys.has("C:\\Users\\pat\\Desktop\\Scorvale.lnk"));
    EXPECT_TRUE(sys.installDirExists);
    ASSERT_EQ(sys.messages.size(), 1U);
    EXPECT_EQ(sys.messages[0], "Uninstalling Scorvale|" + std::string(removedText) +
                                   "\r\nThese could not be removed:\r\nC:\\TRELMO\\TRELMO.exe: Access is denied.");
}

TEST(Uninstaller, DeleteAfterExitBatch) {
    EXPECT_EQ(deleteAfterExitBatchText("C:\\WIN%DIR%\\Scorvale.exe", "ScorvaleRemove.bat"),
              "set ScorvaleTries=0\r\n"
              ":Trying\r\n"
              "del \"C:\\WIN%%DIR%%\\Scorvale.exe\"\r\n"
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
