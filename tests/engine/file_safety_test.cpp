// Nothing a user keeps is lost: damaged loads keep their originals, sets of
// files move together, temporaries never follow links, leftovers are
// cleared, and two programs never write one league at once. Real files in
// a scratch directory; failures through the FakeDisk seam; the cases that
// need a second program run as child processes.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fake_disk.h"
#include "handicap/engine.h"
#include "league/atomic_file.h"
#include "league/league_files.h"
#include "league/league_lock.h"
#include "league_fixture.h"
#include "maintenance/backup.h"
#include "reports/report_file.h"
#include "startup/startup.h"

namespace fs = std::filesystem;
using namespace scorvale;

namespace {

class FileSafety : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ =
            fs::temp_directory_path() / ("scorvale-safety-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(root_ / "data");
        data_ = (root_ / "data").string() + "/";
        for (const char* ext : {".NAM", ".SCR", ".HLD"}) {
            fs::copy_file(fs::path(SCORVALE_SAMPLES) / (std::string("GOLF") + ext), data_ + "GOLF" + ext);
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::map<std::string, std::string> leagueSet(const std::string& dir) const {
        std::map<std::string, std::string> set;
        for (const char* ext : {".NAM", ".SCR", ".HLD"}) set[ext] = read(dir + "GOLF" + ext);
        return set;
    }
    std::vector<std::string> entries(const std::string& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    LeagueData blank() const {
        LeagueData l;
        l.leagueName = "GOLF";
        l.dataDir = data_;
        l.today = "12-12-2026";
        return l;
    }

    fs::path root_;
    std::string data_;
};

// ---------------------------------------------------------------- damaged loads

TEST_F(FileSafety, ASaveAfterADamagedLoadKeepsTheOriginalBytesAside) {
    const std::string sound = read(data_ + "GOLF.SCR");
    struct Case {
        const char* label;
        const char* ext;
        std::function<std::string(const std::string&)> damage;  // from the sound bytes
    };
    const std::vector<Case> cases = {
        {"a score too large for a number", ".SCR",
         [](const std::string& s) { return s.substr(0, 14) + "99999999999" + s.substr(s.find("\r\n", 14)); }},
        {"a scores file cut off in a game", ".SCR", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        // Its player count read, so the scores file is read whole.
        {"a names file cut off in its names", ".NAM",
         [](const std::string& s) {
             std::size_t end = 0;
             for (int line = 0; line < 8 + 5; ++line) end = s.find("\r\n", end) + 2;
             return s.substr(0, end);
         }},
        {"a today file of today that ends early", ".HLD",
         [](const std::string&) { return std::string("12-12-2026\r\n70\r\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        const std::string path = data_ + "GOLF" + c.ext;
        const std::string damaged = c.damage(read(path));
        write(path, damaged);

        LeagueData l = blank();
        LeagueFileState files;
        const std::vector<Message> messages = loadLeagueFileCollect(l, files);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(files.damagedFiles, std::vector<std::string>{c.ext});

        ASSERT_TRUE(saveLeagueFile(l, files));
        const std::string kept = data_ + "GOLF" + c.ext + ".damaged-2026-12-12";
        EXPECT_EQ(read(kept), damaged);
        EXPECT_EQ(files.keptOriginals, std::vector<std::string>{kept});
        const std::vector<Message> told = keptOriginalMessages(l, files);
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].text.find(kept), std::string::npos);
        EXPECT_NE(told[0].text.find("GOLF" + std::string(c.ext)), std::string::npos);
        EXPECT_TRUE(files.keptOriginals.empty());

        // The saved league is sound now; the next save keeps nothing more.
        LeagueData again = blank();
        EXPECT_TRUE(loadLeagueFileCollect(again).empty());
        ASSERT_TRUE(saveLeagueFile(l, files));
        EXPECT_TRUE(files.keptOriginals.empty());

        // A second damaged load the same day keeps its copy under a new name.
        write(path, damaged + "more");
        LeagueData third = blank();
        LeagueFileState thirdFiles;
        loadLeagueFileCollect(third, thirdFiles);
        ASSERT_TRUE(saveLeagueFile(third, thirdFiles));
        EXPECT_EQ(read(kept), damaged);
        EXPECT_EQ(read(kept + "-2"), damaged + "more");
    }
    (void)sound;
}

TEST_F(FileSafety, ASoundLeagueKeepsNothingAndSavesByteForByte) {
    const auto before = leagueSet(data_);
    LeagueData l = blank();
    l.today = "04-20-2026";  // the sample's today file date
    LeagueFileState files;
    EXPECT_TRUE(loadLeagueFileCollect(l, files).empty());
    EXPECT_TRUE(files.damagedFiles.empty());
    ASSERT_TRUE(saveLeagueFile(l, files));
    EXPECT_EQ(leagueSet(data_)[".NAM"], before.at(".NAM"));
    EXPECT_EQ(leagueSet(data_)[".SCR"], before.at(".SCR"));
    EXPECT_EQ(entries(data_), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
}

TEST_F(FileSafety, AnOriginalThatCannotBeKeptStopsTheSave) {
    write(data_ + "GOLF.SCR", "71\r\n9\r\n");
    const auto before = leagueSet(data_);
    LeagueData l = blank();
    LeagueFileState files;
    loadLeagueFileCollect(l, files);
    test::FakeDisk disk;
    disk.failOn = ".damaged-";
    disk.failCreate = true;
    const Result<> e = saveLeagueFile(l, files, SavedGames::changed, LowScoreHistory::asItIs, disk);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.failure().fileName, "GOLF.SCR");
    EXPECT_EQ(e.failure().reason, systemErrorText(EACCES));
    EXPECT_EQ(leagueSet(data_), before);
    // Still owed: the next save tries again.
    EXPECT_EQ(files.damagedFiles, std::vector<std::string>{".SCR"});
}

// ---------------------------------------------------------------- temporaries

TEST_F(FileSafety, PlantedLinksAtTemporaryNamesAreNeverWrittenThrough) {
    const std::string victim = (root_ / "victim").string();
    struct Case {
        const char* label;
        std::string link;  // planted where a temporary would go
        std::function<bool()> write;
    };
    const std::vector<Case> cases = {
        {"league save", data_ + "GOLF.NAM.new",
         [&] {
             LeagueData l = blank();
             loadLeagueFileCollect(l);
             return saveLeagueFile(l).ok();
         }},
        {"history", data_ + "GOLF.TEM",
         [&] {
             LeagueData l = blank();
             loadLeagueFileCollect(l);
             l.todayLowGross = 70;
             return updateLowScoreHistory(l).ok();
         }},
        {"Report.txt", data_ + "Report.tmp",
         [&] {
             ReportFileSink sink(data_);
             return sink.open() && sink.write("report\r\n") && sink.commit();
         }},
        {"TRELM.INI", data_ + "TRELM.INI.new", [&] { return writeSettingsFile(data_ + "TRELM.INI", data_).ok(); }},
        {"UseAll.dat", data_ + "UseAll.dat.new", [&] { return setUseAllGamesFlag(data_, true).ok(); }},
        {"backup copy", (root_ / "disk" / "GOLF.NAM.copying").string(),
         [&] {
             const CopyResult r =
                 copyLeagueFiles(BackupMode::backUp, (root_ / "disk").string() + "/", data_, [](const std::string&) {});
             return r.failures.empty() && r.copied.size() == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::create_directories(root_ / "disk");
        write(victim, "precious");
        fs::create_symlink(victim, c.link);
        EXPECT_TRUE(c.write());
        EXPECT_EQ(read(victim), "precious");
        fs::remove(c.link);
    }
}

TEST_F(FileSafety, ALeagueFileThatIsALinkIsSavedThroughItAndKeepsItsPermissions) {
    fs::create_directories(root_ / "elsewhere");
    const std::string real = (root_ / "elsewhere" / "scores.txt").string();
    fs::rename(data_ + "GOLF.SCR", real);
    fs::create_symlink("../elsewhere/scores.txt", data_ + "GOLF.SCR");
    ::chmod((data_ + "GOLF.NAM").c_str(), 0640);
    ::chmod(real.c_str(), 0600);

    LeagueData l = blank();
    ASSERT_TRUE(loadLeagueFileCollect(l).empty());
    l.player(1).games.pop_back();
    ASSERT_TRUE(saveLeagueFile(l));

    EXPECT_TRUE(fs::is_symlink(data_ + "GOLF.SCR"));
    LeagueData back = blank();
    loadLeagueFileCollect(back);
    EXPECT_EQ(back.player(1).games.size(), l.player(1).games.size());
    struct stat st {};
    ASSERT_EQ(::stat((data_ + "GOLF.NAM").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600U);
    EXPECT_EQ(entries((root_ / "elsewhere").string()), std::vector<std::string>{"scores.txt"});
}

TEST_F(FileSafety, ATakenTemporaryNameGetsAUniqueOne) {
    write(data_ + "GOLF.NAM.new", "someone else's");
    AtomicFile f(data_ + "GOLF.NAM");
    ASSERT_EQ(f.open(), 0);
    EXPECT_NE(f.tempPath(), data_ + "GOLF.NAM.new");
    ASSERT_EQ(f.write("new"), 0);
    ASSERT_EQ(f.commit(), 0);
    EXPECT_EQ(read(data_ + "GOLF.NAM"), "new");
    EXPECT_EQ(read(data_ + "GOLF.NAM.new"), "someone else's");
}

// ---------------------------------------------------------------- leftovers and messages

TEST_F(FileSafety, TheNextLoadClearsLeftoversOfKilledWrites) {
    const auto before = leagueSet(data_);
    for (const char* leftover :
         {"GOLF.TEM", "GOLF.TEM-77-1", "GOLF.NAM.new", "GOLF.SCR.new-12-3", "GOLF.HLD.copying", "GOLF.commit.new"}) {
        write(data_ + leftover, "half");
    }
    write(data_ + "GOLF.TEMPLATE", "a file of the user's");
    // Only the program that opens the league clears them.
    LeagueLock holder;
    ASSERT_TRUE(holder.acquire(data_, "GOLF"));
    LeagueData l = blank();
    loadLeagueFileCollect(l);
    holder.release();
    EXPECT_EQ(entries(data_), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR", "GOLF.TEMPLATE"}));
    EXPECT_EQ(leagueSet(data_), before);
}

// ---------------------------------------------------------------- backup and retrieval

// Retrieval killed after each of its file operations in turn leaves the
// data directory's league wholly the old one or wholly the backup.
TEST_F(FileSafety, AKilledRetrievalLeavesTheLeagueWhollyOldOrWhollyNew) {
    const std::string disk = (root_ / "disk").string() + "/";
    fs::create_directories(disk);
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) fs::copy_file(data_ + "GOLF" + ext, disk + "GOLF" + ext);
    // The backup holds another league under the same name.
    write(disk + "GOLF.NAM", read(disk + "GOLF.NAM") + "\r\n");
    write(disk + "GOLF.SCR", read(disk + "GOLF.SCR") + "\r\n");
    const auto oldSet = leagueSet(data_);
    const auto newSet = leagueSet(disk);
    ASSERT_NE(oldSet, newSet);

    int killedAt = 0;
    bool sawOld = false, sawNew = false;
    for (long k = 0;; ++k) {
        for (const auto& [ext, bytes] : oldSet) write(data_ + "GOLF" + ext, bytes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::FakeDisk ops;
            ops.sync = false;
            ops.beforeOperation = [k](long n) {
                if (n == k) ::raise(SIGKILL);
            };
            copyLeagueFiles(
                BackupMode::retrieve, disk, data_, [](const std::string&) {}, ops);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status);
        // What the next program finds once it opens the league.
        LeagueData l = blank();
        loadLeagueFileCollect(l);
        const auto now = leagueSet(data_);
        ASSERT_TRUE(now == oldSet || now == newSet) << "killed before operation " << k;
        sawOld = sawOld || now == oldSet;
        sawNew = sawNew || now == newSet;
        if (!killed) break;
        ++killedAt;
        ASSERT_LT(k, 200);
    }
    EXPECT_GT(killedAt, 5);
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST_F(FileSafety, AFailedCopyIsNamedAndLeavesTheDestinationAsItWas) {
    const std::string disk = (root_ / "disk").string() + "/";
    fs::create_directories(disk);
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(disk + "GOLF" + ext, std::string("backup") + ext);
    const auto before = leagueSet(data_);
    struct Case {
        const char* label;
        std::function<void(test::FakeDisk&)> setup;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"the scores copy fills the disk",
         [](test::FakeDisk& d) {
             d.failOn = ".SCR";
             d.failAfterBytes = 3;
         },
         "GOLF.scr"},
        {"the today copy cannot be created",
         [](test::FakeDisk& d) {
             d.failOn = ".HLD";
             d.failCreate = true;
         },
         "GOLF.hld"},
        {"the commit marker cannot be written",
         [](test::FakeDisk& d) {
             d.failOn = ".commit";
             d.failCreate = true;
         },
         "GOLF.commit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::FakeDisk d;
        c.setup(d);
        std::vector<std::string> lines;
        const CopyResult r = copyLeagueFiles(
            BackupMode::retrieve, disk, data_, [&](const std::string& s) { lines.push_back(s); }, d);
        ASSERT_EQ(r.failures.size(), 1U);
        EXPECT_EQ(r.failures[0].fileName, c.file);
        EXPECT_TRUE(r.copied.empty());
        EXPECT_EQ(leagueSet(data_), before);
        EXPECT_EQ(entries(data_), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
        // The progress list names it, and so does the message.
        EXPECT_NE(std::find(lines.begin(), lines.end(), r.failures[0].reason + " occurred trying to copy " + c.file),
                  lines.end());
        const Message m = copyFailureMessage(BackupMode::retrieve, r.failures);
        EXPECT_NE(m.text.find(c.file + ": " + r.failures[0].reason), std::string::npos);
        EXPECT_EQ(lines.back(), "Done all.");
    }
}

// ---------------------------------------------------------------- two programs

// A child process that holds the league's lock until told to end.
class LockHolder {
public:
    LockHolder(const std::string& dir, const std::string& name) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            LeagueLock lock;
            const char ok = lock.acquire(dir, name) ? 'y' : 'n';
            if (::write(fromChild[1], &ok, 1) != 1) ::_exit(2);
            char c;
            while (::read(toChild[0], &c, 1) < 0) {}
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        release_ = toChild[1];
        char ok = 'n';
        if (::read(fromChild[0], &ok, 1) != 1) ok = 'n';
        ::close(fromChild[0]);
        acquired = ok == 'y';
    }
    // Ends the holder as a crash would.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(release_);
        pid_ = -1;
    }
    ~LockHolder() { kill(); }
    bool acquired = false;

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

TEST_F(FileSafety, ALeagueOpenInAnotherProgramIsLockedUntilThatProgramEnds) {
    LockHolder other(data_, "golf");  // letter case does not make another league
    ASSERT_TRUE(other.acquired);
    EXPECT_EQ(leagueLockState(data_, "GOLF"), LockState::elsewhere);
    LeagueLock mine;
    EXPECT_FALSE(mine.acquire(data_, "GOLF"));
    EXPECT_EQ(lockedElsewhereText("GOLF"), "GOLF is open in another Scorvale program");
    // Its save in progress is not ours to clear up.
    write(data_ + "GOLF.NAM.new", "theirs");
    LeagueData l = blank();
    loadLeagueFileCollect(l);
    EXPECT_EQ(read(data_ + "GOLF.NAM.new"), "theirs");
    fs::remove(data_ + "GOLF.NAM.new");

    // Another league is free.
    LeagueLock otherLeague;
    EXPECT_TRUE(otherLeague.acquire(data_, "AAA"));

    other.kill();
    EXPECT_TRUE(mine.acquire(data_, "GOLF"));
    EXPECT_EQ(leagueLockState(data_, "GOLF"), LockState::ours);
    // A second lock within this program shares it.
    LeagueLock again;
    EXPECT_TRUE(again.acquire(data_, "GOLF"));
    again.release();
    EXPECT_EQ(leagueLockState(data_, "GOLF"), LockState::ours);
    mine.release();
    EXPECT_EQ(leagueLockState(data_, "GOLF"), LockState::free);
    EXPECT_FALSE(fs::exists(data_ + "GOLF.LCK"));
}

TEST_F(FileSafety, ALockFileLeftWithADeadProcessIdIsTakenOver) {
    write(data_ + "GOLF.LCK", "999999\n");
    LeagueLock lock;
    EXPECT_TRUE(lock.acquire(data_, "GOLF"));
    EXPECT_EQ(read(data_ + "GOLF.LCK"), std::to_string(::getpid()) + "\n");
}

TEST_F(FileSafety, RetrievalLeavesALeagueOpenElsewhereAlone) {
    const std::string disk = (root_ / "disk").string() + "/";
    fs::create_directories(disk);
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(disk + "GOLF" + ext, "backup");
    const auto before = leagueSet(data_);
    LockHolder other(data_, "GOLF");
    ASSERT_TRUE(other.acquired);
    std::vector<std::string> lines;
    const CopyResult r =
        copyLeagueFiles(BackupMode::retrieve, disk, data_, [&](const std::string& s) { lines.push_back(s); });
    ASSERT_EQ(r.failures.size(), 1U);
    EXPECT_EQ(r.failures[0].reason, "GOLF is open in another Scorvale program");
    EXPECT_EQ(leagueSet(data_), before);
}

}  // namespace
#endif
