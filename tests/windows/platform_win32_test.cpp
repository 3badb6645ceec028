// The Windows side of the desktop program's platform layer, run under
// Windows or Wine. The program doubles as the program it starts: with
// "--record FILE ARGS..." it writes what it was given into FILE and ends.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ownPath() {
    char buffer[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return buffer;
}

std::string tempDir() {
    char buffer[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, buffer);
    return buffer;
}

// Records the arguments after FILE and the window state asked for, one per
// line, written beside FILE and renamed so that the reader sees it whole.
int record(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string file = argv[2];
    // Told to, it waits (ten seconds at most) for FILE.go before it writes.
    if (std::getenv("SCORVALE_RECORD_WAIT") != nullptr) {
        const std::string go = file + ".go";
        for (int i = 0; i < 200 && GetFileAttributesA(go.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
        if (GetFileAttributesA(go.c_str()) == INVALID_FILE_ATTRIBUTES) {
            std::ofstream(file, std::ios::binary) << "waited\n";
            return 4;
        }
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    GetStartupInfoA(&si);
    std::ostringstream out;
    out << "show=" << ((si.dwFlags & STARTF_USESHOWWINDOW) != 0 ? static_cast<int>(si.wShowWindow) : -1) << "\n";
    for (int i = 3; i < argc; ++i) out << "arg=" << argv[i] << "\n";
    const std::string temp = file + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary);
        f << out.str();
    }
    return MoveFileExA(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}

std::string waitForFile(const std::string& path, int seconds = 20) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && Clock::now() < until) {
        Sleep(50);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string recorded(const std::vector<std::string>& args, int show = SW_SHOWNORMAL) {
    std::string text = "show=" + std::to_string(show) + "\n";
    for (const std::string& a : args) text += "arg=" + a + "\n";
    return text;
}

}  // namespace

namespace scorvale::platform {
namespace {

TEST(WindowsPlatform, WindowsDirectoryEndsInOneBackslash) {
    char buffer[MAX_PATH] = {};
    const UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
    ASSERT_GT(n, 0U);
    const std::string dir = windowsDirectory();
    EXPECT_EQ(dir, std::string(buffer) + "\\");
    EXPECT_EQ(dir.find("\\\\"), std::string::npos);
    EXPECT_NE(GetFileAttributesA(dir.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(uninstallerCommand(dir).first, dir + "Scorvale.exe");
}

// The command line must come back as the same arguments from Windows' own parser.
TEST(WindowsPlatform, CommandLineParsesBackToTheArguments) {
    const std::vector<std::string> args = {"uninstall",        "",           "two words",       "tab\tin",
                                           R"(say "hi")",      R"(C:\dir\)", R"(C:\My Files\)", R"(a\"b)",
                                           R"(\\server\share)"};
    const std::string line = windowsCommandLine("C:\\Program Files\\Scorvale\\x.exe", args);
    int argc = 0;
    const std::wstring wide(line.begin(), line.end());
    LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &argc);
    ASSERT_NE(argv, nullptr);
    ASSERT_EQ(argc, static_cast<int>(args.size()) + 1);
    const std::wstring program(argv[0]);
    EXPECT_EQ(std::string(program.begin(), program.end()), "C:\\Program Files\\Scorvale\\x.exe");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring w(argv[i + 1]);
        EXPECT_EQ(std::string(w.begin(), w.end()), args[i]) << i;
    }
    LocalFree(argv);
}

class StartPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tempDir() + "scorvale platform " + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir_.c_str(), nullptr);
        // A copy of this program under a path with blanks stands in for the
        // uninstaller and the browser. Each test has its own: the copy an
        // earlier test started may still be running, and a running program
        // cannot be overwritten.
        static int copies = 0;
        program_ = dir_ + "recording program " + std::to_string(++copies) + ".exe";
        ASSERT_TRUE(CopyFileA(ownPath().c_str(), program_.c_str(), FALSE));
    }
    std::string dir_;
    std::string program_;
};

TEST_F(StartPrograms, StartDetachedDoesNotWaitAndPassesArgumentsExactly) {
    const std::string out = dir_ + "args.txt";
    const std::vector<std::string> args = {"uninstall", "two words", R"(say "hi")", R"(C:\My Files\)", ""};
    std::vector<std::string> all = {"--record", out};
    all.insert(all.end(), args.begin(), args.end());
    // The started copy writes only after this test says go, which it can do
    // only once startDetached has returned.
    SetEnvironmentVariableA("SCORVALE_RECORD_WAIT", "1");
    std::string error;
    const bool started = startDetached(program_, all, &error);
    SetEnvironmentVariableA("SCORVALE_RECORD_WAIT", nullptr);
    ASSERT_TRUE(started) << error;
    std::ofstream(out + ".go", std::ios::binary) << "go";
    EXPECT_EQ(waitForFile(out), recorded(args));
}

TEST_F(StartPrograms, AMissingProgramGivesTheSystemsReason) {
    std::string error;
    EXPECT_FALSE(startDetached(dir_ + "Scorvale.exe", {"uninstall"}, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(StartPrograms, OpenUrlStartsTheBrowserOfTheAddress) {
    // This copy becomes the https browser, as far as the shell knows. It
    // changes the machine's settings: run it only in a throw-away Wine prefix.
    const std::string out = dir_ + "url.txt";
    const std::string command = "\"" + program_ + "\" --record \"" + out + "\" \"%1\"";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "https\\shell\\open\\command", &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                             static_cast<DWORD>(command.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);

    std::string error;
    const std::string url = "https://www.scorvale.example/a?b=1&c=2";
    ASSERT_TRUE(openUrl(url, &error)) << error;
    const std::string got = waitForFile(out);
    EXPECT_NE(got.find("arg=" + url + "\n"), std::string::npos) << got;
}

TEST_F(StartPrograms, OpenUrlRunsNothingButWebAddresses) {
    std::string error;
    for (const std::string& target : {program_, std::string("file:///") + program_,
                                      std::string("C:\\windows\\notepad.exe"), std::string("https://a b")}) {
        EXPECT_FALSE(openUrl(target, &error)) << target;
        EXPECT_EQ(error, "not a web address");
    }
}

}  // namespace
}  // namespace scorvale::platform

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--record") == 0) return record(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
