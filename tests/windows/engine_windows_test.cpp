// The league files as a Windows user has them: a data directory written with
// backslashes (and a blank), CR LF line ends, names in any letter case, and
// the comma as decimal separator. Built only for Windows and run under Wine.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "league/file_system.h"
#include "league/league_files.h"
#include "league/league_lock.h"
#include "league_fixture.h"

namespace scorvale {
namespace {

class WindowsLeagueFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH + 1] = {};
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0U);
        static int counter = 0;
        dataDir_ = std::string(temp) + "Scorvale League " + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(counter++) + "\\";
        ASSERT_TRUE(CreateDirectoryA(dataDir_.c_str(), nullptr));
    }
    void TearDown() override {
        for (const std::string& name : names()) DeleteFileA((dataDir_ + name).c_str());
        RemoveDirectoryA(dataDir_.c_str());
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dataDir_ + "*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return out;
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) out.emplace_back(found.cFileName);
        } while (FindNextFileA(h, &found));
        FindClose(h);
        return out;
    }
    std::string bytes(const std::string& name) const {
        std::ifstream in(dataDir_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    LeagueData league(const std::string& name, char separator) const {
        LeagueData l = test::makeLeague(3, 6, 125.0F, 0.8F);
        l.leagueName = name;
        l.dataDir = dataDir_;
        l.regional.decimalSeparator = separator;
        l.defaultRating = 71.5F;
        l.pageHeading = "Spring League";
        test::addPlayer(l, 1, "Ann",
                        {test::game(82, 71.5F, 125.0F, "Mar 05, 2026"), test::game(90, 70.2F, 113.5F, "Mar 12, 2026")},
                        18.4F);
        test::addPlayer(l, 3, "Bob", {test::game(95, 69.8F, 130.0F, "03-05-2026")});
        l.todayLowGross = 95;
        l.todayLowGrossPlayer = 3;
        return l;
    }

    static void expectCrLfOnly(const std::string& text) {
        ASSERT_FALSE(text.empty());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
            }
            if (text[i] == '\r' && i + 1 < text.size()) {
                EXPECT_EQ(text[i + 1], '\n') << "bare CR at " << i;
            }
        }
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }

    std::string dataDir_;
};

TEST_F(WindowsLeagueFiles, SavedUnderABackslashPathWithCrLfAndCommasAndReadBack) {
    const LeagueData saved = league("GOLF", ',');
    EXPECT_EQ(directorySeparator(), '\\');
    EXPECT_EQ(leagueFilePath(saved, namesExtension), dataDir_ + "GOLF.NAM");
    ASSERT_TRUE(saveLeagueFile(saved));

    const std::string names = bytes("GOLF.NAM");
    expectCrLfOnly(names);
    expectCrLfOnly(bytes("GOLF.SCR"));
    expectCrLfOnly(bytes("GOLF.HLD"));
    EXPECT_NE(names.find("\r\n 71,5 \r\n"), std::string::npos) << names;
    EXPECT_NE(names.find("\r\n ,8 \r\n"), std::string::npos) << names;

    LeagueData loaded = test::makeLeague(1, 1);
    loaded.leagueName = "GOLF";
    loaded.dataDir = dataDir_;
    loaded.regional.decimalSeparator = ',';
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(loaded.defaultRating, 71.5F);
    EXPECT_EQ(loaded.handicapFraction, 0.8F);
    EXPECT_EQ(loaded.player(1).maxIndex, 18.4F);
    ASSERT_EQ(loaded.player(1).games.size(), 2U);
    EXPECT_EQ(loaded.player(1).games[1].slope, 113.5F);
    EXPECT_EQ(loaded.player(1).games[1].rating, 70.2F);
    EXPECT_EQ(loaded.player(3).games[0].date, "03-05-2026");
}

TEST_F(WindowsLeagueFiles, NamesMatchWithoutRegardToCase) {
    ASSERT_TRUE(saveLeagueFile(league("golf", '.')));
    LeagueData loaded = test::makeLeague(1, 1);
    loaded.leagueName = "GOLF";
    loaded.dataDir = dataDir_;
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(loaded.player(3).name, "Bob");

    // Saving under the other spelling replaces the set: one file of each kind.
    ASSERT_TRUE(saveLeagueFile(loaded));
    EXPECT_EQ(listFilesWithExtension(dataDir_, ".nam").size(), 1U);
    EXPECT_EQ(listFilesWithExtension(dataDir_, ".SCR").size(), 1U);
    EXPECT_EQ(names().size(), 3U);
    EXPECT_TRUE(fileExists(dataDir_ + "Golf.Nam"));
    EXPECT_TRUE(directoryExists(dataDir_));
    EXPECT_TRUE(directoryExists(dataDir_.substr(0, dataDir_.size() - 1)));
}

TEST_F(WindowsLeagueFiles, TodaysLowScoresReplaceTheirRecordInTheHistory) {
    LeagueData l = league("GOLF", ',');
    ASSERT_TRUE(updateLowScoreHistory(l));
    l.todayLowGross = 80;
    l.todayLowGrossPlayer = 1;
    ASSERT_TRUE(updateLowScoreHistory(l));
    const std::string history = bytes("GOLF.LSD");
    expectCrLfOnly(history);
    EXPECT_EQ(history.rfind("03-05-2026:\r\n"), 0U) << history;
    EXPECT_EQ(history.find("03-05-2026:", 1), std::string::npos) << "one record per day: " << history;
    EXPECT_NE(history.find("Lowest gross score= 80 earned by Ann\r\n"), std::string::npos) << history;
    EXPECT_EQ(names().size(), 1U) << "no temporary left";
}

// The store's locks and its commit marker with the Windows calls: shared
// and exclusive commit locks, a lock file that cannot be used, a reader
// that reads through a cut-off commit without changing it, and a marker
// that names a file elsewhere.
TEST_F(WindowsLeagueFiles, TheStoreLocksAndChecksItsMarkerOnWindows) {
    {
        CommitLock first, second, writer;
        ASSERT_TRUE(first.acquire(dataDir_, "GOLF", CommitLock::Mode::shared));
        ASSERT_TRUE(second.acquire(dataDir_, "GOLF", CommitLock::Mode::shared));
        EXPECT_FALSE(writer.acquire(dataDir_, "GOLF", CommitLock::Mode::exclusive, std::chrono::milliseconds(50)));
        EXPECT_EQ(writer.refusal(), "GOLF is being saved or read by another Scorvale program; try again in a moment");
        first.release();
        second.release();
        EXPECT_TRUE(writer.acquire(dataDir_, "GOLF", CommitLock::Mode::exclusive, std::chrono::milliseconds(2000)));
    }
    EXPECT_TRUE(names().empty()) << "the commit lock's file goes with its last user";

    ASSERT_TRUE(CreateDirectoryA((dataDir_ + "GOLF.LCK").c_str(), nullptr));
    {
        LeagueLock lock;
        EXPECT_FALSE(lock.acquire(dataDir_, "GOLF"));
        EXPECT_EQ(lock.refusal().rfind("GOLF cannot be locked: its lock file ", 0), 0U) << lock.refusal();
        EXPECT_FALSE(saveLeagueFile(league("GOLF", '.')));
    }
    ASSERT_TRUE(RemoveDirectoryA((dataDir_ + "GOLF.LCK").c_str()));

    const LeagueData oldLeague = league("GOLF", '.');
    ASSERT_TRUE(saveLeagueFile(oldLeague));
    const std::string oldNames = bytes("GOLF.NAM");
    LeagueData newLeague = oldLeague;
    newLeague.player(1).name = "Anne";
    ASSERT_TRUE(saveLeagueFile(newLeague));
    const std::string newNames = bytes("GOLF.NAM");
    {
        std::ofstream(dataDir_ + "GOLF.NAM", std::ios::binary | std::ios::trunc) << oldNames;
        std::ofstream(dataDir_ + "GOLF.NAM.new", std::ios::binary) << newNames;
        std::ofstream(dataDir_ + "GOLF.commit", std::ios::binary) << "GOLF.NAM\tGOLF.NAM.new\r\n";
    }
    LeagueData read = test::makeLeague(1, 1);
    read.leagueName = "GOLF";
    read.dataDir = dataDir_;
    EXPECT_TRUE(loadLeagueFileCollect(read).empty());
    EXPECT_EQ(read.player(1).name, "Anne");
    EXPECT_EQ(bytes("GOLF.NAM"), oldNames) << "a reader changes nothing";
    {
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(dataDir_, "GOLF"));
        LeagueData opened = read;
        EXPECT_TRUE(loadLeagueFileCollect(opened).empty());
        EXPECT_EQ(bytes("GOLF.NAM"), newNames);
        EXPECT_EQ(names().size(), 4U) << "the set and the lock file";
    }

    // A marker that names a file outside the league is not followed.
    char temp[MAX_PATH + 1] = {};
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0U);
    const std::string outside = std::string(temp) + "scorvale-outside-" + std::to_string(GetCurrentProcessId());
    std::ofstream(outside, std::ios::binary) << "the user's own file";
    std::ofstream(outside + ".bait", std::ios::binary) << "planted";
    std::ofstream(dataDir_ + "GOLF.commit", std::ios::binary) << outside << "\t" << outside << ".bait\r\n";
    {
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(dataDir_, "GOLF"));
        LeagueData opened = read;
        const std::vector<Message> told = loadLeagueFileCollect(opened);
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].text.find("GOLF.commit was not followed"), std::string::npos) << told[0].text;
    }
    EXPECT_EQ(bytes("GOLF.NAM"), newNames);
    std::ifstream victim(outside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()),
              "the user's own file");
    victim.close();
    DeleteFileA(outside.c_str());
    DeleteFileA((outside + ".bait").c_str());
}

}  // namespace
}  // namespace scorvale
