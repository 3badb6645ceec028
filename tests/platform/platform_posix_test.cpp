// Starting programs and the browser on POSIX systems.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/platform/platform.h"

namespace scorvale::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class PlatformPosix : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("scorvale-platform-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Waits up to ten seconds for a file that a started program writes.
    static std::string waitForFile(const fs::path& path) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!fs::exists(path) && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Children of this process that have ended but were not collected.
    static int zombieChildren() {
        int count = 0;
        DIR* proc = opendir("/proc");
        if (proc == nullptr) return 0;
        while (dirent* e = readdir(proc)) {
            std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            const auto close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            char state = 0;
            int ppid = 0;
            rest >> state >> ppid;
            if (ppid == ::getpid() && state == 'Z') ++count;
        }
        closedir(proc);
        return count;
    }

    fs::path dir_;
};

TEST_F(PlatformPosix, StartDetachedPassesArgumentsExactlyAndDoesNotWait) {
    const fs::path out = dir_ / "args";
    // The program waits (ten seconds at most) until this test says go, which
    // it can only do once startDetached has returned; then it writes its
    // arguments into a temporary renamed into place, so it is seen whole.
    const std::string script =
        "i=0; while [ ! -e \"$0.go\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done;"
        "if [ -e \"$0.go\" ]; then printf '<%s>' \"$@\"; else printf waited; fi > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"";
    std::string error;
    ASSERT_TRUE(
        startDetached("/bin/sh", {"-c", script, out.string(), "two words", "quote\"d", "", "back\\slash"}, &error))
        << error;
    std::ofstream(out.string() + ".go").put('x');
    EXPECT_EQ(waitForFile(out), "<two words><quote\"d><><back\\slash>");
}

TEST_F(PlatformPosix, EndedProgramsLeaveNoZombies) {
    std::string error;
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(startDetached("true", {}, &error)) << error;
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (zombieChildren() > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(zombieChildren(), 0);
}

TEST_F(PlatformPosix, AMissingProgramGivesTheSystemsReason) {
    std::string error;
    EXPECT_FALSE(startDetached((dir_ / "no such program").string(), {}, &error));
    EXPECT_EQ(error, "No such file or directory");
    error.clear();
    EXPECT_FALSE(startDetached("scorvale-no-such-program", {"x"}, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PlatformPosix, OpenUrlHandsOnlyWebAddressesToXdgOpen) {
    // A stand-in xdg-open first in PATH records what it is given.
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    const fs::path out = dir_ / "opened";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << out.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);

    std::string error;
    for (const char* refused : {"/usr/bin/xterm", "file:///etc/passwd", "--help", "https://a b"}) {
        EXPECT_FALSE(openUrl(refused, &error)) << refused;
        EXPECT_EQ(error, "not a web address");
    }
    EXPECT_TRUE(openUrl("https://www.scorvale.example/a?b=1&c=2", &error)) << error;
    EXPECT_EQ(waitForFile(out), "https://www.scorvale.example/a?b=1&c=2\n");
    ::setenv("PATH", saved.c_str(), 1);
}

TEST(PlatformPosixPlain, NoWindowsDirectory) { EXPECT_EQ(windowsDirectory(), ""); }

}  // namespace
}  // namespace scorvale::platform
