// Saves and history updates killed with SIGKILL at random moments: after
// every kill the files on disk hold wholly the state before or wholly the
// state after the interrupted write, and the league loads without a message.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "league/league_files.h"
#include "league/league_lock.h"
#include "league/numbers.h"
#include "reliability_support.h"

namespace scorvale::reliability {
namespace {

// What the writing child tells its parent: the number of the write it began
// last and of the last one it finished.
struct Progress {
    std::atomic<long> started{0};
    std::atomic<long> finished{0};
};
static_assert(std::atomic<long>::is_always_lock_free);

class SharedProgress {
public:
    SharedProgress() {
        void* p = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
        progress_ = new (p) Progress;
    }
    ~SharedProgress() { munmap(progress_, sizeof(Progress)); }
    Progress& operator*() { return *progress_; }
    Progress* operator->() { return progress_; }

private:
    Progress* progress_;
};

// Runs `write(i)` for i = first, first + 1, ... in a child until the child
// is killed after `delay`. Gives back what the child had begun and finished.
template <typename Write>
std::pair<long, long> writeUntilKilled(SharedProgress& progress, long first, std::chrono::microseconds delay,
                                       Write write) {
    progress->started = first - 1;
    progress->finished = first - 1;
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        for (long i = first;; ++i) {
            progress->started = i;
            if (!write(i)) _exit(3);
            progress->finished = i;
        }
    }
    usleep(static_cast<useconds_t>(delay.count()));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writing child ended on its own: a write failed";
    return {progress->started.load(), progress->finished.load()};
}

// Average time of a few writes, so that kills land inside them.
template <typename Write>
std::chrono::microseconds typicalWrite(Write write) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 1; i <= 10; ++i) write(i);
    const auto spent = std::chrono::steady_clock::now() - start;
    return std::max(std::chrono::microseconds(50), std::chrono::duration_cast<std::chrono::microseconds>(spent / 10));
}

class CrashTest : public ::testing::Test {
protected:
    LeagueData blank() const { return blankLeague(dir_.dataDir()); }

    // Save number i: a league that differs from every other in its size,
    // its games and its records.
    LeagueData state(long i) const {
        LeagueData l = leagueSettings(dir_.dataDir(), 12, i, "Save");
        const int players = 1 + static_cast<int>(i % 12);
        for (int p = 1; p <= players; ++p) {
            Player& pl = l.player(p);
            pl.name = "Player " + std::to_string(p) + " of save " + std::to_string(i);
            pl.maxIndex = static_cast<float>((i + p) % 30);
            const int games = static_cast<int>((i * 7 + p) % 21);
            for (int g = 1; g <= games; ++g) {
                pl.games.push_back(Game{.score = static_cast<Int16>(70 + (i + g) % 40),
                                        .date = "Jun " + std::to_string(g) + ", 2026",
                                        .rating = 70.0F + static_cast<float>(g % 5),
                                        .slope = 110.0F + static_cast<float>(p)});
            }
        }
        l.highestPlayer = static_cast<Int16>(players);
        l.seasonLowGross = static_cast<Int16>(60 + i % 100);
        l.seasonLowGrossPlayer = 1;
        l.seasonLowNet = noScore;
        l.todayLowGross = static_cast<Int16>(i % 2 == 0 ? 72 : noScore);
        l.todayLowGrossPlayer = 1;
        l.todayLowNet = noScore;
        return l;
    }

    ScratchDir dir_;
    SharedProgress progress_;
    const long kills_ = settingFromEnvironment("SCORVALE_CRASH_KILLS", 150);
};

TEST_F(CrashTest, AKilledSaveLeavesTheOldOrTheNewLeague) {
    ASSERT_TRUE(saveLeagueFile(state(0)));
    const auto save = [this](long i) { return saveLeagueFile(state(i)).ok(); };
    const std::chrono::microseconds typical = typicalWrite(save);
    long onDisk = 10;
    std::mt19937 rng(1506);
    std::uniform_int_distribution<long> delay(0, typical.count() * 3);
    int interrupted = 0;
    for (long k = 0; k < kills_; ++k) {
        const auto [started, finished] =
            writeUntilKilled(progress_, onDisk + 1, std::chrono::microseconds(delay(rng)), save);
        SCOPED_TRACE("kill " + std::to_string(k) + " during save " + std::to_string(started));
        // The next program that opens the league.
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(dir_.dataDir(), "GOLF"));
        LeagueData loaded = blank();
        const std::vector<Message> messages = loadLeagueFileCollect(loaded);
        ASSERT_TRUE(messages.empty()) << messages.front().text;
        // Recovery left no temporaries and no marker behind.
        for (const char* leftover :
             {"GOLF.NAM.new", "GOLF.SCR.new", "GOLF.HLD.new", "GOLF.commit", "GOLF.commit.new"}) {
            ASSERT_FALSE(dir_.has(leftover)) << leftover;
        }
        // The save number is on the file's third line.
        const auto found = static_cast<long>(loaded.reservedValue);
        ASSERT_TRUE(found == finished || found == started) << "found save " << found;
        ASSERT_EQ(test::stored(loaded), test::stored(state(found)));
        if (HasFatalFailure()) return;
        if (started != finished) ++interrupted;
        onDisk = found;
    }
    // The kills must land inside saves for the test to mean anything.
    EXPECT_GT(interrupted, 0);
}

// The history as the rules build it: one record per day, today's last.
struct HistoryRecord {
    std::string date;
    Int16 gross, net;
};

class HistoryCrashTest : public CrashTest {
protected:
    // Update number i: three updates a day, each with new low scores.
    LeagueData update(long i) const {
        LeagueData l = blank();
        l.maxPlayers = 2;
        l.gamesPerPlayer = 6;
        l.createLists();
        l.player(1).name = "Ann";
        l.player(2).name = "Bob";
        l.highestPlayer = 2;
        const long day = i / 3;
        l.today = "0" + std::to_string(1 + day / 28 % 9) + "-" + (day % 28 + 1 < 10 ? "0" : "") +
                  std::to_string(day % 28 + 1) + "-" + std::to_string(2026 + day / 252);
        l.todayLowGross = static_cast<Int16>(60 + i % 37);
        l.todayLowGrossPlayer = 1;
        l.todayLowNet = static_cast<Int16>(50 + i % 23);
        l.todayLowNetPlayer = 2;
        return l;
    }

    std::vector<HistoryRecord> apply(std::vector<HistoryRecord> history, long i) const {
        const LeagueData l = update(i);
        for (std::size_t r = 0; r < history.size(); ++r) {
            if (history[r].date == l.today) {
                history.resize(r);
                break;
            }
        }
        history.push_back({l.today, l.todayLowGross, l.todayLowNet});
        return history;
    }

    static std::string text(const std::vector<HistoryRecord>& history) {
        std::string s;
        for (const HistoryRecord& r : history) {
            s += r.date + ":\r\n";
            s += "Lowest gross score=" + signedText(r.gross) + " earned by Ann\r\n";
            s += "Lowest net score=" + signedText(r.net) + " earned by Bob\r\n";
        }
        return s;
    }
};

TEST_F(HistoryCrashTest, AKilledHistoryUpdateLeavesTheOldOrTheNewHistory) {
    const auto write = [this](long i) { return updateLowScoreHistory(update(i)).ok(); };
    const std::chrono::microseconds typical = typicalWrite([&](long i) {
        const bool ok = write(i);
        std::remove((dir_.dataDir() + "GOLF.LSD").c_str());
        return ok;
    });
    std::vector<HistoryRecord> model;
    long next = 1;
    std::mt19937 rng(2014);
    std::uniform_int_distribution<long> delay(0, typical.count() * 3);
    for (long k = 0; k < kills_; ++k) {
        const auto [started, finished] =
            writeUntilKilled(progress_, next, std::chrono::microseconds(delay(rng)), write);
        SCOPED_TRACE("kill " + std::to_string(k) + " during update " + std::to_string(started));
        for (long i = next; i <= finished; ++i) model = apply(model, i);
        {
            // The next program that opens the league finishes a committed update.
            LeagueLock holder;
            ASSERT_TRUE(holder.acquire(dir_.dataDir(), "GOLF"));
            ASSERT_TRUE(recoverInterruptedSave(dir_.dataDir(), "GOLF"));
        }
        const std::string onDisk = dir_.read("GOLF.LSD");
        if (started > finished && onDisk != text(model)) {
            model = apply(model, started);
        }
        ASSERT_EQ(onDisk, text(model));
        next = started + 1;
    }
}

}  // namespace
}  // namespace scorvale::reliability
