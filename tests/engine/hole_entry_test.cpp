// A game typed hole by hole: reading the holes, their running total, and the
// line the game leaves in the league's hole scores through the score form's
// storing and the week's sheet.
#include <gtest/gtest.h>

#include "course_fixture.h"
#include "entry/score_entry.h"
#include "entry/week_scores.h"
#include "hole_fixture.h"
#include "league/hole_scores.h"
#include "league_fixture.h"

using namespace scorvale;
using namespace scorvale::test;

namespace {

HoleFields onTee(const Tee& tee, std::vector<std::string> scores) {
    return test::onTee("Pine Hills", tee, std::move(scores));
}

// Par on every hole of the White tee but a 9 on hole 7 (par 3): gross 78;
// under the classic rule at course handicap 14 hole 7 counts 7, so 76.
std::vector<int> blowUpOnSeven() {
    std::vector<int> scores = whiteTee().par;
    scores[6] = 9;
    return scores;
}

}  // namespace

TEST(HoleEntry, ReadsEveryHoleOrNamesTheFirstThatDoesNot) {
    struct Case {
        const char* what;
        int hole;          // 1-based hole to spoil; 0 for none
        std::string text;  // what it holds instead
        const char* message;
    };
    const Case cases[] = {
        {"all typed", 0, "", nullptr},
        {"empty", 7, "", "Hole 7: fill in its score."},
        {"blank", 1, "  ", "Hole 1: fill in its score."},
        {"zero", 18, "0", "Hole 18: the score must be from 1 to 30."},
        {"too high", 3, "31", "Hole 3: the score must be from 1 to 30."},
        {"not a number", 12, "x", "Hole 12: the score must be from 1 to 30."},
        {"negative", 5, "-4", "Hole 5: the score must be from 1 to 30."},
        {"highest", 9, "30", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> scores = scoreTexts(whiteTee().par);
        if (c.hole != 0) scores[static_cast<std::size_t>(c.hole - 1)] = c.text;
        const Result<GameHoles> read = readHoleFields(onTee(whiteTee(), scores));
        if (c.message == nullptr) {
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(firstUnreadHole(scores), 0);
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.failure().reason, c.message);
            EXPECT_EQ(firstUnreadHole(scores), c.hole);
        }
    }
    // Only the first problem is told.
    std::vector<std::string> two = scoreTexts(whiteTee().par);
    two[3] = "";
    two[10] = "99";
    EXPECT_EQ(readHoleFields(onTee(whiteTee(), two)).failure().reason, "Hole 4: fill in its score.");
}

TEST(HoleEntry, ARowNotMatchingItsTeeIsRefused) {
    for (const std::size_t typed : {std::size_t{0}, std::size_t{9}, std::size_t{17}, std::size_t{19}}) {
        SCOPED_TRACE(typed);
        std::vector<std::string> scores(typed, "4");
        EXPECT_FALSE(readHoleFields(onTee(whiteTee(), scores)).ok());
    }
    HoleFields odd = onTee(whiteTee(), scoreTexts(whiteTee().par));
    odd.par.resize(10);
    odd.strokeIndex.resize(10);
    odd.scores.resize(10);
    EXPECT_FALSE(readHoleFields(odd).ok());
}

TEST(HoleEntry, NineHoleTeeGivesAWholeLine) {
    const Tee red = nineHoleTee();
    HoleFields f{"Lakeside Nine", red.name, red.par, red.strokeIndex, scoreTexts({5, 3, 4, 6, 4, 3, 5, 4, 5})};
    const Result<GameHoles> read = readHoleFields(f);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().course, "Lakeside Nine");
    EXPECT_EQ(read.value().tee, "Red");
    EXPECT_EQ(read.value().part, TeePart::all);
    EXPECT_EQ(read.value().par, red.par);
    EXPECT_EQ(read.value().strokeIndex, red.strokeIndex);
    EXPECT_EQ(read.value().gross(), 39);
}

TEST(HoleEntry, TotalCountsTheHolesThatReadSoFar) {
    struct Case {
        std::vector<std::string> scores;
        std::optional<int> total;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"", "", ""}, std::nullopt},
        {{"5"}, 5},
        {{"5", "", "4"}, 9},
        {{"5", "31", "0", "x", "3"}, 8},  // holes that do not read add nothing
        {std::vector<std::string>(18, "30"), 540},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typedHolesTotal(c.scores), c.total) << testing::PrintToString(c.scores);
    }
}

TEST(HoleEntry, StoredGameKeepsItsHolesAndCountsItsAdjustedGross) {
    LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
    addPlayer(league, 2, "Ann", fiveGames());
    LeagueData byTotal = league;

    const Result<GameHoles> read = readHoleFields(onTee(whiteTee(), scoreTexts(blowUpOnSeven())));
    ASSERT_TRUE(read.ok());
    TypedGame game{78, 71.2F, 128.0F, "3/5/2026"};
    game.holes = read.value();
    const StoredGame s = storeGame(league, 2, game);

    ASSERT_EQ(test::allCards(league).size(), 1U);
    ASSERT_NE(league.player(2).card(5), nullptr);  // on the new game
    const GameHoles& line = *league.player(2).card(5);
    EXPECT_EQ(line.course, "Pine Hills");
    EXPECT_EQ(line.tee, "White");
    EXPECT_EQ(line.part, TeePart::all);
    EXPECT_EQ(line.par, whiteTee().par);
    EXPECT_EQ(line.strokeIndex, whiteTee().strokeIndex);
    EXPECT_EQ(line.gross(), 78);
    EXPECT_TRUE(checkGameHoles(line).ok());
    std::vector<const GameHoles*> found;
    holesOfPlayerGames(league, 2, found);
    ASSERT_EQ(found.size(), 6U);
    EXPECT_EQ(found[5], &line);

    // The game keeps its gross for the net score; its differential takes 76,
    // so the next index is that of a 76 typed as a total.
    EXPECT_EQ(league.gameScore(2, 6), 78);
    const StoredGame net = storeGame(byTotal, 2, {78, 71.2F, 128.0F, "3/5/2026"});
    EXPECT_EQ(s.net, net.net);
    LeagueData adjusted = makeLeague(5, 20, 113.0F, 0.8F);
    addPlayer(adjusted, 2, "Ann", fiveGames());
    const StoredGame ags = storeGame(adjusted, 2, {76, 71.2F, 128.0F, "3/5/2026"});
    EXPECT_FLOAT_EQ(s.nextIndex, ags.nextIndex);
    EXPECT_NE(s.nextIndex, net.nextIndex);
    EXPECT_TRUE(test::allCards(byTotal).empty());
}

TEST(HoleEntry, TheLineIsTheNewGamesNotAnEarlierOneOfThatDateAndGross) {
    LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
    // An earlier 78 of the same day, typed as a total at the league's course.
    addPlayer(league, 1, "Ann", {game(78, 72.0F, 113.0F, "Mar 05, 2026")});
    const Result<GameHoles> read = readHoleFields(onTee(whiteTee(), scoreTexts(blowUpOnSeven())));
    ASSERT_TRUE(read.ok());
    TypedGame typed{78, 71.2F, 128.0F, "Mar 05, 2026"};
    typed.holes = read.value();
    storeGame(league, 1, typed);
    std::vector<const GameHoles*> found;
    holesOfPlayerGames(league, 1, found);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0], nullptr);
    ASSERT_NE(found[1], nullptr);
    EXPECT_EQ(found[1]->tee, "White");
}

TEST(HoleEntry, WeekRowsTypedHoleByHoleGoInWithTheirHoles) {
    LeagueData league = makeLeague(6, 20, 113.0F, 0.8F);  // today is Mar 05, 2026
    addPlayer(league, 1, "Ann", fiveGames());
    addPlayer(league, 2, "Bob");
    addPlayer(league, 3, "Cy");
    addPlayer(league, 4, "Dee");
    WeekSheet sheet = startWeekSheet(league);
    sheet.rating = "71.2";
    sheet.slope = "128";
    sheet.holeTee = onTee(whiteTee(), {});
    sheet.rows[0].holes = scoreTexts(blowUpOnSeven());
    sheet.rows[0].score = "1";  // the holes' total wins over what the row showed
    sheet.rows[1].holes = scoreTexts(whiteTee().par);
    sheet.rows[1].holes[6] = "";
    sheet.rows[1].score = "69";
    sheet.rows[2].score = "90";  // a total beside them
    // No hole reads, so the row shows no total: still not an empty row.
    sheet.rows[3].holes = std::vector<std::string>(18, "");
    sheet.rows[3].holes[1] = "x";

    WeekSaved saved = saveWeekSheet(league, sheet);
    EXPECT_EQ(saved.entered, 2);
    EXPECT_EQ(saved.refused, 2);
    EXPECT_EQ(sheet.rows[3].reason, "Hole 1: fill in its score.");
    EXPECT_EQ(sheet.rows[0].state, WeekRow::State::entered);
    EXPECT_EQ(sheet.rows[0].score, "78");
    EXPECT_EQ(league.gameScore(1, 6), 78);
    EXPECT_EQ(sheet.rows[1].state, WeekRow::State::refused);
    EXPECT_EQ(sheet.rows[1].reason, "Hole 7: fill in its score.");
    EXPECT_EQ(league.gameCount(2), 0);
    EXPECT_EQ(league.gameScore(3, 1), 90);
    ASSERT_EQ(test::allCards(league).size(), 1U);
    EXPECT_NE(holesOfGame(league, 1, 6), nullptr);

    // Mended, Bob's row goes in with its holes.
    sheet.rows[1].holes[6] = "4";
    sheet.rows[3].holes.clear();
    saved = saveWeekSheet(league, sheet);
    EXPECT_EQ(saved.entered, 1);
    EXPECT_EQ(league.gameScore(2, 1), 73);  // a bogey on hole 7
    ASSERT_EQ(test::allCards(league).size(), 2U);
    ASSERT_NE(holesOfGame(league, 2, 1), nullptr);
    EXPECT_EQ(holesOfGame(league, 2, 1)->gross(), 73);
}

TEST(HoleEntry, ALongDateIsKeptWithTheHoles) {
    LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
    addPlayer(league, 1, "Ann");
    addPlayer(league, 2, "Bob");
    WeekSheet sheet = startWeekSheet(league);
    sheet.date = "Mar 05, 2026" + std::string(maxDateBytes, ' ');
    sheet.holeTee = onTee(whiteTee(), {});
    sheet.rows[0].holes = scoreTexts(whiteTee().par);
    sheet.rows[1].score = "80";
    const WeekSaved saved = saveWeekSheet(league, sheet);
    EXPECT_EQ(saved.entered, 2);
    EXPECT_EQ(saved.refused, 0);
    EXPECT_EQ(league.gameDate(1, 1), sheet.date);
    EXPECT_NE(holesOfGame(league, 1, 1), nullptr);
    EXPECT_EQ(league.gameScore(2, 1), 80);
}

TEST(HoleEntry, HolesNotAddingUpToTheScoreAreNotTheGames) {
    LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
    addPlayer(league, 1, "Ann");
    const Result<GameHoles> read = readHoleFields(onTee(whiteTee(), scoreTexts(whiteTee().par)));
    ASSERT_TRUE(read.ok());
    TypedGame game{73, 71.2F, 128.0F, "Mar 05, 2026"};
    game.holes = read.value();
    storeGame(league, 1, game);
    EXPECT_EQ(league.gameScore(1, 1), 73);
    EXPECT_TRUE(test::allCards(league).empty());
}
