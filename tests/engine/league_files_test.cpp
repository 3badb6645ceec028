// The league file set on real files in a temporary directory: exact bytes,
// round trips, damaged files, the history, failing writes and crash recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_reader.h"
#include "league/file_system.h"
#include "league/league_files.h"
#include "league/league_lock.h"
#include "league/numbers.h"
#include "league/text_compare.h"
#include "league_fixture.h"

namespace scorvale {
namespace {

namespace fs = std::filesystem;
using test::RecordingMessenger;

#ifdef _WIN32
constexpr int diskFull = 112;    // ERROR_DISK_FULL
constexpr int accessDenied = 5;  // ERROR_ACCESS_DENIED
#else
constexpr int diskFull = 28;      // ENOSPC
constexpr int accessDenied = 13;  // EACCES
#endif

const std::string corruptTail = "! The data in this file is corrupt and unreliable.";

std::string damaged(const std::string& description, const std::string& file) {
    return description + " error occured while loading file " + file + corruptTail;
}

// ---------------------------------------------------------------- fixture

class LeagueFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("scorvale-files-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
        dataDir_ = dir_.string() + directorySeparator();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return dataDir_ + name; }
    void put(const std::string& name, const std::string& bytes) const {
        // A fresh file, not a truncated one: some file systems push a
        // truncated file to the disk when it is closed, which is slow.
        std::error_code ec;
        fs::remove(dir_ / name, ec);
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool has(const std::string& name) const { return fs::exists(dir_ / name); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // An empty record as the program holds it before a league is opened.
    LeagueData blank(const std::string& name = "GOLF") const {
        LeagueData l;
        l.dataDir = dataDir_;
        l.leagueName = name;
        l.today = "03-19-2026";
        l.clearRecords();
        return l;
    }

    // Four slots, player 2 deleted, a negative reservedValue, fraction .8.
    LeagueData sample(char decimalSeparator = '.') const {
        LeagueData l = blank();
        l.regional.decimalSeparator = decimalSeparator;
        l.maxPlayers = 4;
        l.gamesPerPlayer = 6;
        l.reservedValue = -1.5F;
        l.defaultRating = 71.5F;
        l.defaultSlope = 125.0F;
        l.pageHeading = "Spring League";
        l.handicapFraction = 0.8F;
        l.createLists();
        l.player(1).name = "Ann";
        l.player(1).maxIndex = 18.4F;
        l.player(1).games = {test::game(82, 71.5F, 125.0F, "Mar 05, 2026"),
                             test::game(90, 70.2F, 113.5F, "Mar 12, 2026")};
        l.player(3).name = "Bob";
        l.player(3).games = {test::game(95, 69.8F, 130.0F, "03-19-2026")};
        l.highestPlayer = 3;
        l.seasonLowGross = 82;
        l.seasonLowGrossPlayer = 1;
        l.todayLowGross = 95;
        l.todayLowGrossPlayer = 3;
        return l;
    }

    // The scores file that a full save writes of this record, in a
    // directory of its own.
    std::string fullSaveScores(const LeagueData& l) const {
        const fs::path twin = dir_ / "twin";
        fs::create_directories(twin);
        LeagueData copy = l;
        copy.dataDir = twin.string() + directorySeparator();
        EXPECT_TRUE(saveLeagueFile(copy));
        const std::string scores = get("twin/GOLF.SCR");
        fs::remove_all(twin);
        return scores;
    }

    std::map<std::string, std::string> leagueSet() const {
        return {{"NAM", get("GOLF.NAM")}, {"SCR", get("GOLF.SCR")}, {"HLD", get("GOLF.HLD")}};
    }

    fs::path dir_;
    std::string dataDir_;
};

const std::string sampleNames =
    " 4 \r\n 6 \r\n-1.5 \r\n 3 \r\n 71.5 \r\n 125 \r\nSpring League\r\n .8 \r\n"
    "Ann\r\n\r\nBob\r\n 18.4 \r\n 0 \r\n 0 \r\n";
const std::string sampleScores =
    "82\r\n1\r\n32000\r\n0\r\n"
    "2\r\n82\r\nMar 05, 2026\r\n 125 \r\n71.5\r\n90\r\nMar 12, 2026\r\n 113.5 \r\n70.2\r\n"
    "0\r\n"
    "1\r\n95\r\n03-19-2026\r\n 130 \r\n69.8\r\n";
const std::string sampleToday = "03-19-2026\r\n 95 \r\n 3 \r\n 32000 \r\n 0 \r\n";

// Whatever was read, nothing later may trip over the record.
void expectUsable(const LeagueData& l) {
    ASSERT_GE(l.maxPlayers, 1);
    ASSERT_GE(l.gamesPerPlayer, 1);
    ASSERT_EQ(l.players.size(), static_cast<std::size_t>(l.maxPlayers) + 1);
    ASSERT_GE(l.highestPlayer, 0);
    ASSERT_LE(l.highestPlayer, l.maxPlayers);
    for (const Player& p : l.players) {
        ASSERT_LE(p.games.size(), static_cast<std::size_t>(l.gamesPerPlayer));
        for (const Game& g : p.games) ASSERT_NE(g.score, 0);
    }
}

// ---------------------------------------------------------------- saving

// What stops a reader is told as the one failure type: the file's own name,
// its path and the damage's description, the first failure kept.
TEST_F(LeagueFilesTest, AReadersFailureNamesTheFileItRead) {
    put("GOLF.TDY", "12\r\nnot a number\r\n");
    const struct {
        std::string name, description;
        std::function<void(FileReader&)> read;
    } cases[] = {
        {"GOLF.NAM", fileNotFoundText, [](FileReader&) {}},
        {"GOLF.TDY", pastEndText, [](FileReader& in) { (void)in.text(), (void)in.text(), (void)in.text(); }},
        {"GOLF.TDY", typeMismatchText, [](FileReader& in) { (void)in.text(), (void)in.field(), (void)in.text(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        FileReader in;
        in.open(path(c.name));
        c.read(in);
        ASSERT_TRUE(in.failure());
        EXPECT_EQ(in.failure()->fileName, c.name);
        EXPECT_EQ(in.failure()->path, path(c.name));
        EXPECT_EQ(in.failure()->reason, c.description);
        // Later reads fail on the first failure.
        EXPECT_FALSE(in.text());
        EXPECT_EQ(in.failure()->reason, c.description);
    }
}

TEST_F(LeagueFilesTest, SaveWritesTheExactBytesOfTheSet) {
    ASSERT_TRUE(saveLeagueFile(sample()));
    EXPECT_EQ(get("GOLF.NAM"), sampleNames);
    EXPECT_EQ(get("GOLF.SCR"), sampleScores);
    EXPECT_EQ(get("GOLF.HLD"), sampleToday);
    // No temporary or marker is left behind.
    EXPECT_EQ(entries(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
}

TEST_F(LeagueFilesTest, CommaSettingsWriteCommasInPrintFormOnly) {
    ASSERT_TRUE(saveLeagueFile(sample(',')));
    EXPECT_EQ(get("GOLF.NAM"),
              " 4 \r\n 6 \r\n-1,5 \r\n 3 \r\n 71,5 \r\n 125 \r\nSpring League\r\n ,8 \r\n"
              "Ann\r\n\r\nBob\r\n 18,4 \r\n 0 \r\n 0 \r\n");
    // Slopes in print form take the comma; ratings keep the point.
    EXPECT_EQ(get("GOLF.SCR"),
              "82\r\n1\r\n32000\r\n0\r\n"
              "2\r\n82\r\nMar 05, 2026\r\n 125 \r\n71.5\r\n90\r\nMar 12, 2026\r\n 113,5 \r\n70.2\r\n"
              "0\r\n"
              "1\r\n95\r\n03-19-2026\r\n 130 \r\n69.8\r\n");
    EXPECT_EQ(get("GOLF.HLD"), sampleToday);

    // Read back anywhere, the comma is a decimal separator.
    LeagueData loaded = blank();
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(test::stored(loaded), test::stored(sample()));
}

// Game lines are built in place; they must be the number texts the rest of
// the program writes, for ordinary and extreme values and dates of any length.
TEST_F(LeagueFilesTest, GameLinesAreThePlainAndPrintTexts) {
    const float big = 3.0e38F;
    std::vector<Game> games = {
        test::game(82, 71.5F, 125.0F, "Mar 05, 2026"),
        test::game(-7, -2.5F, -113.0F, ""),
        test::game(32767, big, -big, "a date text far longer than any that is kept in place"),
        test::game(-32768, 1e-7F, 0.05F, "1.5.26"),
        test::game(90, 70.0F, 113.25F, "Dec 31, 2025"),
    };
    // Values seen before (their texts are kept and copied), and thousands of
    // distinct ones that share the places where texts are kept.
    const std::vector<Game> firstFive = games;
    games.insert(games.end(), firstFive.begin(), firstFive.end());
    std::mt19937 rng(1213);
    std::uniform_real_distribution<float> any(-2000.0F, 2000.0F);
    std::uniform_int_distribution<int> tenths(-99999, 99999);
    for (int i = 0; i < 3000; ++i) {
        const float rating = i % 2 == 0 ? any(rng) : static_cast<float>(tenths(rng)) / 10.0F;
        const float slope = i % 3 == 0 ? std::bit_cast<float>(static_cast<std::uint32_t>(rng())) : any(rng);
        games.push_back(test::game(static_cast<Int16>(i + 1), rating, slope, "06-15-2026"));
    }
    for (const char separator : {'.', ','}) {
        LeagueData l = sample(separator);
        l.player(1).games = games;
        ASSERT_TRUE(saveLeagueFile(l));
        std::string expected = "82\r\n1\r\n32000\r\n0\r\n" + plainText(static_cast<Int16>(games.size())) + "\r\n";
        for (const Game& g : games) {
            expected += plainText(g.score) + "\r\n" + std::string(g.date) + "\r\n" + printForm(g.slope, separator) +
                        "\r\n" + plainText(g.rating) + "\r\n";
        }
        expected += "0\r\n1\r\n95\r\n03-19-2026\r\n 130 \r\n69.8\r\n";
        EXPECT_EQ(get("GOLF.SCR"), expected) << separator;
    }
}

// ---------------------------------------------------------------- a scores file left in place

// A scores file's bytes, and whether a save with the games as loaded keeps
// the file as it is.
struct ScoresShape {
    const char* what;
    std::string scores;
    bool stays;
};

// The first occurrence of `from` in `text` becomes `to`.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no " + from);
    return text.replace(at, from.size(), to);
}

// The sample's files with the scores file in other shapes, loaded twice: one
// copy saved with its games as loaded, the other in full. Both must end with
// the same bytes; the first keeps its scores file (the very file, untouched)
// only where that file was already what a save writes.
TEST_F(LeagueFilesTest, AScoresFileWrittenExactlyStaysInPlace) {
    std::string lineFeeds = sampleScores;
    for (std::size_t at = lineFeeds.find("\r\n"); at != std::string::npos; at = lineFeeds.find("\r\n", at)) {
        lineFeeds.erase(at, 1);
    }
    const std::vector<ScoresShape> cases = {
        {"as a save writes it", sampleScores, true},
        {"line feeds alone", lineFeeds, false},
        {"one lone CR", replacedOnce(sampleScores, "Mar 05, 2026\r\n", "Mar 05, 2026\r"), false},
        {"one lone LF", replacedOnce(sampleScores, "70.2\r\n", "70.2\n"), false},
        {"a blank before a score", replacedOnce(sampleScores, "\n82\r\nMar", "\n 82\r\nMar"), false},
        {"a blank after a score", replacedOnce(sampleScores, "\n82\r\nMar", "\n82 \r\nMar"), false},
        {"a leading zero", replacedOnce(sampleScores, "\n90\r\n", "\n090\r\n"), false},
        {"a rating with a trailing zero", replacedOnce(sampleScores, "71.5\r\n", "71.50\r\n"), false},
        {"a rating with a comma", replacedOnce(sampleScores, "71.5\r\n", "71,5\r\n"), false},
        {"a slope without its blanks", replacedOnce(sampleScores, " 125 \r\n", "125\r\n"), false},
        {"a rating of 1, read as the default", replacedOnce(sampleScores, "69.8\r\n", "1\r\n"), false},
        {"a count with blanks", replacedOnce(sampleScores, "\n1\r\n95", "\n 1 \r\n95"), false},
        {"a record with a blank", replacedOnce(sampleScores, "32000\r\n", " 32000\r\n"), false},
        {"an empty slot ends the games", replacedOnce(sampleScores, "\n90\r\n", "\n0\r\n"), false},
        {"empty lines after the last player", sampleScores + "\r\n\r\n", false},
        {"damaged: a line after the last player", sampleScores + "0\r\n", false},
        {"damaged: bytes after the last player", sampleScores + "x", false},
        {"no line end at the end", sampleScores.substr(0, sampleScores.size() - 2), false},
        {"damaged: cut short", sampleScores.substr(0, 40), false},
    };
    for (const ScoresShape& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        std::vector<LeagueData> leagues;
        std::vector<LeagueFileState> states;
        for (const char* copy : {"kept", "full"}) {
            fs::create_directories(dir_ / copy);
            LeagueData l = blank();
            l.dataDir = dataDir_ + copy + directorySeparator();
            put(std::string(copy) + "/GOLF.NAM", sampleNames);
            put(std::string(copy) + "/GOLF.SCR", c.scores);
            put(std::string(copy) + "/GOLF.HLD", sampleToday);
            states.emplace_back();
            loadLeagueFileCollect(l, states.back());
            leagues.push_back(std::move(l));
        }
        EXPECT_EQ(states[0].loadedScores.exact, c.stays);
        const std::string keptScores = path("kept/GOLF.SCR");
        const std::optional<FileStamp> before = fileStamp(keptScores);
        ASSERT_TRUE(before);
        ASSERT_TRUE(saveLeagueFile(leagues[0], states[0], SavedGames::asLoaded));
        ASSERT_TRUE(saveLeagueFile(leagues[1], states[1]));
        EXPECT_EQ(fileStamp(keptScores) == before, c.stays);
        for (const char* file : {"GOLF.NAM", "GOLF.SCR", "GOLF.HLD"}) {
            EXPECT_EQ(get(std::string("kept/") + file), get(std::string("full/") + file)) << file;
        }
        EXPECT_EQ(get("kept/GOLF.SCR"), c.stays ? c.scores : get("full/GOLF.SCR"));
        // A damaged file is kept aside either way.
        std::vector<std::string> names[2];
        for (int i = 0; i < 2; ++i) {
            for (const auto& e : fs::directory_iterator(dir_ / (i == 0 ? "kept" : "full"))) {
                names[i].push_back(e.path().filename().string());
            }
            std::sort(names[i].begin(), names[i].end());
        }
        EXPECT_EQ(names[0], names[1]);
    }
}

// Whatever the scores file holds that differs from the record when it is
// saved, the file is written: the records, the player count, the decimal
// separator, and the file on disk itself changed or replaced since the load.
TEST_F(LeagueFilesTest, AScoresFileIsWrittenWhenWhatItHoldsHasChanged) {
    const std::string otherScores = replacedOnce(sampleScores, "\n90\r\n", "\n91\r\n");  // the same size
    struct Case {
        const char* what;
        std::function<void(LeagueData&)> change;
    };
    const std::vector<Case> cases = {
        {"a season record", [](LeagueData& l) { l.seasonLowNet = 70; }},
        {"a season record's holder", [](LeagueData& l) { l.seasonLowGrossPlayer = 3; }},
        {"the player count", [](LeagueData& l) { l.highestPlayer = 4; }},
        {"the decimal separator", [](LeagueData& l) { l.regional.decimalSeparator = ','; }},
        {"the file replaced by another",
         [&](LeagueData&) {
             put("GOLF.SCR.other", otherScores);
             fs::rename(dir_ / "GOLF.SCR.other", dir_ / "GOLF.SCR");
         }},
        {"the file rewritten in place, its size kept",
         [&](LeagueData&) {
             const auto when = fs::last_write_time(dir_ / "GOLF.SCR");
             std::ofstream(path("GOLF.SCR"), std::ios::binary | std::ios::in | std::ios::out) << otherScores;
             // Times a few milliseconds apart may read the same on a coarse
             // clock; an hour is not.
             fs::last_write_time(dir_ / "GOLF.SCR", when - std::chrono::hours(1));
         }},
        {"the file gone", [&](LeagueData&) { fs::remove(dir_ / "GOLF.SCR"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("GOLF.NAM", sampleNames);
        put("GOLF.SCR", sampleScores);
        put("GOLF.HLD", sampleToday);
        LeagueData l = blank();
        LeagueFileState files;
        ASSERT_TRUE(loadLeagueFileCollect(l, files).empty());
        ASSERT_TRUE(files.loadedScores.exact);
        c.change(l);
        const std::string full = fullSaveScores(l);
        ASSERT_TRUE(saveLeagueFile(l, files, SavedGames::asLoaded));
        EXPECT_EQ(get("GOLF.SCR"), full);
        EXPECT_NE(get("GOLF.SCR"), otherScores);
    }
}

// The game that lies across the reader's first buffer edge (64 KiB) is read
// the general way; a line of it that a save would write otherwise must still
// make the file be written.
TEST_F(LeagueFilesTest, AGameAcrossTheBufferEdgeIsCheckedAlike) {
    LeagueData l = sample();
    l.gamesPerPlayer = 5000;
    l.createLists();
    l.player(1).name = "Ann";
    // 31 bytes a game from byte 23 on: game 2113 starts at 65526, and the
    // edge falls in its date.
    l.player(1).games.assign(4000, test::game(82, 71.5F, 125.0F, "Mar 05, 2026"));
    l.highestPlayer = 1;
    ASSERT_TRUE(saveLeagueFile(l));
    const std::string names = get("GOLF.NAM");
    const std::string scores = get("GOLF.SCR");
    const std::size_t across = 23 + 31 * 2113;
    ASSERT_EQ(scores.compare(across, 31, "82\r\nMar 05, 2026\r\n 125 \r\n71.5\r\n"), 0);
    ASSERT_LT(across, 64U * 1024);
    ASSERT_GT(across + 31, 64U * 1024);
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string s = scores;
        return s.replace(s.find(from, across), from.size(), to);
    };
    const std::vector<ScoresShape> cases = {
        {"as written", scores, true},
        {"a blank before its score", edited("82\r\n", " 82\r\n"), false},
        {"its slope without blanks", edited(" 125 \r\n", "125\r\n"), false},
        {"its rating with a trailing zero", edited("71.5\r\n", "71.50\r\n"), false},
        {"its rating of 1", edited("71.5\r\n", "1\r\n"), false},
        {"its date ended by a line feed alone", edited("2026\r\n", "2026\n"), false},
    };
    for (const ScoresShape& c : cases) {
        SCOPED_TRACE(c.what);
        put("GOLF.NAM", names);
        put("GOLF.SCR", c.scores);
        LeagueData loaded = blank();
        LeagueFileState files;
        ASSERT_TRUE(loadLeagueFileCollect(loaded, files).empty());
        EXPECT_EQ(files.loadedScores.exact, c.stays);
        const std::string full = fullSaveScores(loaded);
        ASSERT_TRUE(saveLeagueFile(loaded, files, SavedGames::asLoaded));
        EXPECT_EQ(get("GOLF.SCR"), full);
        EXPECT_EQ(get("GOLF.SCR") == c.scores, c.stays);
    }
}

// Leagues that the program writes, large enough that games lie across the
// reader's buffer edges, with extreme values and dates of any length, under
// both separators: each reads back as written exactly, and a save with the
// games as loaded leaves its scores file as it is.
TEST_F(LeagueFilesTest, EveryScoresFileTheProgramWritesReadsAsExact) {
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> score(-32768, 32767);
    std::uniform_real_distribution<float> any(-500.0F, 500.0F);
    std::uniform_int_distribution<int> tenths(500, 800);
    const std::vector<std::string> dates = {"Mar 05, 2026", "06-15-2026", "", "1.5.26",
                                            "a date text far longer than any that is kept in place"};
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        LeagueData l = sample(separator);
        l.maxPlayers = 60;
        l.gamesPerPlayer = 120;
        l.createLists();
        for (int p = 1; p <= 60; ++p) {
            l.player(p).name = "P" + std::to_string(p);
            for (int g = 0; g < 120; ++g) {
                Int16 s = static_cast<Int16>(score(rng));
                if (s == 0) s = 1;
                const float rating = g % 4 == 0 ? any(rng) : static_cast<float>(tenths(rng)) / 10.0F;
                float slope = g % 5 == 0 ? any(rng) : static_cast<float>(tenths(rng) / 5);
                if (g % 7 == 0) slope = std::bit_cast<float>(static_cast<std::uint32_t>(rng()) & 0x7F7FFFFFU);
                l.player(p).games.push_back(test::game(s, rating == 1.0F ? 2.0F : rating, slope,
                                                       dates[static_cast<std::size_t>(g) % dates.size()]));
            }
        }
        l.highestPlayer = 60;
        l.seasonLowNet = -40;
        l.seasonLowNetPlayer = 7;
        ASSERT_TRUE(saveLeagueFile(l));
        const std::string written = get("GOLF.SCR");
        ASSERT_GT(written.size(), 3U * 64 * 1024);

        LeagueData loaded = blank();
        loaded.regional.decimalSeparator = separator;
        LeagueFileState files;
        ASSERT_TRUE(loadLeagueFileCollect(loaded, files).empty());
        EXPECT_TRUE(files.loadedScores.exact);
        const std::optional<FileStamp> before = fileStamp(path("GOLF.SCR"));
        ASSERT_TRUE(saveLeagueFile(loaded, files, SavedGames::asLoaded));
        EXPECT_EQ(fileStamp(path("GOLF.SCR")), before);
        EXPECT_EQ(get("GOLF.SCR"), written);

        // Read with the other separator, the slopes are not what a save
        // would write: the file is written again.
        LeagueData other = blank();
        other.regional.decimalSeparator = separator == '.' ? ',' : '.';
        LeagueFileState otherFiles;
        ASSERT_TRUE(loadLeagueFileCollect(other, otherFiles).empty());
        EXPECT_FALSE(otherFiles.loadedScores.exact);
    }
}

TEST_F(LeagueFilesTest, SaveThenLoadGivesBackTheLeague) {
    LeagueData original = sample();
    original.player(1).games.push_back(test::game(77, 68.3F, 121.25F, "Dec 31, 2025"));
    original.player(3).maxIndex = 0.4F;
    original.seasonLowNet = -3;
    original.seasonLowNetPlayer = 3;
    original.todayLowNet = 70;
    original.todayLowNetPlayer = 1;
    ASSERT_TRUE(saveLeagueFile(original));

    LeagueData loaded = blank();
    loaded.maxPlayers = 50;  // an earlier league's lists do not survive
    loaded.gamesPerPlayer = 20;
    loaded.createLists();
    loaded.player(4).name = "Old";
    RecordingMessenger messenger;
    loadLeagueFile(loaded, messenger);
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_EQ(test::stored(loaded), test::stored(original));
    EXPECT_TRUE(loaded.player(2).name.empty());
}

TEST_F(LeagueFilesTest, SavingReplacesTheFileInAnyLetterCase) {
#ifndef _WIN32
    put("golf.nam", "old");
    put("Golf.Scr", "old");
    ASSERT_TRUE(saveLeagueFile(sample()));
    EXPECT_EQ(get("golf.nam"), sampleNames);
    EXPECT_EQ(get("Golf.Scr"), sampleScores);
    EXPECT_EQ(entries(), (std::vector<std::string>{"GOLF.HLD", "Golf.Scr", "golf.nam"}));
#else
    GTEST_SKIP() << "names never differ only in case here";
#endif
}

// ---------------------------------------------------------------- loading

TEST_F(LeagueFilesTest, FilesAreFoundWithoutRegardToLetterCase) {
    put("golf.nam", sampleNames);
    put("Golf.scr", sampleScores);
    put("gOLF.hld", sampleToday);
    LeagueData loaded = blank("GOLF");
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(test::stored(loaded), test::stored(sample()));
    EXPECT_TRUE(fileExists(leagueFilePath(loaded, ".NAM")));
    EXPECT_EQ(leagueFilePath(loaded, ".LSD"), path("GOLF.LSD"));
}

TEST_F(LeagueFilesTest, EveryLineEndingReadsAlike) {
    for (const std::string ending : {"\n", "\r"}) {
        auto convert = [&](std::string s) {
            std::string out;
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
                    out += ending;
                    ++i;
                } else {
                    out += s[i];
                }
            }
            return out;
        };
        put("GOLF.NAM", convert(sampleNames));
        put("GOLF.SCR", convert(sampleScores));
        // The last line may lack its ending.
        std::string today = convert(sampleToday);
        today.pop_back();
        put("GOLF.HLD", today);
        LeagueData loaded = blank();
        EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
        EXPECT_EQ(test::stored(loaded), test::stored(sample()));
    }
}

// Lines longer than the read buffer, and line ends split across its edge.
TEST_F(LeagueFilesTest, LinesAcrossTheReadBufferEdge) {
    const std::size_t edge = 64 * 1024;
    const std::string settings = " 4 \r\n 6 \r\n-1.5 \r\n 3 \r\n 71.5 \r\n 125 \r\n";
    for (const std::string ending : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(ending == "\r\n" ? "CR LF" : ending == "\r" ? "CR" : "LF");
        // The heading's line end starts on the last byte of the first buffer.
        const std::string heading(edge - 1 - settings.size(), 'h');
        const std::string longName(3 * edge + 17, 'n');
        put("GOLF.NAM", settings + heading + ending + " .8 " + ending + longName + ending + ending + "Bob" + ending +
                            " 18.4 \r\n 0 \r\n 0 \r\n");
        put("GOLF.SCR", sampleScores);
        put("GOLF.HLD", sampleToday);
        LeagueData l = blank();
        EXPECT_TRUE(loadLeagueFileCollect(l).empty());
        EXPECT_EQ(l.pageHeading, heading);
        EXPECT_EQ(l.handicapFraction, 0.8F);
        EXPECT_EQ(l.player(1).name, longName);
        EXPECT_EQ(l.player(2).name, "");
        EXPECT_EQ(l.player(3).name, "Bob");
        EXPECT_EQ(l.player(1).maxIndex, 18.4F);
    }
}

// Games read straight from the read buffer match the line by line reading
// of the same bytes (the loader with its quick readers off): the same games, bit for bit,
// and the same damage messages. A large file has games of every sound shape
// across the buffer's edges; many small ones also hold shapes that damage
// the file or shift its lines.
TEST_F(LeagueFilesTest, GamesFromTheBufferReadAsLineByLine) {
    std::mt19937 rng(7);
    const std::vector<std::string> scores = {"72", " 95 ", "-3", "00104", "+9", "0", "\t95\t", "-32768", "32767"};
    const std::vector<std::string> numbers = {
        " 125 ", "71.5", "1", ",8", "-0", "1.5E+2", "x", "\t71.5\t", "7.", "1234567890123456", "123456789012345"};
    const std::vector<std::string> dates = {"Jan 01, 2020",
                                            "",
                                            "06-15-2026",
                                            "2026-06-15 and more text",
                                            "J",
                                            "Jn",
                                            "Sept 15, 2026",
                                            "Sept 15, 2026 ",
                                            "Jun\t15,\t2025",
                                            std::string("Jun\0 15", 7),
                                            "\x01\x0b\x0c\x0e",
                                            "\xc3\xa9t\xc3\xa9 2025"};
    // Shapes that may damage the file or move its lines.
    const std::vector<std::string> damaging = {"",      "  ",     "32768",    "123456",  "99999", "1 2",
                                               "- 5",   "7\x01",  "+.5",      ".",       "-",     "1,5",
                                               "1.2.3", " 1 25 ", "lone\rCR", "lone\nLF"};
    auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };

    auto scoresFile = [&](int players, int games, unsigned oddOneIn, bool damage) {
        std::string crlf = "82\r\n1\r\n32000\r\n0\r\n";
        auto line = [&](const std::vector<std::string>& shapes, const std::string& usual, bool odd) {
            if (odd && damage && rng() % 3 == 0) return pick(damaging) + "\r\n";
            return (odd ? pick(shapes) : usual) + "\r\n";
        };
        for (int p = 1; p <= players; ++p) {
            crlf += std::to_string(games) + "\r\n";
            for (int g = 0; g < games; ++g) {
                // Mostly the shapes the program writes, now and then any other.
                const bool odd = rng() % oddOneIn == 0;
                crlf += line(scores, std::to_string(70 + rng() % 40), odd);
                crlf += line(dates, "Jun " + std::to_string(1 + rng() % 28) + ", 2025", odd);
                crlf += line(numbers, " " + std::to_string(105 + rng() % 40) + " ", odd);
                crlf += line(numbers, std::to_string(68 + rng() % 7) + "." + std::to_string(rng() % 10), odd);
            }
        }
        return crlf;
    };
    auto readBothWays = [&](const std::string& crlf, int players, int games) {
        const std::string names = " " + std::to_string(players) + " \r\n " + std::to_string(games) + " \r\n 0 \r\n " +
                                  std::to_string(players) + " \r\n 71.5 \r\n 125 \r\nH\r\n .8 \r\n";
        std::string nameLines;
        for (int p = 1; p <= players; ++p) nameLines += "P" + std::to_string(p) + "\r\n";
        put("GOLF.NAM", names + nameLines);
        put("GOLF.HLD", sampleToday);
        put("GOLF.SCR", crlf);
        LeagueData fast = blank();
        std::vector<std::string> fastMessages;
        for (const auto& m : loadLeagueFileCollect(fast)) fastMessages.push_back(m.text);
        LeagueData general = blank();
        std::vector<std::string> generalMessages;
        for (const auto& m : loadLeagueFileCollect(general, QuickReaders::off)) generalMessages.push_back(m.text);
        EXPECT_EQ(fastMessages, generalMessages);
        EXPECT_EQ(test::stored(fast), test::stored(general));
        for (int p = 1; p <= players; ++p) {
            for (std::size_t g = 0; g < fast.player(p).games.size() && g < general.player(p).games.size(); ++g) {
                const Game& x = fast.player(p).games[g];
                const Game& y = general.player(p).games[g];
                EXPECT_EQ(std::memcmp(&x.rating, &y.rating, sizeof x.rating), 0);
                EXPECT_EQ(std::memcmp(&x.slope, &y.slope, sizeof x.slope), 0);
            }
        }
        return std::make_pair(fast.gameCount(1), fastMessages.size());
    };

    const std::string large = scoresFile(40, 400, 8, false);
    ASSERT_GT(large.size(), 4U * 64 * 1024);
    const auto [firstCount, largeMessages] = readBothWays(large, 40, 400);
    EXPECT_GT(firstCount, 0);
    EXPECT_EQ(largeMessages, 0U);

    std::size_t damaged = 0;
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        SCOPED_TRACE("small file " + std::to_string(round));
        damaged += readBothWays(scoresFile(3, 12, 3, true), 3, 12).second;
    }
    EXPECT_GT(damaged, 30U);  // the damaging shapes were met
}

// The quick reader finds a game's four line ends 64 bytes at a time. Every
// odd line end, in each of the four lines and wherever it falls about the
// 64th byte, reads as the general reader reads the same bytes.
TEST_F(LeagueFilesTest, OddLineEndsReadAsTheGeneralReaderWherever) {
    const std::vector<std::string> oddEnds = {"\r\r\n", "\rX\r\n", "\n", "\n\r\n", "\r\n\n", "\r", "\r\r"};
    // A date of digits reads as a number too, so a line end taken for
    // another still yields a game's worth of numbers.
    auto game = [](std::size_t dateLength, bool digits, int oddLine, const std::string& oddEnd) {
        const std::string date = digits ? std::string(dateLength + 1, '1') : "D" + std::string(dateLength, 'x');
        const std::string lines[4] = {"82", date, " 125 ", "71.5"};
        std::string text;
        for (int i = 0; i < 4; ++i) text += lines[i] + (i == oddLine ? oddEnd : "\r\n");
        return text;
    };
    put("GOLF.NAM", sampleNames);
    put("GOLF.HLD", sampleToday);
    for (int oddLine = 0; oddLine < 4; ++oddLine) {
        for (const std::string& oddEnd : oddEnds) {
            // The game's fourth line end moves from byte 17 to byte 77 of it.
            for (std::size_t at = 0; at <= 121 && !HasFailure(); ++at) {
                const std::size_t dateLength = at / 2;
                const bool digits = at % 2 == 1;
                SCOPED_TRACE("line " + std::to_string(oddLine) + ", end " + std::to_string(oddEnd.size()) +
                             " bytes, date of " + std::to_string(dateLength + 1) + (digits ? " digits" : ""));
                const std::string crlf = "82\r\n1\r\n32000\r\n0\r\n3\r\n" + game(dateLength, digits, -1, "") +
                                         game(dateLength, digits, oddLine, oddEnd) + game(dateLength, digits, -1, "") +
                                         "0\r\n0\r\n";
                put("GOLF.SCR", crlf);
                std::vector<std::string> messages[2];
                LeagueData read[2] = {blank(), blank()};
                for (int way = 0; way < 2; ++way) {
                    const QuickReaders quick = way == 0 ? QuickReaders::on : QuickReaders::off;
                    for (const auto& m : loadLeagueFileCollect(read[way], quick)) messages[way].push_back(m.text);
                }
                EXPECT_EQ(messages[0], messages[1]);
                EXPECT_EQ(test::stored(read[0]), test::stored(read[1]));
            }
        }
    }
}

// A game's date text comes back byte for byte however long it is, through
// copies, moves and assignments between short and long texts, and from
// its own bytes.
TEST(DateTextTest, KeepsEveryTextWhole) {
    std::vector<std::string> texts = {"", "J", "Jun 15, 2026", "06-15-2026", std::string("a\0b", 3)};
    for (std::size_t n = 10; n <= 40; ++n) texts.push_back(std::string(n, static_cast<char>('a' + n % 26)));
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            SCOPED_TRACE(std::to_string(a.size()) + " then " + std::to_string(b.size()));
            DateText d(a);
            EXPECT_EQ(d.view(), a);
            EXPECT_EQ(d.empty(), a.empty());
            DateText copy = d;
            d = b;
            EXPECT_EQ(d.view(), b);
            EXPECT_EQ(copy.view(), a);
            DateText moved = std::move(copy);
            EXPECT_EQ(moved.view(), a);
            moved = std::move(d);
            EXPECT_EQ(moved.view(), b);
            moved = moved.view().substr(moved.size() / 2);  // from its own bytes
            EXPECT_EQ(moved.view(), b.substr(b.size() / 2));
            std::swap(moved, copy);
            EXPECT_EQ(copy.view(), b.substr(b.size() / 2));
            // Written out whole, stale bytes or not.
            char out[64 + DateText::shortest + 1];
            for (const DateText* t : {&copy, &moved, &d}) {
                EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(t->putInto(out) - out)), t->view());
            }
        }
    }
}

TEST_F(LeagueFilesTest, StoredRatingOfExactlyOneBecomesTheDefault) {
    put("GOLF.NAM", sampleNames);
    put("GOLF.SCR",
        "82\r\n1\r\n32000\r\n0\r\n"
        "3\r\n82\r\nA\r\n 125 \r\n1\r\n83\r\nB\r\n 125 \r\n1.0000001\r\n84\r\nC\r\n 125 \r\n 1.000 \r\n"
        "0\r\n0\r\n");
    put("GOLF.HLD", sampleToday);
    LeagueData loaded = blank();
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    ASSERT_EQ(loaded.gameCount(1), 3);
    EXPECT_EQ(loaded.gameRating(1, 1), 71.5F);
    EXPECT_EQ(loaded.gameRating(1, 2), 1.0000001F);
    EXPECT_EQ(loaded.gameRating(1, 3), 71.5F);
}

TEST_F(LeagueFilesTest, NamesFileWithoutMaxIndexBlockLoadsWithoutMessage) {
    put("GOLF.NAM", " 4 \r\n 6 \r\n 0 \r\n 3 \r\n 71.5 \r\n 125 \r\nSpring League\r\n .8 \r\nAnn\r\n\r\nBob\r\n");
    put("GOLF.SCR", sampleScores);
    put("GOLF.HLD", sampleToday);
    LeagueData loaded = blank();
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(loaded.player(1).maxIndex, 0.0F);
    EXPECT_EQ(loaded.player(3).name, "Bob");
    EXPECT_EQ(loaded.gameCount(3), 1);
}

TEST_F(LeagueFilesTest, TodayFileOfAnotherDayLeavesNoLowScoresForToday) {
    put("GOLF.NAM", sampleNames);
    put("GOLF.SCR", sampleScores);
    put("GOLF.HLD", "03-18-2026\r\n 95 \r\n 3 \r\n 80 \r\n 1 \r\n");
    LeagueData loaded = blank();
    // Values left from a league open before.
    loaded.todayLowGross = 70;
    loaded.todayLowGrossPlayer = 2;
    loaded.todayLowNet = 60;
    loaded.todayLowNetPlayer = 2;
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(loaded.todayLowGross, noScore);
    EXPECT_EQ(loaded.todayLowGrossPlayer, 0);
    EXPECT_EQ(loaded.todayLowNet, noScore);
    EXPECT_EQ(loaded.todayLowNetPlayer, 0);

    // The date line is a field: compared up to a comma, case ignored.
    put("GOLF.HLD", "03-19-2026,x\r\n 95 \r\n 3 \r\n 80 \r\n 1 \r\n");
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(loaded.todayLowGross, 95);
    EXPECT_EQ(loaded.todayLowNetPlayer, 1);
}

TEST_F(LeagueFilesTest, ScoreOfZeroEndsThePlayersGames) {
    put("GOLF.NAM", sampleNames);
    put("GOLF.SCR",
        "82\r\n1\r\n32000\r\n0\r\n"
        "3\r\n82\r\nA\r\n 125 \r\n70\r\n0\r\nB\r\n 125 \r\n70\r\n84\r\nC\r\n 125 \r\n70\r\n"
        "0\r\n"
        "1\r\n95\r\nD\r\n 130 \r\n69.8\r\n");
    put("GOLF.HLD", sampleToday);
    LeagueData loaded = blank();
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(loaded.gameCount(1), 1);
    // The rest of the block was passed over, so player 3 still reads right.
    ASSERT_EQ(loaded.gameCount(3), 1);
    EXPECT_EQ(loaded.gameDate(3, 1), "D");
}

// Every number line of a scores file reads exactly as the line readers say,
// whatever shape it has.
TEST_F(LeagueFilesTest, NumberLinesReadAsTheLineReadersSay) {
    const std::vector<std::string> decimals = {" 113.5 ",
                                               "113,5",
                                               "-0",
                                               " .8 ",
                                               "8.",
                                               "+7.25",
                                               "-.5",
                                               "\t72\t",
                                               "0.1",
                                               "71.49999999",
                                               "1 2",
                                               "1e2",
                                               " 1.5E+07 ",
                                               "123456789012345",
                                               "1234567890123456",
                                               "0.000000000000001",
                                               "3.4028234e38",
                                               "69.8x",
                                               "",
                                               "abc",
                                               "1.2.3",
                                               "- 4",
                                               "16777217",
                                               "0.30000000000000004",
                                               "99999.99999999999"};
    const std::vector<std::string> fields = {" 72 ", "-5", "00072", "000072", "32767",  "-32768",
                                             "72,5", "+9", "\t8\t", "7e1",    " 71.5 ", "1234"};
    std::string scores = "82\r\n1\r\n32000\r\n0\r\n" + std::to_string(decimals.size() + fields.size()) + "\r\n";
    for (const std::string& d : decimals) scores += "72\r\nD\r\n" + d + "\r\n" + d + "\r\n";
    for (const std::string& f : fields) scores += f + "\r\nD\r\n1\r\n2\r\n";
    put("GOLF.NAM", " 1 \r\n 100 \r\n 0 \r\n 1 \r\n 71.5 \r\n 125 \r\nH\r\n .8 \r\nAnn\r\n");
    put("GOLF.SCR", scores);
    put("GOLF.HLD", sampleToday);

    LeagueData l = blank();
    EXPECT_TRUE(loadLeagueFileCollect(l).empty());
    ASSERT_EQ(l.gameCount(1), static_cast<Int16>(decimals.size() + fields.size()));
    auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        SCOPED_TRACE('"' + decimals[i] + '"');
        const RealRead r = readDecimalLine(decimals[i]);
        ASSERT_EQ(r.error, NumberError::none);
        const float rating = r.value == 1.0F ? l.defaultRating : r.value;
        EXPECT_TRUE(sameBits(l.player(1).games[i].slope, r.value)) << l.player(1).games[i].slope;
        EXPECT_TRUE(sameBits(l.player(1).games[i].rating, rating)) << l.player(1).games[i].rating;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE('"' + fields[i] + '"');
        const WholeRead r = readField(fields[i]);
        ASSERT_EQ(r.error, NumberError::none);
        EXPECT_EQ(l.player(1).games[decimals.size() + i].score, r.value);
    }
}

// One damaged file of the set at a time: the message, and what is loaded.
// The plain shapes the quick readers take before the general readers: they
// have always differed (a tab as a blank, a "+", a comma as the point, at
// most five digits in a scores field), and each keeps its own. Whatever a
// shape takes has the general reader's value.
TEST(PlainNumberShapes, EachQuickReaderTakesItsOwnShape) {
    const std::optional<double> none;
    struct Case {
        std::string_view text;
        // quickField, quickDecimal, readField, readDecimalLine
        std::array<std::optional<double>, 4> read;
    };
    const Case cases[] = {
        {"84", {84, 84, 84, 84}},
        {" 125 ", {125, 125, 125, 125}},
        {"\t84\t", {84, 84, none, none}},
        {"-2", {-2, -2, -2, -2}},
        {"+2", {none, 2, none, none}},
        {"-", {none, none, none, none}},
        {"", {none, none, none, none}},
        {"  ", {none, none, none, none}},
        {"71.5", {none, 71.5, 71.5, 71.5}},
        {"71,5", {none, 71.5, none, 71.5}},
        {"1.2.3", {none, none, none, none}},
        {".5", {none, 0.5, 0.5, 0.5}},
        {"5.", {none, 5, 5, 5}},
        {"-.5", {none, -0.5, -0.5, -0.5}},
        {"123456", {none, 123456, 123456, 123456}},
        {"99999", {99999, 99999, 99999, 99999}},
        {"1234567890123456", {none, none, none, none}},
        {"123456789012345", {none, 123456789012345, 123456789012345, 123456789012345}},
        {"12345678901234.5", {none, 12345678901234.5, 12345678901234.5, 12345678901234.5}},
        {"1e5", {none, none, none, none}},
        {"12 3", {none, none, none, none}},
        {"- 5", {none, none, none, none}},
        {"0", {0, 0, 0, 0}},
        {"-0.0", {none, -0.0, -0.0, -0.0}},
        {"7x", {none, none, none, none}},
        {"1.2,3", {none, none, none, none}},
    };
    const PlainShape shapes[] = {quickFieldShape, quickDecimalShape, plainFieldShape, plainDecimalShape};
    for (const Case& c : cases) {
        for (std::size_t s = 0; s < std::size(shapes); ++s) {
            PlainNumber read;
            const bool taken = scanPlainNumber(c.text.data(), c.text.data() + c.text.size(), shapes[s], read);
            EXPECT_EQ(taken, c.read[s].has_value()) << "\"" << c.text << "\" shape " << s;
            if (!taken || !c.read[s]) continue;
            EXPECT_EQ(plainValue(read), *c.read[s]) << "\"" << c.text << "\" shape " << s;
            EXPECT_EQ(plainValue(read), leadingNumber(toDecimalPoint(c.text))) << c.text;
        }
    }
}

struct DamageCase {
    const char* label;
    std::string names, scores, today;  // "-" for a missing file
    std::vector<std::string> messages;
    std::function<void(const LeagueData&)> check;
};

TEST_F(LeagueFilesTest, DamagedFilesAreReportedAndLoadingGoesOn) {
    const std::string missing = "-";
    const std::vector<DamageCase> cases = {
        // Each names file that stops before its players leaves a count the
        // scores file's blocks run past.
        {"missing names file",
         missing,
         sampleScores,
         sampleToday,
         {damaged("File not found", "GOLF.NAM"), damaged("Lines after the 0 players of GOLF.NAM", "GOLF.SCR")},
         [](const LeagueData& l) {
             // A league without players at the earlier sizes; the rest is read.
             EXPECT_EQ(l.maxPlayers, 9);
             EXPECT_EQ(l.gamesPerPlayer, 7);
             EXPECT_EQ(l.highestPlayer, 0);
             EXPECT_EQ(l.seasonLowGross, 82);
             EXPECT_EQ(l.todayLowGross, 95);
         }},
        {"missing scores file",
         sampleNames,
         missing,
         sampleToday,
         {damaged("File not found", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.player(3).name, "Bob");
             EXPECT_EQ(l.gameCount(1), 0);
             EXPECT_EQ(l.seasonLowGross, 500);  // kept from before
             EXPECT_EQ(l.todayLowGross, 95);
         }},
        {"missing today file",
         sampleNames,
         sampleScores,
         missing,
         {damaged("File not found", "GOLF.HLD")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.gameCount(1), 2);
             EXPECT_EQ(l.todayLowGross, noScore);
             EXPECT_EQ(l.todayLowGrossPlayer, 0);
         }},
        {"scores file ends in mid game",
         sampleNames,
         "82\r\n1\r\n32000\r\n0\r\n2\r\n82\r\nMar 05, 2026\r\n 125 \r\n71.5\r\n90\r\nMar 12, 2026\r\n",
         sampleToday,
         {damaged("Input past end of file", "GOLF.SCR")},
         [](const LeagueData& l) {
             ASSERT_EQ(l.gameCount(1), 1);  // the cut game is dropped
             EXPECT_EQ(l.gameScore(1, 1), 82);
             EXPECT_EQ(l.gameCount(3), 0);
             EXPECT_EQ(l.todayLowGross, 95);  // the today file is still read
         }},
        {"type mismatch in first line of names",
         "abc\r\n 6 \r\n",
         sampleScores,
         sampleToday,
         {damaged("Type mismatch", "GOLF.NAM"), damaged("Lines after the 0 players of GOLF.NAM", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.maxPlayers, 9);
             EXPECT_EQ(l.gamesPerPlayer, 7);
             EXPECT_EQ(l.highestPlayer, 0);
             EXPECT_EQ(l.gameCount(1), 0);
         }},
        {"bad second line keeps the good first",
         " 3 \r\n x \r\n",
         sampleScores,
         sampleToday,
         {damaged("Type mismatch", "GOLF.NAM"), damaged("Lines after the 0 players of GOLF.NAM", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.maxPlayers, 3);
             EXPECT_EQ(l.gamesPerPlayer, 7);
             EXPECT_EQ(l.highestPlayer, 0);
         }},
        {"names file ends in the settings",
         " 4 \r\n 6 \r\n 0 \r\n 3 \r\n 70 \r\n",
         sampleScores,
         sampleToday,
         {damaged("Input past end of file", "GOLF.NAM")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.defaultRating, 70.0F);
             EXPECT_EQ(l.defaultSlope, 100.0F);  // not read: kept from before
             EXPECT_EQ(l.pageHeading, "Before");
             EXPECT_EQ(l.highestPlayer, 3);
             EXPECT_EQ(l.gameCount(1), 2);
             EXPECT_EQ(l.player(1).name, "");
         }},
        {"overflow in a today value",
         sampleNames,
         sampleScores,
         "03-19-2026\r\n 95 \r\n 40000 \r\n 80 \r\n 1 \r\n",
         {damaged("Overflow", "GOLF.HLD")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.todayLowGross, 95);
             EXPECT_EQ(l.todayLowGrossPlayer, 0);
             EXPECT_EQ(l.todayLowNet, noScore);
         }},
        // The earlier player count stands (within the new slots), so the
        // scores file runs short of blocks.
        {"overflow in a real",
         " 4 \r\n 6 \r\n 1e39 \r\n",
         sampleScores,
         sampleToday,
         {damaged("Overflow", "GOLF.NAM"), damaged("Input past end of file", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.maxPlayers, 4);
             EXPECT_EQ(l.reservedValue, 2.5F);
             EXPECT_EQ(l.highestPlayer, 4);
             EXPECT_EQ(l.gameCount(3), 1);
         }},
        {"type mismatch in a score",
         sampleNames,
         "82\r\n1\r\n32000\r\n0\r\n1\r\nninety\r\n",
         sampleToday,
         {damaged("Type mismatch", "GOLF.SCR")},
         [](const LeagueData& l) { EXPECT_EQ(l.gameCount(1), 0); }},
        {"highest player above the slots",
         " 2 \r\n 6 \r\n 0 \r\n 3 \r\n 71.5 \r\n 125 \r\nH\r\n .8 \r\nAnn\r\nBea\r\nCid\r\n",
         sampleScores,
         sampleToday,
         {damaged("Subscript out of range", "GOLF.NAM"), damaged("Lines after the 2 players of GOLF.NAM", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.maxPlayers, 2);
             EXPECT_EQ(l.highestPlayer, 2);
             EXPECT_EQ(l.player(2).name, "Bea");
             EXPECT_EQ(l.gameCount(1), 2);
         }},
        {"negative highest player",
         " 4 \r\n 6 \r\n 0 \r\n -1 \r\n",
         sampleScores,
         sampleToday,
         {damaged("Subscript out of range", "GOLF.NAM"), damaged("Lines after the 0 players of GOLF.NAM", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.highestPlayer, 0);
             EXPECT_EQ(l.seasonLowGross, 82);
         }},
        {"no player slots",
         " 0 \r\n 6 \r\n",
         sampleScores,
         sampleToday,
         {damaged("Subscript out of range", "GOLF.NAM"), damaged("Lines after the 0 players of GOLF.NAM", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.maxPlayers, 9);
             EXPECT_EQ(l.gamesPerPlayer, 7);
         }},
        {"no game slots",
         " 4 \r\n -2 \r\n",
         sampleScores,
         sampleToday,
         {damaged("Subscript out of range", "GOLF.NAM"), damaged("Lines after the 0 players of GOLF.NAM", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.maxPlayers, 4);
             EXPECT_EQ(l.gamesPerPlayer, 7);
         }},
        {"game count above the slots",
         sampleNames,
         "82\r\n1\r\n32000\r\n0\r\n"
         "7\r\n1\r\nA\r\n1\r\n70\r\n2\r\nB\r\n1\r\n70\r\n3\r\nC\r\n1\r\n70\r\n4\r\nD\r\n1\r\n70\r\n"
         "5\r\nE\r\n1\r\n70\r\n6\r\nF\r\n1\r\n70\r\n7\r\nG\r\n1\r\n70\r\n",
         sampleToday,
         {damaged("Subscript out of range", "GOLF.SCR")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.gameCount(1), 6);  // the games that fit are kept
             EXPECT_EQ(l.gameDate(1, 6), "F");
             EXPECT_EQ(l.todayLowGross, 95);
         }},
        {"every file missing",
         missing,
         missing,
         missing,
         {damaged("File not found", "GOLF.NAM"), damaged("File not found", "GOLF.SCR"),
          damaged("File not found", "GOLF.HLD")},
         [](const LeagueData& l) {
             EXPECT_EQ(l.highestPlayer, 0);
             EXPECT_EQ(l.todayLowGross, noScore);
         }},
    };

    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& [name, bytes] :
             {std::pair{"GOLF.NAM", c.names}, std::pair{"GOLF.SCR", c.scores}, std::pair{"GOLF.HLD", c.today}}) {
            std::error_code ec;
            fs::remove(dir_ / name, ec);
            if (bytes != missing) put(name, bytes);
        }
        // What an earlier league left in the record.
        LeagueData l = blank();
        l.maxPlayers = 9;
        l.gamesPerPlayer = 7;
        l.createLists();
        l.highestPlayer = 5;
        l.reservedValue = 2.5F;
        l.defaultSlope = 100.0F;
        l.pageHeading = "Before";
        l.seasonLowGross = 500;

        RecordingMessenger messenger;
        loadLeagueFile(l, messenger);
        std::vector<std::string> texts;
        for (const Message& m : messenger.shown) {
            texts.push_back(m.text);
            EXPECT_EQ(m.title, "Error!");
            EXPECT_EQ(m.icon, Icon::stop);
            EXPECT_EQ(m.buttons, Buttons::ok);
        }
        EXPECT_EQ(texts, c.messages);
        expectUsable(l);
        c.check(l);
    }
}

TEST_F(LeagueFilesTest, ADamagedLeagueCanBeSavedAndLoadedAgain) {
    put("GOLF.NAM", " 2 \r\n 6 \r\n 0 \r\n 5 \r\n 71.5 \r\n 125 \r\nH\r\n .8 \r\nAnn\r\nBea\r\n");
    put("GOLF.SCR", "82\r\n1\r\n32000\r\n0\r\n1\r\n82\r\nA\r\n 125 \r\n70\r\n");
    LeagueData l = blank();
    EXPECT_EQ(loadLeagueFileCollect(l).size(), 3U);
    ASSERT_TRUE(saveLeagueFile(l));
    LeagueData again = blank();
    EXPECT_TRUE(loadLeagueFileCollect(again).empty());
    EXPECT_EQ(test::stored(again), test::stored(l));
}

// Lines beyond what the counts let a load take would be gone with the next
// save: they make the file damaged, and the save keeps it aside first. The
// names file's player count governs both files. Empty lines at a file's end
// are no content. Read with line feeds alone (line by line, never from the
// buffer) a scores file gives the same.
TEST_F(LeagueFilesTest, LinesBeyondTheCountsAreDamage) {
    auto sampleFile = [](const char* name) {
        std::ifstream in(fs::path(SCORVALE_SAMPLES) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string golfNames = sampleFile("GOLF.NAM");
    const std::string golfScores = sampleFile("GOLF.SCR");
    const std::string golfToday = sampleFile("GOLF.HLD");
    ASSERT_EQ(golfScores.size(), 3674U);
    const std::string extraBlock = "1\r\n88\r\nApr 01, 2026\r\n 125 \r\n71.5\r\n";
    auto lineFeedsAlone = [](std::string s) {
        for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at)) s.erase(at, 1);
        return s;
    };
    struct Case {
        const char* what;
        std::string names, scores, today;
        std::vector<std::string> messages;
        std::vector<std::string> damagedFiles;
        bool stays;  // a save writes the names and scores files back as they were
    };
    const std::vector<Case> cases = {
        {"the sample league", golfNames, golfScores, golfToday, {}, {}, true},
        {"the small league", sampleNames, sampleScores, sampleToday, {}, {}, true},
        {"the sample's player count lowered from 12 to 2",
         replacedOnce(golfNames, "\r\n 12 \r\n", "\r\n 2 \r\n"),
         golfScores,
         golfToday,
         {damaged("Lines after the 2 players announced", "GOLF.NAM"),
          damaged("Lines after the 2 players of GOLF.NAM", "GOLF.SCR")},
         {".NAM", ".SCR"},
         false},
        // The empty name line of player 2 reads as player 1's maxIndex.
        {"the player count lowered to 1",
         replacedOnce(sampleNames, "\r\n 3 \r\n", "\r\n 1 \r\n"),
         sampleScores,
         sampleToday,
         {damaged("Lines after the 1 player announced", "GOLF.NAM"),
          damaged("Lines after the 1 player of GOLF.NAM", "GOLF.SCR")},
         {".NAM", ".SCR"},
         false},
        {"a name beyond the count",
         sampleNames + "Cid\r\n",
         sampleScores,
         sampleToday,
         {damaged("Lines after the 3 players announced", "GOLF.NAM")},
         {".NAM"},
         false},
        {"an index line beyond the count",
         sampleNames + " 5 \r\n",
         sampleScores,
         sampleToday,
         {damaged("Lines after the 3 players announced", "GOLF.NAM")},
         {".NAM"},
         false},
        {"empty lines after the names file's index lines",
         sampleNames + "\r\n\r\n",
         sampleScores,
         sampleToday,
         {},
         {},
         false},
        {"junk after the last player",
         sampleNames,
         sampleScores + "junk\r\n",
         sampleToday,
         {damaged("Lines after the 3 players of GOLF.NAM", "GOLF.SCR")},
         {".SCR"},
         false},
        {"bytes without a line end after the last player",
         sampleNames,
         sampleScores + "x",
         sampleToday,
         {damaged("Lines after the 3 players of GOLF.NAM", "GOLF.SCR")},
         {".SCR"},
         false},
        {"a line of blanks after the last player",
         sampleNames,
         sampleScores + "  \r\n",
         sampleToday,
         {damaged("Lines after the 3 players of GOLF.NAM", "GOLF.SCR")},
         {".SCR"},
         false},
        {"empty lines, then junk",
         sampleNames,
         sampleScores + "\r\n\r\n0\r\n",
         sampleToday,
         {damaged("Lines after the 3 players of GOLF.NAM", "GOLF.SCR")},
         {".SCR"},
         false},
        {"a player block beyond the count",
         sampleNames,
         sampleScores + extraBlock,
         sampleToday,
         {damaged("Lines after the 3 players of GOLF.NAM", "GOLF.SCR")},
         {".SCR"},
         false},
        {"the sample with a block beyond its 12 players",
         golfNames,
         golfScores + extraBlock,
         golfToday,
         {damaged("Lines after the 12 players of GOLF.NAM", "GOLF.SCR")},
         {".SCR"},
         false},
        {"empty lines after the last player", sampleNames, sampleScores + "\r\n\r\n\r\n", sampleToday, {}, {}, false},
        // A names file that stops before its count leaves the count that
        // stands; the scores file's blocks run past it and are kept too.
        {"the sample's names file cut off after its settings",
         golfNames.substr(0, golfNames.find(" 0 \r\n")),
         golfScores,
         golfToday,
         {damaged("Input past end of file", "GOLF.NAM"), damaged("Lines after the 0 players of GOLF.NAM", "GOLF.SCR")},
         {".NAM", ".SCR"},
         false},
        {"a names file without players",
         " 4 \r\n 6 \r\n 0 \r\n 0 \r\n 71.5 \r\n 125 \r\nH\r\n .8 \r\n",
         sampleScores,
         sampleToday,
         {damaged("Lines after the 0 players of GOLF.NAM", "GOLF.SCR")},
         {".SCR"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        put("GOLF.NAM", c.names);
        put("GOLF.SCR", c.scores);
        put("GOLF.HLD", c.today);
        LeagueData l = blank();
        LeagueFileState files;
        RecordingMessenger messenger;
        loadLeagueFile(l, files, messenger);
        std::vector<std::string> texts;
        for (const Message& m : messenger.shown) {
            texts.push_back(m.text);
            EXPECT_EQ(m.title, "Error!");
            EXPECT_EQ(m.icon, Icon::stop);
        }
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(files.damagedFiles, c.damagedFiles);
        expectUsable(l);
        // Nothing after the last player is written back as it was read.
        if (c.scores != golfScores && c.scores != sampleScores) {
            EXPECT_FALSE(files.loadedScores.exact);
        }

        put("GOLF.SCR", lineFeedsAlone(c.scores));
        LeagueData lineByLine = blank();
        std::vector<std::string> lineByLineTexts;
        for (const Message& m : loadLeagueFileCollect(lineByLine)) lineByLineTexts.push_back(m.text);
        EXPECT_EQ(lineByLineTexts, c.messages);
        EXPECT_EQ(test::stored(lineByLine), test::stored(l));
        put("GOLF.SCR", c.scores);

        // The save keeps each damaged file as it was, and only those.
        ASSERT_TRUE(saveLeagueFile(l, files));
        std::vector<std::string> kept;
        for (const std::string& name : entries()) {
            if (name.find(".damaged-") != std::string::npos) kept.push_back(name);
        }
        std::vector<std::string> expectedKept;
        for (const std::string& extension : c.damagedFiles)
            expectedKept.push_back("GOLF" + extension + ".damaged-2026-03-19");
        EXPECT_EQ(kept, expectedKept);
        for (const std::string& name : expectedKept) {
            EXPECT_EQ(get(name), name.rfind("GOLF.NAM", 0) == 0 ? c.names : c.scores) << name;
        }
        if (c.stays) {
            EXPECT_EQ(get("GOLF.NAM"), c.names);
            EXPECT_EQ(get("GOLF.SCR"), c.scores);
        }
        // What was saved is whole.
        LeagueData again = blank();
        EXPECT_TRUE(loadLeagueFileCollect(again).empty());
        EXPECT_EQ(test::stored(again), test::stored(l));
    }
}

using test::UnsyncedOps;

TEST_F(LeagueFilesTest, GarbageNeverBreaksTheLoader) {
    std::mt19937 rng(20260319);
    auto randomBytes = [&](std::size_t n, bool textLike) {
        static const std::string alphabet = "0123456789 -.,eE+\r\n\r\nabc";
        std::string s(n, '\0');
        for (char& c : s) {
            c = textLike ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() & 0xFF);
        }
        return s;
    };
    UnsyncedOps unsynced;
    ASSERT_TRUE(saveLeagueFile(sample()));
    const std::string good[3] = {get("GOLF.NAM"), get("GOLF.SCR"), get("GOLF.HLD")};
    const char* names[3] = {"GOLF.NAM", "GOLF.SCR", "GOLF.HLD"};

    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        for (int f = 0; f < 3; ++f) {
            std::string bytes;
            switch (rng() % 4) {
                case 0:
                    bytes = randomBytes(rng() % 300, false);
                    break;
                case 1:
                    bytes = randomBytes(rng() % 300, true);
                    break;
                case 2: {  // a good file with a few bytes changed
                    bytes = good[f];
                    for (int k = 0; k < 3; ++k) bytes[rng() % bytes.size()] = static_cast<char>(rng() & 0xFF);
                    break;
                }
                default:
                    bytes = good[f].substr(0, rng() % good[f].size());
                    break;
            }
            put(names[f], bytes);
        }
        LeagueData l = blank();
        loadLeagueFileCollect(l);
        expectUsable(l);
        if (HasFatalFailure()) return;
        // Whatever was loaded can be written again.
        if (round % 10 == 0) {
            ASSERT_TRUE(saveLeagueFile(l, unsynced));
        }
    }

    // Counts that claim far more than the file holds.
    put("GOLF.NAM", " 32767 \r\n 32767 \r\n 0 \r\n 32767 \r\n");
    put("GOLF.SCR", "1\r\n1\r\n1\r\n1\r\n32767\r\n1\r\nA\r\n");
    fs::remove(dir_ / "GOLF.HLD");
    LeagueData l = blank();
    EXPECT_EQ(loadLeagueFileCollect(l).size(), 3U);
    expectUsable(l);
    EXPECT_LE(l.player(1).games.capacity(), 2U);
}

// ---------------------------------------------------------------- history

class HistoryTest : public LeagueFilesTest {
protected:
    const std::string todaysRecord =
        "03-19-2026:\r\nLowest gross score= 72 earned by Ann\r\nLowest net score= 65 earned by Bob\r\n";
    LeagueData withLowScores() const {
        LeagueData l = sample();
        l.todayLowGross = 72;
        l.todayLowGrossPlayer = 1;
        l.todayLowNet = 65;
        l.todayLowNetPlayer = 3;
        return l;
    }
};

TEST_F(HistoryTest, HistoryKeepsOneRecordPerDayWithTodaysLast) {
    const std::string earlier =
        "03-17-2026:\r\nLowest gross score= 80 earned by Bob\r\nLowest net score= 70 earned by Bob\r\n"
        "03-18-2026:\r\nLowest gross score= 79 earned by Ann\r\nLowest net score= 71 earned by Ann\r\n";
    struct Case {
        const char* label;
        std::string before;  // "-" for no history
        std::string after;
    };
    const std::vector<Case> cases = {
        {"no history yet", "-", todaysRecord},
        {"8 bytes are no history", "12345678", todaysRecord},
        {"empty history", "", todaysRecord},
        {"earlier days are kept", earlier, earlier + todaysRecord},
        {"today's record and later lines are cut",
         earlier + "03-19-2026:\r\nLowest gross score= 99 earned by X\r\nLowest net score= 99 earned by X\r\nstray\r\n",
         earlier + todaysRecord},
        {"LF line ends", "03-19-2026:\nold\nold\n", todaysRecord},
        {"9 bytes are a record cut short", "123456789", "123456789\r\n" + todaysRecord},
        {"incomplete last record is copied", earlier + "03-18-2027:\r\nhalf a record",
         earlier + "03-18-2027:\r\nhalf a record\r\n" + todaysRecord},
        {"lone CR line ends", "03-17-2026:\rA\rB\r", "03-17-2026:\r\nA\r\nB\r\n" + todaysRecord},
        {"a date that only looks like today's", "03-19-2026: \r\nA\r\nB\r\n",
         "03-19-2026: \r\nA\r\nB\r\n" + todaysRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ec;
        fs::remove(dir_ / "GOLF.LSD", ec);
        if (c.before != "-") put("GOLF.LSD", c.before);
        ASSERT_TRUE(updateLowScoreHistory(withLowScores()));
        EXPECT_EQ(get("GOLF.LSD"), c.after);
        EXPECT_FALSE(has("GOLF.TEM"));
    }
}

TEST_F(HistoryTest, NoLowGrossForTodayLeavesTheHistoryAlone) {
    LeagueData l = withLowScores();
    l.todayLowGross = noScore;
    EXPECT_TRUE(updateLowScoreHistory(l));
    EXPECT_FALSE(has("GOLF.LSD"));
    put("GOLF.LSD", "untouched");
    EXPECT_TRUE(updateLowScoreHistory(l));
    EXPECT_EQ(get("GOLF.LSD"), "untouched");
    EXPECT_FALSE(has("GOLF.TEM"));
}

TEST_F(HistoryTest, NegativeScoresAndFreeSlotsInTheRecord) {
    LeagueData l = withLowScores();
    l.todayLowNet = -2;
    l.todayLowNetPlayer = 2;  // a deleted player: empty name
    ASSERT_TRUE(updateLowScoreHistory(l));
    EXPECT_EQ(get("GOLF.LSD"),
              "03-19-2026:\r\nLowest gross score= 72 earned by Ann\r\nLowest net score=-2 earned by \r\n");
}

// ---------------------------------------------------------------- failures

// The real file system with the chosen failure; creates and renames fail
// as access denied, writes past the limit and flushes as a full disk.
struct FaultyOps : test::FakeDisk {
    FaultyOps() {
        error = accessDenied;
        fullError = diskFull;
    }
};

TEST_F(LeagueFilesTest, AFailedSaveLeavesTheOldFilesWhole) {
    ASSERT_TRUE(saveLeagueFile(sample()));
    const auto oldSet = leagueSet();
    LeagueData changed = sample();
    changed.player(3).name = "Bobby";
    changed.player(3).games.push_back(test::game(88, 70.0F, 120.0F, "03-20-2026"));
    changed.todayLowGross = 88;

    struct Case {
        const char* label;
        std::function<void(FaultyOps&)> setup;
        std::string fileName;
        std::string reasonOf;  // "disk" or "denied"
    };
    const std::vector<Case> cases = {
        {"names file cannot be created",
         [](FaultyOps& f) {
             f.failOn = ".NAM";
             f.failCreate = true;
         },
         "GOLF.NAM", "denied"},
        {"scores file fills the disk",
         [](FaultyOps& f) {
             f.failOn = ".SCR";
             f.failAfterBytes = 20;
         },
         "GOLF.SCR", "disk"},
        {"scores file fails at once",
         [](FaultyOps& f) {
             f.failOn = ".SCR";
             f.failAfterBytes = 0;
         },
         "GOLF.SCR", "disk"},
        {"today file cannot be flushed",
         [](FaultyOps& f) {
             f.failOn = ".HLD";
             f.failFlush = true;
             f.error = diskFull;
         },
         "GOLF.HLD", "disk"},
        {"marker cannot be written",
         [](FaultyOps& f) {
             f.failOn = ".commit";
             f.failAfterBytes = 3;
         },
         "GOLF.commit", "disk"},
        {"marker cannot be renamed",
         [](FaultyOps& f) {
             f.failOn = ".commit";
             f.failRename = true;
         },
         "GOLF.commit", "denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FaultyOps ops;
        c.setup(ops);
        const Result<> e = saveLeagueFile(changed, ops);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.failure().fileName, c.fileName);
        EXPECT_EQ(e.failure().path, path(c.fileName));
        EXPECT_EQ(e.failure().reason, systemErrorText(c.reasonOf == "disk" ? diskFull : accessDenied));
        EXPECT_EQ(leagueSet(), oldSet);
        EXPECT_EQ(entries(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
    }
}

TEST_F(LeagueFilesTest, AFailedRenameAfterTheCommitIsFinishedByTheNextLoad) {
    ASSERT_TRUE(saveLeagueFile(sample()));
    LeagueData changed = sample();
    changed.player(1).name = "Anne";
    changed.seasonLowGross = 80;
    FaultyOps ops;
    ops.failOn = ".SCR";
    ops.failRename = true;
    const Result<> e = saveLeagueFile(changed, ops);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.failure().fileName, "GOLF.SCR");
    EXPECT_EQ(e.failure().reason, systemErrorText(accessDenied));
    EXPECT_TRUE(has("GOLF.commit"));

    // The next program that opens the league.
    LeagueLock holder;
    ASSERT_TRUE(holder.acquire(dataDir_, "GOLF"));
    LeagueData loaded = blank();
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(test::stored(loaded), test::stored(changed));
    holder.release();
    EXPECT_EQ(entries(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
}

TEST_F(LeagueFilesTest, CrashRecoveryFinishesACommittedSaveOrDiscardsAnUncommittedOne) {
    ASSERT_TRUE(saveLeagueFile(sample()));
    const auto oldSet = leagueSet();
    LeagueData changed = sample();
    changed.player(2).name = "Cy";
    changed.highestPlayer = 3;
    ASSERT_TRUE(saveLeagueFile(changed));
    const auto newSet = leagueSet();
    ASSERT_NE(oldSet, newSet);

    // Puts the old set in place with the new one as temporaries, as a crash
    // in the middle of a save leaves it; `renamed` files had already moved.
    auto crashState = [&](bool committed, int renamed) {
        for (const auto& [ext, bytes] : oldSet) put("GOLF." + ext, bytes);
        int i = 0;
        for (const auto& [ext, bytes] : newSet) {
            if (committed && i++ < renamed) {
                put("GOLF." + ext, bytes);
            } else {
                put("GOLF." + ext + ".new", bytes);
            }
        }
        // A marker as this version writes it, and one of an older version
        // that names only the files.
        if (committed)
            put("GOLF.commit", renamed % 2 == 0 ? "GOLF.HLD\tGOLF.HLD.new\r\nGOLF.NAM\tGOLF.NAM.new\r\n"
                                                  "GOLF.SCR\tGOLF.SCR.new\r\n"
                                                : "GOLF.HLD\r\nGOLF.NAM\r\nGOLF.SCR\r\n");
    };
    // The program that opens the league after the crash.
    LeagueLock holder;
    ASSERT_TRUE(holder.acquire(dataDir_, "GOLF"));
    const auto withoutLock = [&] {
        std::vector<std::string> names = entries();
        names.erase(std::remove(names.begin(), names.end(), "GOLF.LCK"), names.end());
        return names;
    };

    for (int renamed = 0; renamed <= 3; ++renamed) {
        SCOPED_TRACE("committed, files already moved: " + std::to_string(renamed));
        crashState(true, renamed);
        LeagueData l = blank();
        EXPECT_TRUE(loadLeagueFileCollect(l).empty());
        EXPECT_EQ(l.player(2).name, "Cy");
        EXPECT_EQ(leagueSet(), newSet);
        EXPECT_EQ(withoutLock(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
    }
    {
        SCOPED_TRACE("not committed");
        crashState(false, 0);
        put("GOLF.commit.new", "half");
        LeagueData l = blank();
        EXPECT_TRUE(loadLeagueFileCollect(l).empty());
        EXPECT_EQ(l.player(2).name, "");
        EXPECT_EQ(leagueSet(), oldSet);
        EXPECT_EQ(withoutLock(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
    }
    {
        SCOPED_TRACE("a save first finishes the committed one, then writes its own");
        crashState(true, 1);
        ASSERT_TRUE(saveLeagueFile(sample()));
        EXPECT_EQ(leagueSet(), oldSet);
        EXPECT_EQ(withoutLock(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
    }
    {
        SCOPED_TRACE("the public recovery alone");
        crashState(true, 2);
        EXPECT_TRUE(recoverInterruptedSave(dataDir_, "GOLF"));
        EXPECT_EQ(leagueSet(), newSet);
    }
}

TEST_F(HistoryTest, AFailedHistoryWriteLeavesTheOldHistoryWhole) {
    const std::string old =
        "03-17-2026:\r\nLowest gross score= 80 earned by Bob\r\nLowest net score= 70 earned by Bob\r\n";
    struct Case {
        const char* label;
        std::function<void(FaultyOps&)> setup;
        std::string fileName;
        int reason;
    };
    const std::vector<Case> cases = {
        {"temporary cannot be created",
         [](FaultyOps& f) {
             f.failOn = ".TEM";
             f.failCreate = true;
         },
         "GOLF.TEM", accessDenied},
        {"disk full",
         [](FaultyOps& f) {
             f.failOn = ".TEM";
             f.failAfterBytes = 50;
         },
         "GOLF.TEM", diskFull},
        {"flush fails",
         [](FaultyOps& f) {
             f.failOn = ".TEM";
             f.failFlush = true;
             f.error = diskFull;
         },
         "GOLF.TEM", diskFull},
        {"rename fails",
         [](FaultyOps& f) {
             f.failOn = ".TEM";
             f.failRename = true;
         },
         "GOLF.LSD", accessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        put("GOLF.LSD", old);
        FaultyOps ops;
        c.setup(ops);
        const Result<> e = updateLowScoreHistory(withLowScores(), ops);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.failure().fileName, c.fileName);
        EXPECT_EQ(e.failure().path, path(c.fileName));
        EXPECT_EQ(e.failure().reason, systemErrorText(c.reason));
        EXPECT_EQ(get("GOLF.LSD"), old);
        if (std::string(c.label) != "rename fails") {
            EXPECT_FALSE(has("GOLF.TEM"));
            continue;
        }
        // Committed: the program that next opens the league puts it in place.
        EXPECT_TRUE(has("GOLF.commit"));
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(dataDir_, "GOLF"));
        EXPECT_TRUE(recoverInterruptedSave(dataDir_, "GOLF"));
        EXPECT_NE(get("GOLF.LSD"), old);
        EXPECT_FALSE(has("GOLF.TEM"));
    }
}

// ---------------------------------------------------------------- the settings file

TEST_F(LeagueFilesTest, AWhsLeagueKeepsItsSettingsFileInTheSameCommit) {
    LeagueData whs = sample();
    whs.rules = HandicapRules::whs;
    whs.par = 70.5F;
    ASSERT_TRUE(saveLeagueFile(whs));
    EXPECT_EQ(get("GOLF.SET"), "rules = whs\r\npar = 70.5\r\n");
    // The classic files are the same as a classic league's.
    EXPECT_EQ(get("GOLF.NAM"), sampleNames);
    EXPECT_EQ(get("GOLF.SCR"), sampleScores);
    EXPECT_EQ(entries(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR", "GOLF.SET"}));

    LeagueData loaded = blank();
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_EQ(test::stored(loaded), test::stored(whs));
    EXPECT_EQ(loaded.rules, HandicapRules::whs);
    EXPECT_EQ(loaded.par, 70.5F);
    EXPECT_TRUE(loaded.settingsFile);

    // Back to the classic rule: the file stays and says so.
    loaded.rules = HandicapRules::classic;
    ASSERT_TRUE(saveLeagueFile(loaded));
    EXPECT_EQ(get("GOLF.SET"), "rules = classic\r\npar = 70.5\r\n");

    // A league without a settings file is classic, whatever was open before.
    fs::remove(dir_ / "GOLF.SET");
    LeagueData again = blank();
    again.rules = HandicapRules::whs;
    again.par = 65.0F;
    again.settingsFile = true;
    EXPECT_TRUE(loadLeagueFileCollect(again).empty());
    EXPECT_EQ(again.rules, HandicapRules::classic);
    EXPECT_EQ(again.par, defaultPar);
    EXPECT_FALSE(again.settingsFile);
    ASSERT_TRUE(saveLeagueFile(again));
    EXPECT_FALSE(has("GOLF.SET"));
}

// The nine-hole league setting is a line of its own, written only when on:
// a league that never turns it on writes what it always has.
TEST_F(LeagueFilesTest, TheNineHoleLeagueSettingIsALineOnlyWhenOn) {
    ASSERT_TRUE(saveLeagueFile(sample()));
    EXPECT_FALSE(has("GOLF.SET"));

    LeagueData nines = sample();
    nines.nineHoleLeague = true;
    ASSERT_TRUE(saveLeagueFile(nines));
    EXPECT_EQ(get("GOLF.SET"), "rules = classic\r\npar = 72\r\nnine-hole league = yes\r\n");
    EXPECT_EQ(get("GOLF.NAM"), sampleNames);
    LeagueData loaded = blank();
    EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
    EXPECT_TRUE(loaded.nineHoleLeague);

    loaded.nineHoleLeague = false;
    ASSERT_TRUE(saveLeagueFile(loaded));
    EXPECT_EQ(get("GOLF.SET"), "rules = classic\r\npar = 72\r\n");

    const struct {
        const char* bytes;
        bool on;
        bool damaged;
    } cases[] = {
        {"Nine-Hole League =  YES \r\n", true, false},
        {"nine-hole league = no\r\n", false, false},
        {"rules = classic\r\n", false, false},  // a record that was on before reads as off
        {"nine-hole league = sometimes\r\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        put("GOLF.SET", c.bytes);
        LeagueData l = blank();
        l.nineHoleLeague = true;
        const std::vector<Message> shown = loadLeagueFileCollect(l);
        EXPECT_EQ(l.nineHoleLeague, c.on);
        ASSERT_EQ(shown.size(), c.damaged ? 1U : 0U);
        if (c.damaged) {
            EXPECT_EQ(shown[0].text, damaged("Type mismatch", "GOLF.SET"));
        }
    }
}

TEST_F(LeagueFilesTest, TheSettingsFileFailsAndRecoversWithTheSet) {
    ASSERT_TRUE(saveLeagueFile(sample()));
    const auto oldSet = leagueSet();
    LeagueData whs = sample();
    whs.rules = HandicapRules::whs;
    whs.player(1).name = "Anne";

    {
        SCOPED_TRACE("the settings file cannot be created: nothing changes");
        FaultyOps ops;
        ops.failOn = ".SET";
        ops.failCreate = true;
        const Result<> e = saveLeagueFile(whs, ops);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.failure().fileName, "GOLF.SET");
        EXPECT_EQ(leagueSet(), oldSet);
        EXPECT_EQ(entries(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"}));
    }
    {
        SCOPED_TRACE("committed but not moved: the next load finishes it");
        FaultyOps ops;
        ops.failOn = ".SET";
        ops.failRename = true;
        ASSERT_FALSE(saveLeagueFile(whs, ops));
        EXPECT_TRUE(has("GOLF.commit"));
        EXPECT_NE(get("GOLF.commit").find("GOLF.SET"), std::string::npos);
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(dataDir_, "GOLF"));
        LeagueData loaded = blank();
        EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
        EXPECT_EQ(loaded.rules, HandicapRules::whs);
        EXPECT_EQ(loaded.player(1).name, "Anne");
        holder.release();
        EXPECT_EQ(entries(), (std::vector<std::string>{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR", "GOLF.SET"}));
    }
    {
        SCOPED_TRACE("a settings temporary without a marker is discarded");
        fs::remove(dir_ / "GOLF.SET");
        put("GOLF.SET.new", "rules = whs\r\n");
        LeagueLock holder;
        ASSERT_TRUE(holder.acquire(dataDir_, "GOLF"));
        LeagueData loaded = blank();
        EXPECT_TRUE(loadLeagueFileCollect(loaded).empty());
        EXPECT_EQ(loaded.rules, HandicapRules::classic);
        EXPECT_FALSE(has("GOLF.SET.new"));
    }
}

TEST_F(LeagueFilesTest, SettingsFileLinesAndDamage) {
    struct Case {
        const char* label;
        std::string bytes;
        HandicapRules rules;
        float par;
        std::string message;  // empty: none
    };
    const std::string mismatch = damaged("Type mismatch", "GOLF.SET");
    const std::vector<Case> cases = {
        {"any letter case and blanks", "RULES=WHS\r\n  Par =  71 \r\n", HandicapRules::whs, 71.0F, ""},
        {"unknown keys and other lines are passed over", "colour = green\nno equals here\n\nrules = whs\n",
         HandicapRules::whs, defaultPar, ""},
        {"a comma in the par", "par = 69,5\r\n", HandicapRules::classic, 69.5F, ""},
        {"an empty file", "", HandicapRules::classic, defaultPar, ""},
        {"unknown rules", "rules = stableford\r\npar = 70\r\n", HandicapRules::classic, defaultPar, mismatch},
        {"a par that is no number keeps what was read before", "rules = whs\r\npar = abc\r\n", HandicapRules::whs,
         defaultPar, mismatch},
        {"a par below 1", "par = 0\r\n", HandicapRules::classic, defaultPar, mismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        put("GOLF.NAM", sampleNames);
        put("GOLF.SCR", sampleScores);
        put("GOLF.HLD", sampleToday);
        put("golf.set", c.bytes);
        LeagueData l = blank();
        const std::vector<Message> shown = loadLeagueFileCollect(l);
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1U);
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].title, "Error!");
        }
        EXPECT_EQ(l.rules, c.rules);
        EXPECT_EQ(l.par, c.par);
        EXPECT_TRUE(l.settingsFile);
        EXPECT_EQ(test::stored(l), test::stored(sample()));
    }
}

// The settings file comes from outside: a UTF-8 byte order mark is read,
// any other encoding or byte that is no text is damage (never some other
// settings), and so is a par the settings form would refuse. The lines before
// the damage count, as for every damaged file, and loading writes nothing.
TEST_F(LeagueFilesTest, SettingsFileEncodingsAndParLimits) {
    const std::string settings = "rules = whs\r\npar = 70\r\n";
    const auto utf16 = [](const std::string& text, bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : text) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    const std::string nul(1, '\0');
    const auto whs = HandicapRules::whs;
    const auto classic = HandicapRules::classic;
    struct Case {
        const char* label;
        std::string bytes;
        HandicapRules rules;
        float par;
        std::string description;  // empty: no damage
    };
    const std::vector<Case> cases = {
        {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + settings, whs, 70.0F, ""},
        {"UTF-16 LE with its mark", utf16(settings, false, true), classic, defaultPar,
         "Unreadable text (not UTF-8) on line 1"},
        {"UTF-16 BE with its mark", utf16(settings, true, true), classic, defaultPar,
         "Unreadable text (not UTF-8) on line 1"},
        {"UTF-16 LE without a mark", utf16(settings, false, false), classic, defaultPar,
         "Unreadable text (not UTF-8) on line 1"},
        {"UTF-16 BE without a mark", utf16(settings, true, false), classic, defaultPar,
         "Unreadable text (not UTF-8) on line 1"},
        {"a NUL in the par", "rules = whs\r\npar = 7" + nul + "0\r\n", whs, defaultPar,
         "Unreadable text (not UTF-8) on line 2"},
        {"a Latin-1 byte", "rules = whs\r\ncolour = gr\xFCn\r\npar = 70\r\n", whs, defaultPar,
         "Unreadable text (not UTF-8) on line 2"},
        {"a control byte", "rules = whs\x1A\r\n", classic, defaultPar, "Unreadable text (not UTF-8) on line 1"},
        {"the largest par", "par = 1000\r\n", classic, 1000.0F, ""},
        {"a par of 0", "par = 0\r\n", classic, defaultPar, "Type mismatch"},
        {"a par of nan", "par = nan\r\n", classic, defaultPar, "Type mismatch"},
        {"a par of 40000", "rules = whs\r\npar = 40000\r\n", whs, defaultPar, "Par out of range on line 2"},
        {"a par of 1e38", "par = 1e38\r\n", classic, defaultPar, "Par out of range on line 1"},
        {"a par just above the largest", "par = 1000.5\r\n", classic, defaultPar, "Par out of range on line 1"},
        {"a par beyond a float", "par = 1e39\r\n", classic, defaultPar, "Overflow"},
        {"a file far too large", std::string(64 * 1024 + 1, '#'), classic, defaultPar, "Settings file over 64 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        put("GOLF.NAM", sampleNames);
        put("GOLF.SCR", sampleScores);
        put("GOLF.HLD", sampleToday);
        put("GOLF.SET", c.bytes);
        LeagueData l = blank();
        LeagueFileState files;
        const std::vector<Message> shown = loadLeagueFileCollect(l, files);
        if (c.description.empty()) {
            EXPECT_TRUE(shown.empty());
            EXPECT_TRUE(files.damagedFiles.empty());
        } else {
            ASSERT_EQ(shown.size(), 1U);
            EXPECT_EQ(shown[0].text, damaged(c.description, "GOLF.SET"));
            EXPECT_EQ(files.damagedFiles, std::vector<std::string>{".SET"});
        }
        EXPECT_EQ(l.rules, c.rules);
        EXPECT_EQ(l.par, c.par);
        EXPECT_EQ(test::stored(l), test::stored(sample()));
        EXPECT_EQ(get("GOLF.SET"), c.bytes);
    }
}

// ---------------------------------------------------------------- file system

TEST_F(LeagueFilesTest, ExistenceTestsAndListings) {
    put("GOLF.SCR", "x");
    put("golf2.scr", "x");
    put(".hidden.Scr", "x");
    put("GOLF.SCR.new", "x");
    put("GOLF.commit", "x");
    put("notes.txt", "x");
    fs::create_directories(dir_ / "dir.scr");

    EXPECT_EQ(listFilesWithExtension(dataDir_, ".scr"),
              (std::vector<std::string>{".hidden.Scr", "GOLF.SCR", "golf2.scr"}));
    EXPECT_TRUE(listFilesWithExtension(dataDir_, ".nam").empty());
    EXPECT_TRUE(listFilesWithExtension(path("missing") + directorySeparator(), ".scr").empty());

    EXPECT_TRUE(fileExists(path("GOLF.SCR")));
    EXPECT_TRUE(fileExists(path("GOLF.SCR") + std::string(1, '\0')));
    EXPECT_TRUE(fileExists(path(".hidden.Scr")));
    EXPECT_FALSE(fileExists(path("dir.scr")));
    EXPECT_FALSE(fileExists(path("missing")));
    EXPECT_FALSE(fileExists(""));

    const std::string sep(1, directorySeparator());
    EXPECT_TRUE(directoryExists(dir_.string()));
    EXPECT_TRUE(directoryExists(dataDir_ + sep + "  " + std::string(2, '\0')));
    EXPECT_TRUE(directoryExists(path("dir.scr") + sep));
    EXPECT_TRUE(directoryExists(path("notes.txt")));  // a plain file counts
    EXPECT_FALSE(directoryExists(path("missing") + sep));
    EXPECT_FALSE(directoryExists(""));
    EXPECT_TRUE(directoryExists(sep));

    EXPECT_EQ(findFileIgnoringCase(dataDir_, "golf.scr"), std::optional<std::string>("GOLF.SCR"));
    EXPECT_EQ(findFileIgnoringCase(dataDir_, "GOLF2.SCR").has_value(), true);
    EXPECT_FALSE(findFileIgnoringCase(dataDir_, "golf.nam"));

    EXPECT_FALSE(systemErrorText(diskFull).empty());
    EXPECT_NE(systemErrorText(diskFull), systemErrorText(accessDenied));
    EXPECT_EQ(ioErrorText(-1), "Input/output error");
    EXPECT_EQ(ioErrorText(diskFull), systemErrorText(diskFull));
}

TEST(PathText, WithTrailingSeparator) {
    struct Case {
        const char* path;
        const char* expected;
    };
#ifdef _WIN32
    const Case cases[] = {
        {"", "\\"},
        {"C:\\TRELMO", "C:\\TRELMO\\"},
        {"C:\\TRELMO\\", "C:\\TRELMO\\"},
        {"C:/TRELMO/", "C:/TRELMO/"},
        {"\\\\server\\share", "\\\\server\\share\\"},
    };
#else
    const Case cases[] = {
        {"", "/"},
        {"/", "/"},
        {"/home/ann/golf", "/home/ann/golf/"},
        {"/home/ann/golf/", "/home/ann/golf/"},
        {"golf", "golf/"},
        // A backslash is part of a name here, not a separator.
        {"/home/ann/golf\\", "/home/ann/golf\\/"},
        {"/home/ann/golf //", "/home/ann/golf //"},
    };
#endif
    for (const Case& c : cases) EXPECT_EQ(withTrailingSeparator(c.path), c.expected) << '"' << c.path << '"';
}

TEST(TextCompare, AsciiCaseOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"GOLF.NAM", "golf.nam", true}, {"rules", "RuLeS", true},          {"", "", true},
        {"golf", "golf ", false},       {"\xC9t\xE9", "\xE9t\xE9", false}, {"\xC3\x89", "\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(compareIgnoringAsciiCase(c.a, c.b) == 0, c.equal) << c.a << " / " << c.b;
    }
    EXPECT_LT(compareIgnoringAsciiCase("Ann", "bob"), 0);
    EXPECT_GT(compareIgnoringAsciiCase("ann\xE9", "ANNZ"), 0);  // bytes compare unsigned
    EXPECT_LT(compareIgnoringAsciiCase("golf", "GOLF2"), 0);
}

}  // namespace
}  // namespace scorvale
