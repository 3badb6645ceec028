// Saves and history updates on a disk that fills up or refuses an
// operation: the failure is reported with the file and the reason, the
// files on disk stay whole (the old state, or the new one once committed),
// the league in memory is untouched, and a later save succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "league/league_files.h"
#include "league/league_lock.h"
#include "reliability_support.h"

namespace scorvale::reliability {
namespace {

class DiskTest : public ::testing::Test {
protected:
    LeagueData blank() const { return blankLeague(dir_.dataDir()); }

    LeagueData league(int variant) const {
        LeagueData l = leagueSettings(dir_.dataDir(), 30, variant, "League");
        l.clearRecords();
        for (int p = 1; p <= 20 + variant; ++p) {
            Player& pl = l.player(p);
            pl.name = "Player " + std::to_string(p);
            pl.maxIndex = static_cast<float>(p % 7) * 2.5F;
            for (int g = 1; g <= (p * 3 + variant) % 21; ++g) {
                pl.games.push_back(Game{.score = static_cast<Int16>(72 + (g + variant) % 30),
                                        .date = "Jun " + std::to_string(g) + ", 2026",
                                        .rating = 70.5F,
                                        .slope = 118.0F});
            }
        }
        l.highestPlayer = l.findHighestPlayer();
        l.seasonLowGross = static_cast<Int16>(70 + variant);
        l.seasonLowGrossPlayer = 2;
        l.todayLowGross = static_cast<Int16>(75 + variant);
        l.todayLowGrossPlayer = 3;
        return l;
    }

    // The league on disk loads without a message and is one of `expected`.
    // What the next program that opens the league finds.
    void expectOnDisk(const std::vector<const LeagueData*>& expected) {
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(dir_.dataDir(), "GOLF"));
        LeagueData loaded = blank();
        const std::vector<Message> messages = loadLeagueFileCollect(loaded);
        ASSERT_TRUE(messages.empty()) << messages.front().text;
        const LeagueData* match = nullptr;
        for (const LeagueData* e : expected) {
            if (e->reservedValue == loaded.reservedValue) match = e;
        }
        ASSERT_NE(match, nullptr) << "league " << loaded.reservedValue << " on disk";
        EXPECT_EQ(test::stored(loaded), test::stored(*match));
    }

    std::set<std::string> filesOnDisk() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path())) names.insert(e.path().filename().string());
        return names;
    }

    ScratchDir dir_;
};

TEST_F(DiskTest, ASaveOnAFullDiskFailsWholeAndALaterSaveSucceeds) {
    const LeagueData oldLeague = league(0);
    const LeagueData newLeague = league(5);
    ASSERT_TRUE(saveLeagueFile(oldLeague));
    const std::set<std::string> leagueFiles = filesOnDisk();

    // How many bytes each file of the new save takes, in the order written.
    std::vector<std::pair<std::string, long>> files;
    {
        ScratchDir other;
        LeagueData probe = newLeague;
        probe.dataDir = other.dataDir();
        FillingDisk counting;
        ASSERT_TRUE(saveLeagueFile(probe, counting));
        long inFiles = 0;
        for (const char* name : {"GOLF.NAM", "GOLF.SCR", "GOLF.HLD"}) {
            files.emplace_back(name, static_cast<long>(other.read(name).size()));
            inFiles += files.back().second;
        }
        files.emplace_back("GOLF.commit", counting.bytesWritten - inFiles);
        ASSERT_GT(files.back().second, 0);
    }
    long total = 0;
    for (const auto& f : files) total += f.second;

    std::vector<long> budgets;
    for (long b = 0; b < total; b += std::max(1L, total / 150)) budgets.push_back(b);
    long edge = 0;
    for (const auto& f : files) {
        for (long d : {-1L, 0L, 1L}) {
            if (edge + d >= 0 && edge + d < total) budgets.push_back(edge + d);
        }
        edge += f.second;
    }
    budgets.push_back(total - 1);

    for (const long budget : budgets) {
        SCOPED_TRACE("room for " + std::to_string(budget) + " of " + std::to_string(total) + " bytes");
        std::string expectedFile;
        long before = 0;
        for (const auto& f : files) {
            if (budget < before + f.second) {
                expectedFile = f.first;
                break;
            }
            before += f.second;
        }
        FillingDisk disk;
        disk.byteBudget = budget;
        const LeagueData inMemory = newLeague;
        const Result<> error = saveLeagueFile(inMemory, disk);
        ASSERT_FALSE(error) << "a save that did not fit was reported as done";
        EXPECT_EQ(error.failure().fileName, expectedFile);
        EXPECT_EQ(error.failure().reason, systemErrorText(ENOSPC));
        EXPECT_NE(error.failure().path.find(expectedFile), std::string::npos) << error.failure().path;
        EXPECT_EQ(test::stored(inMemory), test::stored(newLeague));
        // Nothing of the new state reached the league files, and no
        // temporary is left lying about.
        expectOnDisk({&oldLeague});
        EXPECT_EQ(filesOnDisk(), leagueFiles);
        if (HasFatalFailure()) return;
    }

    ASSERT_TRUE(saveLeagueFile(newLeague));
    expectOnDisk({&newLeague});
    EXPECT_EQ(filesOnDisk(), leagueFiles);
}

TEST_F(DiskTest, EveryRefusedFileOperationOfASaveIsReported) {
    const LeagueData oldLeague = league(0);
    const LeagueData newLeague = league(3);
    FillingDisk counting;
    ASSERT_TRUE(saveLeagueFile(oldLeague, counting));
    const long operations = counting.operations;
    ASSERT_GT(operations, 4);
    const std::set<std::string> leagueFiles = filesOnDisk();

    for (const int err : {EIO, EACCES, ENOSPC}) {
        for (long k = 0; k < operations; ++k) {
            SCOPED_TRACE("operation " + std::to_string(k) + " fails with " + systemErrorText(err));
            ASSERT_TRUE(saveLeagueFile(oldLeague));
            FillingDisk disk;
            disk.failOperation = k;
            disk.operationError = err;
            const Result<> error = saveLeagueFile(newLeague, disk);
            ASSERT_FALSE(error) << "a refused operation was reported as a finished save";
            EXPECT_EQ(error.failure().reason, systemErrorText(err));
            EXPECT_FALSE(error.failure().fileName.empty());
            // Before the commit the old league stands; after it the next
            // load finishes the new one.
            expectOnDisk({&oldLeague, &newLeague});
            EXPECT_EQ(filesOnDisk(), leagueFiles);
            if (HasFatalFailure()) return;
        }
    }
    ASSERT_TRUE(saveLeagueFile(newLeague));
    expectOnDisk({&newLeague});
}

TEST_F(DiskTest, AHistoryUpdateOnAFullDiskLeavesTheHistoryAsItWas) {
    LeagueData l = league(1);
    l.player(3).name = "Carla";
    const std::string history =
        "06-13-2026:\r\nLowest gross score= 71 earned by Ann\r\nLowest net score= 64 earned by Bob\r\n"
        "06-14-2026:\r\nLowest gross score= 70 earned by Ann\r\nLowest net score= 66 earned by Bob\r\n";
    const std::string updated =
        history + "06-15-2026:\r\nLowest gross score= 76 earned by Carla\r\nLowest net score= 32000 earned by \r\n";
    const long size = static_cast<long>(updated.size());
    for (long budget = 0; budget < size; budget += 7) {
        SCOPED_TRACE("room for " + std::to_string(budget) + " bytes");
        dir_.write("GOLF.LSD", history);
        FillingDisk disk;
        disk.byteBudget = budget;
        const Result<> error = updateLowScoreHistory(l, disk);
        ASSERT_FALSE(error);
        EXPECT_EQ(error.failure().fileName, "GOLF.TEM");
        EXPECT_EQ(error.failure().reason, systemErrorText(ENOSPC));
        EXPECT_EQ(dir_.read("GOLF.LSD"), history);
        EXPECT_FALSE(dir_.has("GOLF.TEM"));
    }
    for (long k = 0; k < 2; ++k) {
        SCOPED_TRACE("operation " + std::to_string(k) + " refused");
        dir_.write("GOLF.LSD", history);
        FillingDisk disk;
        disk.failOperation = k;
        const Result<> error = updateLowScoreHistory(l, disk);
        ASSERT_FALSE(error);
        EXPECT_EQ(error.failure().reason, systemErrorText(EIO));
        EXPECT_EQ(dir_.read("GOLF.LSD"), history);
        EXPECT_FALSE(dir_.has("GOLF.TEM"));
    }
    ASSERT_TRUE(updateLowScoreHistory(l));
    EXPECT_EQ(dir_.read("GOLF.LSD"), updated);
}

}  // namespace
}  // namespace scorvale::reliability
