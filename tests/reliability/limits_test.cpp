// League files with absurd numbers: the most players and games the counts
// allow, counts beyond the lists, lines of a megabyte. Each loads or is
// refused with the damage message, in memory that follows what the files
// hold; the loads run in a child with a cap on its address space.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "league/league_files.h"
#include "reliability_support.h"

namespace scorvale::reliability {
namespace {

std::string lines(const std::vector<std::string>& ls) {
    std::string s;
    for (const std::string& l : ls) s += l + "\r\n";
    return s;
}

std::string namesFile(int maxPlayers, int games, int highest, int names, bool withLimits) {
    std::string s = lines({" " + std::to_string(maxPlayers) + " ", " " + std::to_string(games) + " ", " 0 ",
                           " " + std::to_string(highest) + " ", " 71.5 ", " 125 ", "Limits", " .8 "});
    s.reserve(s.size() + static_cast<std::size_t>(names) * 20);
    for (int p = 1; p <= names; ++p) s += "Player " + std::to_string(p) + "\r\n";
    if (withLimits) {
        for (int p = 1; p <= names; ++p) s += " 36.4 \r\n";
    }
    return s;
}

// Season records, then each player's count and that many games.
std::string scoresFile(int players, const std::function<int(int)>& countOf,
                       const std::function<int(int)>& gamesWritten) {
    std::string s = lines({"72", "1", "65", "2"});
    for (int p = 1; p <= players; ++p) {
        s += std::to_string(countOf(p)) + "\r\n";
        for (int g = 1; g <= gamesWritten(p); ++g)
            s += std::to_string(70 + g % 40) + "\r\nJun 14, 2026\r\n 125 \r\n71.5\r\n";
    }
    return s;
}

const std::string noPlayers = lines({"32000", "0", "32000", "0"});
const std::string goodToday = lines({"06-15-2026", " 72 ", " 1 ", " 65 ", " 2 "});

struct Case {
    const char* name;
    std::function<std::string()> names, scores, today;
    // "" when the set loads without a message, else the file the message names.
    const char* damagedFile;
    const char* description;
    std::function<void(const LeagueData&)> check;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LimitsTest : public ::testing::TestWithParam<Case> {};

// Loads in a child whose address space is capped, so that an allocation the
// files do not justify fails the test instead of the machine.
TEST_P(LimitsTest, LoadsOrIsRefusedWithinBoundedMemory) {
    const Case& c = GetParam();
    ScratchDir dir;
    dir.write("GOLF.NAM", c.names());
    dir.write("GOLF.SCR", c.scores());
    dir.write("GOLF.HLD", c.today());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#ifndef SCORVALE_ADDRESS_SANITIZER
        const rlimit cap{1024UL << 20, 1024UL << 20};
        setrlimit(RLIMIT_AS, &cap);
#endif
        LeagueData l;
        l.leagueName = "GOLF";
        l.dataDir = dir.dataDir();
        l.today = "06-15-2026";
        const std::vector<Message> messages = loadLeagueFileCollect(l);
        expectModelHolds(l);
        if (c.damagedFile[0] == '\0') {
            EXPECT_TRUE(messages.empty()) << messages.front().text;
        } else {
            EXPECT_EQ(messages.size(), 1U);
            if (!messages.empty()) {
                EXPECT_EQ(messages[0].title, "Error!");
                EXPECT_EQ(messages[0].text, std::string(c.description) + " error occured while loading file " +
                                                c.damagedFile + "! The data in this file is corrupt and unreliable.");
            }
        }
        if (c.check) c.check(l);
        // Whatever was read is written back and reads back whole.
        UnsyncedOps ops;
        EXPECT_TRUE(saveLeagueFile(l, ops));
        LeagueData again;
        again.leagueName = "GOLF";
        again.dataDir = dir.dataDir();
        again.today = l.today;
        EXPECT_TRUE(loadLeagueFileCollect(again).empty());
        EXPECT_EQ(test::stored(again), test::stored(l));
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the load died with signal " << WTERMSIG(status) << " (out of memory?)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's failures above";
}

const int most = 32767;

INSTANTIATE_TEST_SUITE_P(
    AbsurdFiles, LimitsTest,
    ::testing::Values(
        Case{"MostPlayersOneWithMostGames", [] { return namesFile(most, most, most, most, true); },
             [] {
                 return scoresFile(
                     most, [](int p) { return p == 1 ? most : p % 3; }, [](int p) { return p == 1 ? most : p % 3; });
             },
             [] { return goodToday; }, "", "",
             [](const LeagueData& l) {
                 EXPECT_EQ(l.highestPlayer, most);
                 EXPECT_EQ(l.gameCount(1), most);
                 EXPECT_EQ(l.gameCount(most), most % 3);
                 EXPECT_EQ(l.player(most).name, "Player 32767");
                 EXPECT_EQ(l.todayLowNet, 65);
             }},
        Case{"EveryCountAtTheMostButTheGamesMissing", [] { return namesFile(most, most, most, most, false); },
             [] {
                 return scoresFile(
                     most, [](int) { return most; }, [](int) { return 0; });
             },
             [] { return goodToday; }, "GOLF.SCR", "Input past end of file",
             // The counts that follow read as games until the file ends.
             [](const LeagueData& l) { EXPECT_EQ(l.gameCount(1), (most - 1) / 4); }},
        Case{"ScoresFileEndsInsideAHugeCount", [] { return namesFile(most, most, 3, 3, false); },
             [] {
                 return scoresFile(
                     1, [](int) { return most; }, [](int) { return 2; });
             },
             [] { return goodToday; }, "GOLF.SCR", "Input past end of file",
             [](const LeagueData& l) {
                 EXPECT_EQ(l.gameCount(1), 2);
                 EXPECT_LE(l.player(1).games.capacity(), 2U);
             }},
        Case{"CountLargerThanTheGameList", [] { return namesFile(4, 6, 2, 2, false); },
             [] {
                 return scoresFile(
                     2, [](int p) { return p == 1 ? most : 1; }, [](int p) { return p == 1 ? 6 : 1; });
             },
             [] { return goodToday; }, "GOLF.SCR", "Subscript out of range",
             [](const LeagueData& l) { EXPECT_EQ(l.gameCount(1), 6); }},
        Case{"CountBeyondSixteenBits", [] { return namesFile(4, 6, 1, 1, false); },
             [] {
                 return scoresFile(
                     1, [](int) { return 40000; }, [](int) { return 0; });
             },
             [] { return goodToday; }, "GOLF.SCR", "Overflow", nullptr},
        Case{"HighestPlayerLargerThanTheList", [] { return namesFile(3, 6, most, 3, false); },
             [] {
                 return scoresFile(
                     3, [](int) { return 0; }, [](int) { return 0; });
             },
             [] { return goodToday; }, "GOLF.NAM", "Subscript out of range",
             [](const LeagueData& l) { EXPECT_EQ(l.highestPlayer, 3); }},
        Case{"PlayersAndGamesBeyondSixteenBits", [] { return namesFile(99999, 99999, 1, 1, false); },
             [] { return noPlayers; }, [] { return goodToday; }, "GOLF.NAM", "Overflow", nullptr},
        Case{"NameOfAMegabyte",
             [] {
                 return lines({" 2 ", " 6 ", " 0 ", " 1 ", " 71.5 ", " 125 ", "H", " .8 ", std::string(1 << 20, 'N')});
             },
             [] {
                 return scoresFile(
                     1, [](int) { return 1; }, [](int) { return 1; });
             },
             [] { return goodToday; }, "", "",
             [](const LeagueData& l) { EXPECT_EQ(l.player(1).name.size(), 1U << 20); }},
        Case{"NumberLineOfAMegabyte",
             [] {
                 return lines({" 2 ", " 6 ", std::string(1 << 20, '9'), " 1 "});
             },
             [] { return noPlayers; }, [] { return goodToday; }, "GOLF.NAM", "Overflow", nullptr},
        Case{"BlanksOfAMegabyteBeforeACount", [] { return namesFile(2, 6, 1, 1, false); },
             [] {
                 return lines(
                     {"72", "1", "65", "2", std::string(1 << 20, ' ') + "1", "80", "Jun 15, 2026", " 125 ", "71.5"});
             },
             [] { return goodToday; }, "", "", [](const LeagueData& l) { EXPECT_EQ(l.gameCount(1), 1); }},
        Case{"TodayFileOfOneMegabyteLine", [] { return namesFile(2, 6, 1, 1, false); },
             [] {
                 return scoresFile(
                     1, [](int) { return 0; }, [](int) { return 0; });
             },
             [] { return std::string(1 << 20, '7'); }, "", "",
             [](const LeagueData& l) { EXPECT_EQ(l.todayLowGross, noScore); }}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace scorvale::reliability
