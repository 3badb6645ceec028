// Hole scores kept with the league: the side file in the league's set, the
// lines following their games, and the adjusted gross score in the
// handicaps under both rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "handicap/engine.h"
#include "handicap/records.h"
#include "league/file_system.h"
#include "league/hole_scores.h"
#include "league/league_files.h"
#include "league_fixture.h"
#include "maintenance/backup.h"
#include "maintenance/change_data.h"
#include "maintenance/player.h"
#include "pass_check.h"

namespace scorvale {
namespace {

namespace fs = std::filesystem;
using test::addPlayer;
using test::expectPassIsThePlainWay;
using test::game;
using test::makeLeague;

// Par 4 on every hole, stroke indexes in playing order; `scores` per hole.
// A line of the game of that player and date at that course rating and
// slope (the games here are mostly at 72 and 113).
GameHoles holesOf(const std::string& player, const std::string& date, std::vector<int> scores, float rating = 72.0F,
                  float slope = 113.0F) {
    GameHoles g;
    g.player = player;
    g.date = date;
    g.rating = rating;
    g.slope = slope;
    g.course = "Pine Hills";
    g.tee = "White";
    g.par.assign(scores.size(), 4);
    for (int i = 1; i <= static_cast<int>(scores.size()); ++i) g.strokeIndex.push_back(i);
    g.scores = std::move(scores);
    return g;
}

// 90 with one disastrous hole: 21 on hole 1 (stroke index 1), 4 on the next
// sixteen, 5 on the last.
std::vector<int> disaster() {
    std::vector<int> s(18, 4);
    s[0] = 21;
    s[17] = 5;
    return s;
}

// ---------------------------------------------------------------- finding a game's line

TEST(HoleScoresOfGames, EachGameTakesTheFirstLineOfItsDateAndGrossNotTakenBefore) {
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Ann",
              {game(90, 72.0F, 113.0F, "06-01-2026"), game(90, 72.0F, 113.0F, "06-01-2026"),
               game(85, 72.0F, 113.0F, "06-02-2026"), game(88, 72.0F, 113.0F, "06-03-2026")});
    std::vector<int> other = disaster();
    other[1] = 3;
    other[2] = 5;  // another 90
    std::vector<int> eightyFive(18, 4);
    eightyFive[0] = 17;
    league.holes.games = {holesOf("Bob", "06-01-2026", disaster()), holesOf("Ann", "06-02-2026", eightyFive),
                          holesOf("Ann", "06-01-2026", disaster()), holesOf("Ann", "06-01-2026", other)};
    std::vector<const GameHoles*> found;
    holesOfPlayerGames(league, 1, found);
    ASSERT_EQ(found.size(), 4U);
    EXPECT_EQ(found[0], &league.holes.games[2]);
    EXPECT_EQ(found[1], &league.holes.games[3]);
    EXPECT_EQ(found[2], &league.holes.games[1]);
    EXPECT_EQ(found[3], nullptr);
    league.holes.games.clear();
    holesOfPlayerGames(league, 1, found);
    EXPECT_TRUE(found.empty());
}

// ---------------------------------------------------------------- the handicaps

struct PlayedGame {
    Int16 gross;
    bool holes;  // played hole by hole: disaster()
};

TEST(AdjustedGrossInTheHandicap, ADisastrousHoleMovesTheIndexLessUnderEitherRule) {
    const struct {
        const char* what;
        HandicapRules rules;
        std::vector<PlayedGame> games;
        std::vector<Int16> adjusted;  // what each game's differential takes
    } cases[] = {
        // Course handicap 17 off the index before it (17.2): at most 7 a hole.
        {"classic, off the index before the game", HandicapRules::classic, {{90, false}, {90, true}}, {90, 76}},
        // No index yet, course handicap 0: double bogey.
        {"classic, before an index", HandicapRules::classic, {{90, true}}, {75}},
        // Holes on some games only: 75 off 0, then 76 off the index 10.0.
        {"classic, holes on some games", HandicapRules::classic, {{90, true}, {90, false}, {90, true}}, {75, 90, 76}},
        // Index 16.0 before game 4, course handicap 16: a stroke on hole 1, net double bogey 7.
        {"WHS, net double bogey",
         HandicapRules::whs,
         {{90, false}, {90, false}, {90, false}, {90, true}},
         {90, 90, 90, 76}},
        // No index yet: par + 5.
        {"WHS, par + 5 without an index", HandicapRules::whs, {{90, true}, {90, false}, {90, false}}, {78, 90, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueData league = makeLeague();
        league.rules = c.rules;
        league.useAllGames = true;  // the classic rule's index from one game on
        std::vector<Game> games;
        for (std::size_t g = 0; g < c.games.size(); ++g) {
            const std::string date = "06-0" + std::to_string(g + 1) + "-2026";
            games.push_back(game(c.games[g].gross, 72.0F, 113.0F, date));
            if (c.games[g].holes) league.holes.games.push_back(holesOf("Ann", date, disaster()));
        }
        addPlayer(league, 1, "Ann", games);
        LeagueData plain = league;
        plain.holes.games.clear();

        PlayerHandicaps with;
        PlayerHandicaps without;
        playerHandicaps(league, 1, with);
        playerHandicaps(plain, 1, without);
        ASSERT_EQ(with.games.size(), c.adjusted.size());
        for (std::size_t g = 0; g < c.adjusted.size(); ++g) {
            EXPECT_EQ(with.games[g].adjusted, c.adjusted[g]) << "game " << g + 1;
            EXPECT_EQ(without.games[g].adjusted, c.games[g].gross);
        }
        if (!with.current.noIndex) {
            EXPECT_LT(with.current.index, without.current.index);
        }
        expectPassIsThePlainWay(league, 1);
    }
}

TEST(AdjustedGrossInTheHandicap, TheCourseHandicapIsTheOnePlayedOff) {
    // Classic: the index before game 2 is capped at 9.0, course handicap 9,
    // so double bogey (6) holds hole 1, not the 7 of the uncapped 17.2.
    LeagueData league = makeLeague();
    league.useAllGames = true;
    addPlayer(league, 1, "Ann", {game(90, 72.0F, 113.0F, "06-01-2026"), game(90, 72.0F, 113.0F, "06-02-2026")}, 9.0F);
    league.holes.games = {holesOf("Ann", "06-02-2026", disaster())};
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    EXPECT_EQ(pass.games[1].course, 9);
    EXPECT_EQ(pass.games[1].adjusted, 75);

    // WHS at the game's own slope: 16.0 x 141.3 / 113 gives 20, a stroke
    // on every hole and a second on stroke indexes 1 and 2.
    LeagueData whs = makeLeague();
    whs.rules = HandicapRules::whs;
    addPlayer(whs, 1, "Ann",
              {game(90, 72.0F, 113.0F, "06-01-2026"), game(90, 72.0F, 113.0F, "06-02-2026"),
               game(90, 72.0F, 113.0F, "06-03-2026"), game(90, 72.0F, 141.3F, "06-04-2026")});
    std::vector<int> twice(18, 3);
    twice[0] = twice[1] = 21;  // 90
    whs.holes.games = {holesOf("Ann", "06-04-2026", twice, 72.0F, 141.3F)};
    playerHandicaps(whs, 1, pass);
    EXPECT_EQ(pass.games[3].course, 20);
    EXPECT_EQ(pass.games[3].adjusted, 8 + 8 + 16 * 3);
    expectPassIsThePlainWay(whs, 1);
}

TEST(AdjustedGrossInTheHandicap, RecordsKeepTheGrossAndANineSetsNone) {
    LeagueData league = makeLeague();
    league.useAllGames = true;
    addPlayer(league, 1, "Ann", {game(90, 72.0F, 113.0F, "06-01-2026"), game(45, 36.0F, 113.0F, "06-02-2026")});
    std::vector<int> nine(9, 4);
    nine[0] = 13;  // 45 over nine holes
    GameHoles front = holesOf("Ann", "06-02-2026", nine, 36.0F);
    front.part = TeePart::front;
    league.holes.games = {holesOf("Ann", "06-01-2026", disaster()), front};
    PlayerHandicaps pass;
    playerHandicaps(league, 1, pass);
    EXPECT_EQ(pass.games[0].adjusted, 75);
    // Index 2.8 before the nine, 9-hole course handicap 1: double bogey.
    EXPECT_EQ(pass.games[1].adjusted, 38) << "a nine is held by the 9-hole bands";
    EXPECT_EQ(pass.games[1].course, 1);
    // The records are 18-hole scores, the gross: the 90, not the nine.
    recomputeLowScores(league);
    EXPECT_EQ(league.seasonLowGross, 90);
    EXPECT_EQ(league.seasonLowNet, pass.games[0].net);
}

// ---------------------------------------------------------------- lines that follow their games

TEST(HoleScoresFollowTheirGames, RenameDeleteAndRedate) {
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Ann", {game(90, 72.0F, 113.0F, "06-01-2026"), game(90, 72.0F, 113.0F, "06-02-2026")});
    addPlayer(league, 2, "Bob", {game(90, 72.0F, 113.0F, "06-01-2026")});
    league.holes.games = {holesOf("Ann", "06-01-2026", disaster()), holesOf("Ann", "06-02-2026", disaster()),
                          holesOf("Bob", "06-01-2026", disaster()), holesOf("Ann", "05-01-2026", disaster())};

    ASSERT_TRUE(applyRename(league, 1, "Anna"));
    std::vector<const GameHoles*> found;
    holesOfPlayerGames(league, 1, found);
    EXPECT_NE(found[0], nullptr);
    EXPECT_NE(found[1], nullptr);
    EXPECT_EQ(league.holes.games[3].player, "Ann") << "a line of no stored game is not his";

    ASSERT_FALSE(changeGame(league, 1, 2, GameParameter::date, "06-09-2026"));
    holesOfPlayerGames(league, 1, found);
    ASSERT_NE(found[1], nullptr);
    EXPECT_EQ(found[1]->date, "06-09-2026");

    deleteGame(league, 1, 1);
    deletePlayerSlot(league, 2);
    ASSERT_EQ(league.holes.games.size(), 1U);
    EXPECT_EQ(league.holes.games[0].player, "Anna");
    EXPECT_EQ(league.holes.games[0].date, "06-09-2026");

    // A new player of a deleted one's name takes none of his lines.
    addPlayer(league, 2, "Bob", {game(90, 72.0F, 113.0F, "06-01-2026")});
    holesOfPlayerGames(league, 2, found);
    EXPECT_EQ(found[0], nullptr);
}

TEST(HoleScoresFollowTheirGames, CorrectionsCarryTheLineOrAreRefused) {
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Ann", {game(90, 72.0F, 113.0F, "06-01-2026"), game(88, 72.0F, 113.0F, "06-02-2026")});
    league.holes.games = {holesOf("Ann", "06-01-2026", disaster())};
    const std::string longest = "06-03-2026" + std::string(maxDateBytes - 10, ' ');
    struct Case {
        int game;
        GameParameter parameter;
        std::string typed;
        const char* refusal;  // nullptr: taken
    };
    const Case cases[] = {
        {1, GameParameter::score, "91",
         "Game 1 was entered hole by hole: its gross score is the total of its holes, 90. To change it, delete "
         "the game and enter it again."},
        {1, GameParameter::score, "90", nullptr},
        {1, GameParameter::date, longest + " ", "This date is too long to be kept with hole scores."},
        {1, GameParameter::date, longest, nullptr},
        {1, GameParameter::rating, "71.4", nullptr},
        {1, GameParameter::slope, "131", nullptr},
        {2, GameParameter::score, "91", nullptr},  // no holes: as before
        {2, GameParameter::date, longest + " ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto refusal = changeGame(league, 1, c.game, c.parameter, c.typed);
        if (c.refusal == nullptr) {
            EXPECT_EQ(refusal, std::nullopt);
        } else {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->text, c.refusal);
        }
    }
    // The holes kept their game through every correction taken.
    ASSERT_EQ(league.holes.games.size(), 1U);
    EXPECT_EQ(league.holes.games[0].date, longest);
    EXPECT_EQ(league.holes.games[0].rating, 71.4F);
    EXPECT_EQ(league.holes.games[0].slope, 131.0F);
    EXPECT_EQ(holesOfGame(league, 1, 1), &league.holes.games[0]);
    EXPECT_FALSE(dropUnstoredHoles(league));
}

// ---------------------------------------------------------------- the side file in the league's set

class HoleScoresFileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("scorvale-holes-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "backup");
        dataDir_ = (dir_ / "data").string() + directorySeparator();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string get(const std::string& name) const {
        std::ifstream in(dataDir_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> entries(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    LeagueData league() const {
        LeagueData l = makeLeague();
        l.leagueName = "GOLF";
        l.dataDir = dataDir_;
        addPlayer(l, 1, "Ann", {game(90, 72.0F, 113.0F, "06-01-2026"), game(88, 72.0F, 113.0F, "06-02-2026")});
        addPlayer(l, 2, "Bob", {game(95, 72.0F, 113.0F, "06-01-2026")});
        return l;
    }
    LeagueData loaded(test::RecordingMessenger& messenger, LeagueFileState& files) const {
        LeagueData l;
        l.leagueName = "GOLF";
        l.dataDir = dataDir_;
        l.today = "06-02-2026";
        loadLeagueFile(l, files, messenger);
        return l;
    }
    LeagueData loaded(test::RecordingMessenger& messenger) const {
        LeagueFileState files;
        return loaded(messenger, files);
    }

    fs::path dir_;
    std::string dataDir_;
};

TEST_F(HoleScoresFileSetTest, HoleScoresComeBackAndALeagueWithoutThemStaysAsItWas) {
    LeagueData l = league();
    ASSERT_TRUE(saveLeagueFile(l));
    const std::vector<std::string> classic{"GOLF.HLD", "GOLF.NAM", "GOLF.SCR"};
    EXPECT_EQ(entries(dir_ / "data"), classic);
    const std::string names = get("GOLF.NAM");
    const std::string scores = get("GOLF.SCR");
    test::RecordingMessenger messenger;
    LeagueData back = loaded(messenger);
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_TRUE(back.holes.games.empty());
    ASSERT_TRUE(saveLeagueFile(back));
    EXPECT_EQ(entries(dir_ / "data"), classic);
    EXPECT_EQ(get("GOLF.NAM"), names);
    EXPECT_EQ(get("GOLF.SCR"), scores);

    std::vector<int> eightyEight(18, 4);
    eightyEight[0] = 20;
    l.holes.games = {holesOf("Ann", "06-01-2026", disaster()), holesOf("Ann", "06-02-2026", eightyEight)};
    ASSERT_TRUE(saveLeagueFile(l));
    EXPECT_EQ(get("GOLF.HOL").substr(0, 24), "Scorvale hole scores 1\r\n");
    back = loaded(messenger);
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_EQ(back.holes, l.holes);
    EXPECT_EQ(get("GOLF.NAM"), names) << "the classic files do not change";
    EXPECT_EQ(get("GOLF.SCR"), scores);

    // The oldest game dropped: its line goes at the save, the file with the last.
    back.player(1).games.erase(back.player(1).games.begin());
    ASSERT_TRUE(saveLeagueFile(back));
    back = loaded(messenger);
    ASSERT_EQ(back.holes.games.size(), 1U);
    EXPECT_EQ(back.holes.games[0].date, "06-02-2026");
    back.player(1).games.clear();
    ASSERT_TRUE(saveLeagueFile(back));
    EXPECT_EQ(entries(dir_ / "data"), classic);
}

TEST_F(HoleScoresFileSetTest, ADamagedFileIsReportedTheRestLoadsAndItsBytesAreKept) {
    ASSERT_TRUE(saveLeagueFile(league()));
    {
        std::ofstream out(dataDir_ + "GOLF.HOL", std::ios::binary);
        out << "Scorvale hole scores 1\r\nAnn\t06-01-2026\n";
    }
    test::RecordingMessenger messenger;
    LeagueFileState files;
    LeagueData back = loaded(messenger, files);
    ASSERT_EQ(messenger.shown.size(), 1U);
    EXPECT_EQ(messenger.shown[0].text,
              "line 2: 10 fields are needed. error occured while loading file GOLF.HOL! The data in this file is "
              "corrupt and unreliable.");
    EXPECT_EQ(back.player(1).games.size(), 2U);
    EXPECT_TRUE(back.holes.games.empty());
    ASSERT_TRUE(saveLeagueFile(back, files));
    ASSERT_EQ(files.keptOriginals.size(), 1U);
    std::ifstream kept(files.keptOriginals[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
              "Scorvale hole scores 1\r\nAnn\t06-01-2026\n");
}

TEST_F(HoleScoresFileSetTest, BackupAndRetrievalCarryIt) {
    LeagueData l = league();
    l.holes.games = {holesOf("Ann", "06-01-2026", disaster())};
    ASSERT_TRUE(saveLeagueFile(l));
    const std::string backup = (dir_ / "backup").string() + directorySeparator();
    const auto quiet = [](const std::string&) {};
    ASSERT_TRUE(copyLeagueFiles(BackupMode::backUp, backup, dataDir_, quiet).failures.empty());
    EXPECT_TRUE(fs::exists(dir_ / "backup" / "GOLF.HOL"));

    // The data directory loses it; retrieval brings it back with the rest.
    l.holes.games.clear();
    ASSERT_TRUE(saveLeagueFile(l));
    ASSERT_FALSE(fs::exists(dir_ / "data" / "GOLF.HOL"));
    ASSERT_TRUE(copyLeagueFiles(BackupMode::retrieve, backup, dataDir_, quiet).failures.empty());
    test::RecordingMessenger messenger;
    EXPECT_EQ(loaded(messenger).holes.games, std::vector<GameHoles>{holesOf("Ann", "06-01-2026", disaster())});

    // A backup without it takes the one at the other end away.
    ASSERT_TRUE(saveLeagueFile(league()));
    ASSERT_TRUE(copyLeagueFiles(BackupMode::backUp, backup, dataDir_, quiet).failures.empty());
    EXPECT_FALSE(fs::exists(dir_ / "backup" / "GOLF.HOL"));
}

}  // namespace
}  // namespace scorvale
