// Hole scores kept with the league: every card on its own game through
// every change, the side file in the league's set, and the adjusted gross
// score in the handicaps under both rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "entry/score_entry.h"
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
GameHoles card(std::vector<int> scores) {
    GameHoles g;
    g.course = "Pine Hills";
    g.tee = "White";
    g.par.assign(scores.size(), 4);
    for (int i = 1; i <= static_cast<int>(scores.size()); ++i) g.strokeIndex.push_back(i);
    g.scores = std::move(scores);
    return g;
}

// A line of a first-version file: the card named by its game's player,
// date, rating and slope.
HoleLine firstVersionLine(int fileLine, const std::string& player, const std::string& date, std::vector<int> scores) {
    HoleLine l;
    l.fileLine = fileLine;
    l.player = player;
    l.date = date;
    l.rating = 72.0F;
    l.slope = 113.0F;
    l.holes = card(std::move(scores));
    return l;
}

// 90 with one disastrous hole: 21 on hole 1 (stroke index 1), 4 on the next
// sixteen, 5 on the last.
std::vector<int> disaster() {
    std::vector<int> s(18, 4);
    s[0] = 21;
    s[17] = 5;
    return s;
}

// Another 90: 20 on hole 1 and a 6 on hole 2.
std::vector<int> otherNinety() {
    std::vector<int> s = disaster();
    s[0] = 20;
    s[1] = 5;
    return s;
}

// ---------------------------------------------------------------- a first-version file's lines

TEST(FirstVersionLines, EachGameTakesTheFirstLineOfItsDateAndGrossNotTakenBefore) {
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Ann",
              {game(90, 72.0F, 113.0F, "06-01-2026"), game(90, 72.0F, 113.0F, "06-01-2026"),
               game(85, 72.0F, 113.0F, "06-02-2026"), game(88, 72.0F, 113.0F, "06-03-2026")});
    std::vector<int> eightyFive(18, 4);
    eightyFive[0] = 17;
    const std::vector<int> strays = attachHoleLines(league, {firstVersionLine(2, "Bob", "06-01-2026", disaster()),
                                                             firstVersionLine(3, "Ann", "06-02-2026", eightyFive),
                                                             firstVersionLine(4, "Ann", "06-01-2026", disaster()),
                                                             firstVersionLine(5, "Ann", "06-01-2026", otherNinety())});
    EXPECT_EQ(strays, std::vector<int>{2}) << "no Bob plays";
    std::vector<const GameHoles*> found;
    holesOfPlayerGames(league, 1, found);
    ASSERT_EQ(found.size(), 4U);
    ASSERT_TRUE(found[0] && found[1] && found[2]);
    EXPECT_EQ(found[0]->scores, disaster());
    EXPECT_EQ(found[1]->scores, otherNinety());
    EXPECT_EQ(found[2]->scores, eightyFive);
    EXPECT_EQ(found[3], nullptr);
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
        Player& ann = addPlayer(league, 1, "Ann");
        for (std::size_t g = 0; g < c.games.size(); ++g) {
            ann.addGame(game(c.games[g].gross, 72.0F, 113.0F, "06-0" + std::to_string(g + 1) + "-2026"));
            if (c.games[g].holes) ann.setCard(g, card(disaster()));
        }
        LeagueData plain = league;
        plain.player(1).cards.clear();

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
    league.player(1).setCard(1, card(disaster()));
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
    whs.player(1).setCard(3, card(twice));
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
    GameHoles front = card(nine);
    front.part = TeePart::front;
    league.player(1).setCard(0, card(disaster()));
    league.player(1).setCard(1, front);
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

// ---------------------------------------------------------------- every card on its own game

// Two games alike in every figure, each with a card of its own, beside a
// total of that date and gross, and a second player of the same name.
LeagueData twinGames() {
    LeagueData league = makeLeague();
    Player& ann = addPlayer(league, 1, "Ann");
    ann.addGame(game(90, 72.0F, 113.0F, "06-02-2026"));
    ann.setCard(0, card(disaster()));
    ann.addGame(game(90, 72.0F, 113.0F, "06-01-2026"));
    ann.addGame(game(90, 72.0F, 113.0F, "06-02-2026"));
    ann.setCard(2, card(otherNinety()));
    addPlayer(league, 2, "Ann", {game(90, 72.0F, 113.0F, "06-02-2026")});
    return league;
}

std::vector<std::vector<int>> cardScores(const LeagueData& league, int player) {
    std::vector<std::vector<int>> out;
    std::vector<const GameHoles*> found;
    holesOfPlayerGames(league, player, found);
    found.resize(static_cast<std::size_t>(league.gameCount(player)));
    for (const GameHoles* g : found) out.push_back(g != nullptr ? g->scores : std::vector<int>{});
    return out;
}

TEST(CardsStayOnTheirGames, ThroughRenameSortCorrectionAndDeletion) {
    LeagueData league = twinGames();
    const std::vector<int> none;
    ASSERT_EQ(cardScores(league, 1), (std::vector<std::vector<int>>{disaster(), none, otherNinety()}));

    ASSERT_TRUE(applyRename(league, 1, std::string(300, 'A')));
    ASSERT_TRUE(sortGameDates(league));
    EXPECT_EQ(cardScores(league, 1), (std::vector<std::vector<int>>{none, disaster(), otherNinety()}))
        << "the 06-01 total first, the twins in their order";
    EXPECT_EQ(cardScores(league, 2), std::vector<std::vector<int>>{none});

    // A correction keeps the card on its game, whatever the date's length.
    ASSERT_FALSE(changeGame(league, 1, 3, GameParameter::date, "06-03-2026" + std::string(100, ' ')));
    ASSERT_FALSE(changeGame(league, 1, 2, GameParameter::rating, "71.4"));
    ASSERT_FALSE(changeGame(league, 1, 2, GameParameter::slope, "131"));
    EXPECT_EQ(cardScores(league, 1), (std::vector<std::vector<int>>{none, disaster(), otherNinety()}));
    EXPECT_EQ(league.gameRating(1, 2), 71.4F);

    deleteGame(league, 1, 1);
    EXPECT_EQ(cardScores(league, 1), (std::vector<std::vector<int>>{disaster(), otherNinety()}));
    deleteGame(league, 1, 1);
    deleteGame(league, 1, 1);
    EXPECT_TRUE(league.player(1).cards.empty()) << "no card left, none kept";
    EXPECT_FALSE(league.hasCards());
}

TEST(CardsStayOnTheirGames, TheOldestGameDroppedTakesItsCard) {
    LeagueData league = makeLeague(5, 3);
    Player& ann = addPlayer(league, 1, "Ann");
    ann.addGame(game(90, 72.0F, 113.0F, "06-01-2026"));
    ann.setCard(0, card(disaster()));
    ann.addGame(game(90, 72.0F, 113.0F, "06-02-2026"));
    ann.addGame(game(90, 72.0F, 113.0F, "06-03-2026"));
    TypedGame typed{90, 72.0F, 113.0F, "06-04-2026"};
    typed.holes = card(otherNinety());
    storeGame(league, 1, typed);
    EXPECT_EQ(cardScores(league, 1), (std::vector<std::vector<int>>{{}, {}, otherNinety()}));
}

TEST(CardsStayOnTheirGames, CorrectingTheGrossOfACardIsRefusedDeletingItIsAsked) {
    LeagueData league = twinGames();
    EXPECT_EQ(deleteGameQuestion(league, 1, 1), "Delete game 1 of Ann, 90 on 06-02-2026, with its holes");
    EXPECT_EQ(deleteGameQuestion(league, 1, 2), "Delete game 2 of Ann, 90 on 06-01-2026");
    const auto refusal = changeGame(league, 1, 1, GameParameter::score, "91");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text,
              "Game 1 was entered hole by hole: its gross score is the total of its holes, 90. To change it, delete "
              "the game and enter it again.");
    EXPECT_FALSE(changeGame(league, 1, 1, GameParameter::score, "90"));
    EXPECT_FALSE(changeGame(league, 1, 2, GameParameter::score, "91")) << "a total: as before";
    EXPECT_EQ(cardScores(league, 1), (std::vector<std::vector<int>>{disaster(), {}, otherNinety()}));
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
    EXPECT_FALSE(back.hasCards());
    ASSERT_TRUE(saveLeagueFile(back));
    EXPECT_EQ(entries(dir_ / "data"), classic);
    EXPECT_EQ(get("GOLF.NAM"), names);
    EXPECT_EQ(get("GOLF.SCR"), scores);

    std::vector<int> eightyEight(18, 4);
    eightyEight[0] = 20;
    l.player(1).setCard(0, card(disaster()));
    l.player(1).setCard(1, card(eightyEight));
    ASSERT_TRUE(saveLeagueFile(l));
    EXPECT_EQ(get("GOLF.HOL").substr(0, 24), "Scorvale hole scores 2\r\n");
    back = loaded(messenger);
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_EQ(back.players, l.players);
    EXPECT_EQ(get("GOLF.NAM"), names) << "the classic files do not change";
    EXPECT_EQ(get("GOLF.SCR"), scores);

    // The oldest game dropped: its card goes with it, the file with the last.
    back.player(1).eraseGame(0);
    ASSERT_TRUE(saveLeagueFile(back));
    back = loaded(messenger);
    EXPECT_EQ(cardScores(back, 1), std::vector<std::vector<int>>{eightyEight});
    back.player(1).clearGames();
    ASSERT_TRUE(saveLeagueFile(back));
    EXPECT_EQ(entries(dir_ / "data"), classic);
}

// Twin games, a total between them and a second player of the same name:
// each card comes back on its own game, as saved.
TEST_F(HoleScoresFileSetTest, TwinGamesKeepTheirOwnCardsThroughASave) {
    LeagueData l = twinGames();
    l.leagueName = "GOLF";
    l.dataDir = dataDir_;
    ASSERT_TRUE(saveLeagueFile(l));
    test::RecordingMessenger messenger;
    const LeagueData back = loaded(messenger);
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_EQ(back.players, l.players);
}

TEST_F(HoleScoresFileSetTest, AFirstVersionFileIsReadAndWrittenAnew) {
    ASSERT_TRUE(saveLeagueFile(league()));
    {
        std::ofstream out(dataDir_ + "GOLF.HOL", std::ios::binary);
        out << "Scorvale hole scores 1\r\nAnn\t06-01-2026\t72\t113\tPine Hills\tWhite\tall\t"
               "4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4\t1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\t"
               "21 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 5\r\n";
    }
    test::RecordingMessenger messenger;
    LeagueFileState files;
    LeagueData back = loaded(messenger, files);
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_EQ(cardScores(back, 1), (std::vector<std::vector<int>>{disaster(), {}}));
    ASSERT_TRUE(saveLeagueFile(back, files));
    EXPECT_EQ(get("GOLF.HOL").substr(0, 24), "Scorvale hole scores 2\r\n");
    EXPECT_EQ(loaded(messenger).players, back.players);
}

// A damaged file, and a card whose game is gone or changed, are told; the
// rest loads, and the file's bytes are kept before the save writes it anew.
TEST_F(HoleScoresFileSetTest, DamageIsToldTheRestLoadsAndTheBytesAreKept) {
    LeagueData l = league();
    l.player(1).setCard(0, card(disaster()));
    ASSERT_TRUE(saveLeagueFile(l));
    std::string stray = get("GOLF.HOL");
    stray.replace(stray.find("\r\n") + 2, 3, "2\t2");  // the second game of Bob, who has one
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a line cut short", "Scorvale hole scores 1\r\nAnn\t06-01-2026\n", "line 2: 10 fields are needed."},
        {"a card of no stored game", stray, "line 2: a card whose game is not stored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(saveLeagueFile(league()));
        {
            std::ofstream out(dataDir_ + "GOLF.HOL", std::ios::binary);
            out << c.bytes;
        }
        test::RecordingMessenger messenger;
        LeagueFileState files;
        LeagueData back = loaded(messenger, files);
        ASSERT_EQ(messenger.shown.size(), 1U);
        EXPECT_EQ(messenger.shown[0].text, std::string(c.message) +
                                               " error occured while loading file GOLF.HOL! The data in this file is "
                                               "corrupt and unreliable.");
        EXPECT_EQ(back.player(1).games.size(), 2U);
        EXPECT_FALSE(back.hasCards());
        ASSERT_TRUE(saveLeagueFile(back, files));
        ASSERT_EQ(files.keptOriginals.size(), 1U);
        std::ifstream kept(files.keptOriginals[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), c.bytes);
    }
}

TEST_F(HoleScoresFileSetTest, BackupAndRetrievalCarryIt) {
    LeagueData l = league();
    l.player(1).setCard(0, card(disaster()));
    ASSERT_TRUE(saveLeagueFile(l));
    const std::string backup = (dir_ / "backup").string() + directorySeparator();
    const auto quiet = [](const std::string&) {};
    ASSERT_TRUE(copyLeagueFiles(BackupMode::backUp, backup, dataDir_, quiet).failures.empty());
    EXPECT_TRUE(fs::exists(dir_ / "backup" / "GOLF.HOL"));

    // The data directory loses it; retrieval brings it back with the rest.
    l.player(1).cards.clear();
    ASSERT_TRUE(saveLeagueFile(l));
    ASSERT_FALSE(fs::exists(dir_ / "data" / "GOLF.HOL"));
    ASSERT_TRUE(copyLeagueFiles(BackupMode::retrieve, backup, dataDir_, quiet).failures.empty());
    test::RecordingMessenger messenger;
    EXPECT_EQ(cardScores(loaded(messenger), 1), (std::vector<std::vector<int>>{disaster(), {}}));

    // A backup without it takes the one at the other end away.
    ASSERT_TRUE(saveLeagueFile(league()));
    ASSERT_TRUE(copyLeagueFiles(BackupMode::backUp, backup, dataDir_, quiet).failures.empty());
    EXPECT_FALSE(fs::exists(dir_ / "backup" / "GOLF.HOL"));
}

}  // namespace
}  // namespace scorvale
