// The league store as one transaction: only the holder of a league's lock
// changes its files, every reader sees a whole league (old or new, all five
// files), every save, backup and retrieval moves all five files together,
// and nothing planted beside a league (markers, links, odd lock files) is
// followed. Real files in a scratch directory; kills and second programs as
// child processes; failures through the FakeDisk seam.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/league_csv.h"
#include "fake_disk.h"
#include "handicap/records.h"
#include "league/league_files.h"
#include "league/league_lock.h"
#include "league_fixture.h"
#include "maintenance/backup.h"

namespace fs = std::filesystem;
using namespace scorvale;

namespace {

constexpr const char* none = "<none>";
const std::vector<std::string> fiveExtensions = {".NAM", ".SCR", ".HLD", ".SET", ".LSD"};

using FileSet = std::map<std::string, std::string>;

std::string read(const std::string& path) {
    if (!fs::is_regular_file(fs::symlink_status(path))) return fs::exists(fs::symlink_status(path)) ? "<odd>" : none;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class Store : public ::testing::Test {
public:
    void SetUp() override {
        std::random_device rd;
        root_ =
            fs::temp_directory_path() / ("scorvale-store-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "disk");
        data_ = (root_ / "data").string() + "/";
        disk_ = (root_ / "disk").string() + "/";
        for (const char* ext : {".NAM", ".SCR", ".HLD"}) {
            fs::copy_file(fs::path(SCORVALE_SAMPLES) / (std::string("GOLF") + ext), data_ + "GOLF" + ext);
        }
        write(data_ + "GOLF.SET", "rules = classic\r\npar = 70\r\n");
        write(data_ + "GOLF.LSD",
              "08-13-2026:\r\nLowest gross score= 75 earned by Ann Baker\r\n"
              "Lowest net score= 66 earned by Bob Carter\r\n");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The five files of GOLF in `dir`, as they are on disk.
    static FileSet onDisk(const std::string& dir) {
        FileSet set;
        for (const std::string& ext : fiveExtensions) set[ext] = read(dir + "GOLF" + ext);
        return set;
    }
    // The same as a reader finds them: through a commit cut off after its marker.
    static FileSet asReaderSees(const std::string& dir) {
        CommitLock lock;
        EXPECT_TRUE(lock.acquire(dir, "GOLF", CommitLock::Mode::shared)) << lock.refusal();
        const CommittedSet set = committedSet(dir, "GOLF");
        EXPECT_EQ(set.damage, "");
        FileSet files;
        for (const std::string& ext : fiveExtensions) {
            const std::optional<std::string> path = set.path(ext);
            files[ext] = path ? read(*path) : none;
        }
        return files;
    }
    static void put(const std::string& dir, const FileSet& set) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        for (const auto& [ext, bytes] : set) {
            if (bytes != none) write(dir + "GOLF" + ext, bytes);
        }
    }
    static std::vector<std::string> entries(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    LeagueData blank(const std::string& dir = {}) const {
        LeagueData l;
        l.leagueName = "GOLF";
        l.dataDir = dir.empty() ? data_ : dir;
        l.today = "08-20-2026";
        l.clearRecords();
        return l;
    }

    // The league as loaded, with player 1 renamed and a low gross for today.
    LeagueData changedLeague(const std::string& name, Int16 todayLow) const {
        LeagueData l = blank();
        loadLeagueFileCollect(l);
        l.player(1).name = name;
        l.todayLowGross = todayLow;
        l.todayLowGrossPlayer = 1;
        return l;
    }

    fs::path root_;
    std::string data_, disk_;
};

// ---------------------------------------------------------------- kills at every call

// Runs `action` in a child that dies before its file operation number k,
// for k = 0, 1, ... until it runs to its end. After every kill a reader sees
// `judged` wholly old or wholly new (all five files), and so does the disk
// once the next holder of the lock has opened the league.
void killAtEveryCall(const std::string& judged, const FileSet& before, const std::function<void()>& reset,
                     const std::function<void(FileOps&)>& action) {
    reset();
    {
        test::FakeDisk ops;
        ops.sync = false;
        action(ops);
    }
    const FileSet after = Store::onDisk(judged);
    ASSERT_NE(before, after);
    ASSERT_EQ(Store::onDisk(judged), after);
    int kills = 0;
    bool sawOld = false, sawNew = false;
    for (long k = 0;; ++k) {
        reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::FakeDisk ops;
            ops.sync = false;
            ops.beforeOperation = [k](long n) {
                if (n == k) ::raise(SIGKILL);
            };
            action(ops);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        SCOPED_TRACE("killed before operation " + std::to_string(k));
        const FileSet seen = Store::asReaderSees(judged);
        ASSERT_TRUE(seen == before || seen == after);
        {
            // The next program that opens the league there.
            LeagueLock holder;
            ASSERT_TRUE(holder.acquire(judged, "GOLF"));
            ASSERT_TRUE(recoverInterruptedSave(judged, "GOLF"));
        }
        const FileSet now = Store::onDisk(judged);
        ASSERT_EQ(now, seen);
        for (const std::string& name : Store::entries(judged)) {
            EXPECT_TRUE(name.size() == 8 && name != "GOLF.CLK") << "left behind: " << name;
        }
        sawOld = sawOld || now == before;
        sawNew = sawNew || now == after;
        if (!WIFSIGNALED(status)) break;
        ++kills;
        ASSERT_LT(k, 300);
    }
    EXPECT_GT(kills, 5);
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST_F(Store, AKilledRecomputeImportBackupOrRetrievalLeavesAllFiveFilesOldOrNew) {
    // Recompute and import change the scores, today's file and the history.
    FileSet league = onDisk(data_);
    league[".SCR"].replace(0, 4, "99\r\n");
    // A backup location that holds an older state of every file; one that
    // holds a league without settings or history, which a retrieval removes.
    FileSet older = league;
    for (auto& [ext, bytes] : older) bytes += "\r\n";
    FileSet plain = onDisk(data_);
    plain[".SET"] = plain[".LSD"] = none;
    plain[".NAM"].replace(plain[".NAM"].find("Ann Baker"), 9, "Ann Walsh");

    // As trelmo-cli does: hold the league, load it, change it, save it with its history.
    const auto openAndSave = [this](FileOps& ops, SavedGames games, const std::function<void(LeagueData&)>& change) {
        LeagueLock lock;
        if (!lock.acquire(data_, "GOLF")) ::_exit(4);
        LeagueData l = blank();
        LeagueFileState files;
        loadLeagueFileCollect(l, files);
        change(l);
        if (!saveLeagueFile(l, files, games, LowScoreHistory::updated, ops)) ::_exit(5);
    };
    struct Case {
        const char* label;
        std::string judged;
        std::function<void()> reset;
        std::function<void(FileOps&)> action;
    };
    const std::vector<Case> cases = {
        {"recompute", data_, [&] { put(data_, league); },
         [&](FileOps& ops) { openAndSave(ops, SavedGames::asLoaded, [](LeagueData& l) { recomputeLowScores(l); }); }},
        {"import", data_, [&] { put(data_, league); },
         [&](FileOps& ops) {
             openAndSave(ops, SavedGames::changed, [](LeagueData& l) {
                 const ImportPlan plan =
                     planImport(l, "player,date,gross\r\n1,08-20-2026,61\r\n2,08-20-2026,70\r\n", {});
                 if (!plan.ok()) ::_exit(6);
                 enterImport(l, plan);
             });
         }},
        {"backup", disk_,
         [&] {
             put(data_, league);
             put(disk_, older);
         },
         [&](FileOps& ops) {
             copyLeagueFiles(
                 BackupMode::backUp, disk_, data_, [](const std::string&) {}, ops);
         }},
        {"retrieve", data_,
         [&] {
             put(data_, league);
             put(disk_, plain);
         },
         [&](FileOps& ops) {
             copyLeagueFiles(
                 BackupMode::retrieve, disk_, data_, [](const std::string&) {}, ops);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FileSet before = (c.reset(), onDisk(c.judged));
        killAtEveryCall(c.judged, before, c.reset, c.action);
        if (HasFatalFailure()) return;
    }
}

// ---------------------------------------------------------------- readers

// What a save killed at each of its moments leaves: a reader reads the
// whole old or the whole new league from it and changes nothing at all.
TEST_F(Store, AReaderReadsAWholeLeagueAndChangesNothing) {
    const FileSet old = onDisk(data_);
    // A save's temporaries before its marker, and after it.
    LeagueData changed = changedLeague("Ann Walsh", 61);
    LeagueFileState files;
    ASSERT_TRUE(saveLeagueFile(changed, files, SavedGames::changed, LowScoreHistory::updated));
    const FileSet fresh = onDisk(data_);
    put(data_, old);

    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;  // name, bytes (from `fresh` when empty)
        bool isNew;
    };
    const auto temp = [&](const std::string& ext) { return std::pair("GOLF" + ext + ".new", fresh.at(ext)); };
    const std::string marker = "GOLF.NAM\tGOLF.NAM.new\r\nGOLF.HLD\tGOLF.HLD.new\r\nGOLF.LSD\tGOLF.TEM\r\n";
    const std::vector<Case> cases = {
        {"temporaries without a marker", {temp(".NAM"), temp(".HLD")}, false},
        {"the marker written, nothing renamed",
         {temp(".NAM"), temp(".HLD"), {"GOLF.TEM", fresh.at(".LSD")}, {"GOLF.commit", marker}},
         true},
        {"one file renamed",
         {{"GOLF.NAM", fresh.at(".NAM")}, temp(".HLD"), {"GOLF.TEM", fresh.at(".LSD")}, {"GOLF.commit", marker}},
         true},
        {"all renamed, the marker left",
         {{"GOLF.NAM", fresh.at(".NAM")},
          {"GOLF.HLD", fresh.at(".HLD")},
          {"GOLF.LSD", fresh.at(".LSD")},
          {"GOLF.commit", marker}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        put(data_, old);
        for (const auto& [name, bytes] : c.files) write(data_ + name, bytes);
        std::map<std::string, std::string> everything;
        for (const std::string& name : entries(data_)) everything[name] = read(data_ + name);

        EXPECT_EQ(asReaderSees(data_), c.isNew ? fresh : old);
        LeagueData l = blank();
        const std::vector<Message> messages = loadLeagueFileCollect(l);
        EXPECT_TRUE(messages.empty()) << messages.front().text;
        EXPECT_EQ(l.player(1).name, c.isNew ? "Ann Walsh" : "Ann Baker");
        EXPECT_EQ(l.todayLowGross, c.isNew ? 61 : noScore);
        // Not a byte, not a name changed.
        std::map<std::string, std::string> now;
        for (const std::string& name : entries(data_)) now[name] = read(data_ + name);
        EXPECT_EQ(now, everything);

        // The holder finishes it, to the same league.
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(data_, "GOLF"));
        LeagueData h = blank();
        EXPECT_TRUE(loadLeagueFileCollect(h).empty());
        EXPECT_EQ(test::stored(h), test::stored(l));
        EXPECT_EQ(onDisk(data_), c.isNew ? fresh : old);
    }
}

TEST_F(Store, ReadersAndBackupsBesideASavingProgramAlwaysSeeOneWholeState) {
    // State i: the heading, today's low gross, the par and the history's
    // last record all say i.
    const auto state = [this](long i) {
        LeagueData l = blank();
        l.maxPlayers = 4;
        l.gamesPerPlayer = 20;
        l.defaultRating = 72.0F;
        l.defaultSlope = 113.0F;
        l.handicapFraction = 1.0F;
        l.createLists();
        l.pageHeading = "Save " + std::to_string(i);
        l.player(1).name = "Ann";
        for (int g = 0; g < 1 + i % 19; ++g) l.player(1).games.push_back(test::game(static_cast<Int16>(70 + g)));
        l.highestPlayer = 1;
        l.clearRecords();
        l.todayLowGross = static_cast<Int16>(i);
        l.todayLowGrossPlayer = 1;
        l.todayLowNet = 50;
        l.todayLowNetPlayer = 1;
        l.settingsFile = true;
        l.par = static_cast<float>(i % 40 + 60);
        return l;
    };
    // The par says i only modulo 40: that is enough to tell neighbours apart.
    const auto whole = [](const FileSet& set) {
        const long heading = std::atol(set.at(".NAM").c_str() + set.at(".NAM").find("Save ") + 5);
        const std::string& today = set.at(".HLD");
        const long low = std::atol(today.c_str() + today.find("\r\n") + 2);
        const std::string& lsd = set.at(".LSD");
        const long history = std::atol(lsd.c_str() + lsd.rfind("Lowest gross score= ") + 20);
        const std::string& settings = set.at(".SET");
        const long par = std::atol(settings.c_str() + settings.find("par = ") + 6);
        return heading == low && heading == history && heading % 40 + 60 == par;
    };
    constexpr long saves = 120;
    LeagueData first = state(0);
    LeagueFileState files;
    ASSERT_TRUE(saveLeagueFile(first, files, SavedGames::changed, LowScoreHistory::updated));
    ASSERT_TRUE(whole(onDisk(data_))) << onDisk(data_)[".SET"];

    std::vector<pid_t> children;
    // The saving program holds the league for all its saves.
    children.push_back(::fork());
    if (children.back() == 0) {
        LeagueLock lock;
        if (!lock.acquire(data_, "GOLF")) ::_exit(4);
        test::UnsyncedOps ops;
        for (long i = 1; i <= saves; ++i) {
            LeagueData l = state(i);
            if (!saveLeagueFile(l, files, SavedGames::changed, LowScoreHistory::updated, ops)) ::_exit(5);
        }
        lock.release();
        ::_exit(0);
    }
    // Two readers, and a backup that runs as often.
    for (int r = 0; r < 2; ++r) {
        children.push_back(::fork());
        if (children.back() == 0) {
            for (long i = 0; i < saves; ++i) {
                if (!whole(asReaderSees(data_))) ::_exit(6);
                LeagueData l = blank();
                if (!loadLeagueFileCollect(l).empty()) ::_exit(7);
                if (l.pageHeading != "Save " + std::to_string(l.todayLowGross)) ::_exit(8);
            }
            ::_exit(0);
        }
    }
    children.push_back(::fork());
    if (children.back() == 0) {
        test::UnsyncedOps ops;
        for (long i = 0; i < saves / 2; ++i) {
            const CopyResult r = copyLeagueFiles(
                BackupMode::backUp, disk_, data_, [](const std::string&) {}, ops);
            if (!r.failures.empty()) ::_exit(9);
            if (!whole(onDisk(disk_))) ::_exit(10);
        }
        ::_exit(0);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "child " << child << " ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
    }
    EXPECT_TRUE(whole(onDisk(data_)));
    EXPECT_EQ(std::atol(onDisk(data_)[".HLD"].c_str() + onDisk(data_)[".HLD"].find("\r\n") + 2), saves);
    // Nothing left but the league and its commit lock.
    EXPECT_EQ(entries(data_), (std::vector<std::string>{"GOLF.HLD", "GOLF.LSD", "GOLF.NAM", "GOLF.SCR", "GOLF.SET"}));
}

// ---------------------------------------------------------------- planted files

TEST_F(Store, APlantedMarkerIsNeverFollowed) {
    fs::create_directories(root_ / "outside");
    const std::string outside = (root_ / "outside").string() + "/";
    write(outside + "victim", "the user's own file");
    write(outside + "bait", "planted bytes");
    const FileSet before = onDisk(data_);
    struct Case {
        const char* label;
        std::string marker;
        std::function<void()> plant;
    };
    const std::vector<Case> cases = {
        {"an absolute path", outside + "victim\t" + outside + "bait\r\n", [] {}},
        {"a path that climbs out", "../outside/victim\t../outside/bait\r\n", [] {}},
        {"another league's file", "OTHER.NAM\tOTHER.NAM.new\r\n",
         [this] { write(data_ + "OTHER.NAM.new", "planted"); }},
        {"a temporary that is no temporary of that file", "GOLF.NAM\tGOLF.SCR.new\r\n",
         [this] { write(data_ + "GOLF.SCR.new", "planted"); }},
        {"an empty marker beside temporaries", "", [this] { write(data_ + "GOLF.HLD.new", "planted"); }},
        {"a temporary that is a link", "GOLF.HLD\tGOLF.HLD.new\r\n",
         [&] { fs::create_symlink(outside + "bait", data_ + "GOLF.HLD.new"); }},
        {"a temporary that is a dangling link", "GOLF.HLD\tGOLF.HLD.new\r\n",
         [&] { fs::create_symlink(outside + "nothing", data_ + "GOLF.HLD.new"); }},
        {"the marker itself a link", "",
         [&] {
             fs::remove(data_ + "GOLF.commit");
             write(outside + "marker", "GOLF.HLD\tGOLF.HLD.new\r\n");
             write(data_ + "GOLF.HLD.new", "planted");
             fs::create_symlink(outside + "marker", data_ + "GOLF.commit");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        put(data_, before);
        write(data_ + "GOLF.commit", c.marker);
        c.plant();
        // A reader says so, reads the league in place, and changes nothing.
        LeagueData r = blank();
        const std::vector<Message> seen = loadLeagueFileCollect(r);
        ASSERT_EQ(seen.size(), 1U);
        EXPECT_NE(seen[0].text.find("The commit marker GOLF.commit was not followed"), std::string::npos)
            << seen[0].text;
        EXPECT_EQ(r.player(1).name, "Ann Baker");
        EXPECT_TRUE(fs::exists(fs::symlink_status(data_ + "GOLF.commit")));

        // The holder moves the marker aside and saves as usual.
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(data_, "GOLF"));
        LeagueData h = blank();
        const std::vector<Message> told = loadLeagueFileCollect(h);
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].text.find("it is kept as " + data_ + "GOLF.commit.damaged"), std::string::npos)
            << told[0].text;
        EXPECT_FALSE(fs::exists(fs::symlink_status(data_ + "GOLF.commit")));
        EXPECT_EQ(onDisk(data_), before);
        ASSERT_TRUE(saveLeagueFile(h));
        EXPECT_EQ(onDisk(data_), before);
        EXPECT_EQ(read(outside + "victim"), "the user's own file");
        EXPECT_EQ(read(outside + "bait"), "planted bytes");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data_ + "GOLF.HLD")));
        holder.release();
        for (const auto& e : fs::directory_iterator(data_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("GOLF.commit.damaged", 0) == 0) fs::remove(e.path());
        }
        std::error_code ec;
        fs::remove(data_ + "GOLF.HLD.new", ec);
        fs::remove(data_ + "OTHER.NAM.new", ec);
        fs::remove(data_ + "GOLF.SCR.new", ec);
    }
}

TEST_F(Store, ALockThatCannotBeTakenRefusesTheSave) {
    struct Case {
        const char* label;
        const char* file;
        std::function<void(const std::string&)> plant;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a dangling link", "GOLF.LCK", [](const std::string& p) { fs::create_symlink("/nonexistent/lock", p); },
         "Too many levels of symbolic links"},
        {"a link to a file", "GOLF.LCK",
         [this](const std::string& p) {
             write(root_ / "target", "x");
             fs::create_symlink(root_ / "target", p);
         },
         "Too many levels of symbolic links"},
        {"a directory", "GOLF.LCK", [](const std::string& p) { fs::create_directory(p); }, "Is a directory"},
        {"the commit lock a directory", "GOLF.CLK",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "Is a directory"},
    };
    const FileSet before = onDisk(data_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = data_ + c.file;
        c.plant(path);
        LeagueData l = blank();
        LeagueFileState files;
        loadLeagueFileCollect(l, files);
        l.player(1).name = "Changed";
        const Result<> e = saveLeagueFile(l, files, SavedGames::changed, LowScoreHistory::updated);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.failure().reason,
                  "GOLF cannot be locked: its lock file " + path + " cannot be used (" + c.reason + ")");
        EXPECT_EQ(onDisk(data_), before);
        if (std::string(c.file) == "GOLF.LCK") {
            LeagueLock lock;
            EXPECT_FALSE(lock.acquire(data_, "GOLF"));
            EXPECT_EQ(lock.refusal(), e.failure().reason);
        }
        fs::remove_all(path);
        if (fs::exists(root_ / "target")) {
            EXPECT_EQ(read((root_ / "target").string()), "x");
            fs::remove(root_ / "target");
        }
    }
}

TEST_F(Store, BackupAndRetrievalNeverWriteOrReadThroughLinks) {
    fs::create_directories(root_ / "outside");
    const std::string victim = (root_ / "outside" / "victim").string();
    write(victim, "the user's own file");
    // A link planted at any name a backup writes is replaced or left
    // alone, its target untouched.
    std::vector<std::string> lines;
    CopyResult r;
    for (const char* name : {"GOLF.NAM", "GOLF.SCR", "GOLF.HLD", "GOLF.SET", "GOLF.LSD", "GOLF.NAM.copying",
                             "GOLF.LSD.copying", "GOLF.commit", "GOLF.commit.new"}) {
        SCOPED_TRACE(name);
        put(disk_, {});
        fs::create_symlink(victim, disk_ + name);
        lines.clear();
        r = copyLeagueFiles(BackupMode::backUp, disk_, data_, [&](const std::string& s) { lines.push_back(s); });
        EXPECT_TRUE(r.failures.empty()) << r.failures.front().reason;
        EXPECT_EQ(read(victim), "the user's own file");
        EXPECT_EQ(onDisk(disk_), onDisk(data_));
        // A planted marker is not followed, and the progress list says so.
        const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("The commit marker GOLF.commit was not followed") != std::string::npos;
        });
        EXPECT_EQ(told, std::string(name) == "GOLF.commit");
    }

    // A link at the backup location is not read into the league.
    const FileSet before = onDisk(data_);
    fs::remove(disk_ + "GOLF.SCR");
    fs::create_symlink(victim, disk_ + "GOLF.SCR");
    lines.clear();
    r = copyLeagueFiles(BackupMode::retrieve, disk_, data_, [&](const std::string& s) { lines.push_back(s); });
    ASSERT_EQ(r.failures.size(), 1U);
    EXPECT_EQ(r.failures[0].fileName, "GOLF.scr");
    EXPECT_EQ(onDisk(data_), before);
    EXPECT_NE(copyFailureMessage(BackupMode::retrieve, r.failures).text.find("as they were before"), std::string::npos);
}

TEST_F(Store, NoCopyIsMoreReadableThanItsLeague) {
    for (const std::string& ext : fiveExtensions) {
        fs::permissions(data_ + "GOLF" + ext, fs::perms::owner_read | fs::perms::owner_write);
    }
    fs::remove(data_ + "GOLF.LSD");
    const auto mode = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::mask; };
    constexpr fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;

    // A new history.
    LeagueData l = blank();
    LeagueFileState files;
    loadLeagueFileCollect(l, files);
    l.todayLowGross = 70;
    l.todayLowGrossPlayer = 1;
    ASSERT_TRUE(saveLeagueFile(l, files, SavedGames::changed, LowScoreHistory::updated));
    EXPECT_EQ(mode(data_ + "GOLF.LSD"), ownerOnly);
    // Copies in a new backup directory.
    ASSERT_TRUE(copyLeagueFiles(BackupMode::backUp, disk_, data_, [](const std::string&) {}).failures.empty());
    for (const std::string& ext : fiveExtensions) EXPECT_EQ(mode(disk_ + "GOLF" + ext), ownerOnly) << ext;
    // A damaged file's kept copy.
    write(data_ + "GOLF.HLD", "08-20-2026\r\nnot a number\r\n");
    fs::permissions(data_ + "GOLF.HLD", ownerOnly);
    LeagueData d = blank();
    LeagueFileState damaged;
    loadLeagueFileCollect(d, damaged);
    ASSERT_FALSE(damaged.damagedFiles.empty());
    ASSERT_TRUE(saveLeagueFile(d, damaged));
    ASSERT_EQ(damaged.keptOriginals.size(), 1U);
    EXPECT_EQ(mode(damaged.keptOriginals[0]), ownerOnly);
}

// ---------------------------------------------------------------- the history and the settings in the commit

TEST_F(Store, AHistoryThatCannotBeWrittenLeavesTheWholeLeagueAsItWas) {
    const FileSet before = onDisk(data_);
    LeagueData l = changedLeague("Changed", 70);
    test::FakeDisk disk;
    disk.failOn = "GOLF.TEM";
    disk.failCreate = true;
    LeagueFileState files;
    const Result<> e = saveLeagueFile(l, files, SavedGames::changed, LowScoreHistory::updated, disk);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.failure().fileName, "GOLF.TEM");
    EXPECT_EQ(onDisk(data_), before);
    EXPECT_EQ(entries(data_), (std::vector<std::string>{"GOLF.HLD", "GOLF.LSD", "GOLF.NAM", "GOLF.SCR", "GOLF.SET"}));
}

}  // namespace
#endif
