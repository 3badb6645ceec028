// File maintenance without windows: league settings, adding and correcting
// players, correcting games, and the backup copies.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>

#include "handicap/records.h"
#include "league/file_system.h"
#include "league/league_files.h"
#include "league_fixture.h"
#include "maintenance/add_player.h"
#include "maintenance/backup.h"
#include "maintenance/change_data.h"
#include "maintenance/player.h"
#include "maintenance/settings.h"

using namespace scorvale;
using namespace scorvale::test;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- settings

struct SettingCase {
    // The text typed at the course rating prompt; accepted says whether applySetting should take
    // it, and stored is the defaultRating expected afterwards, read only for accepted cases.
    const char* typed;
    bool accepted;
    float stored;
};

// Refused are values below 1, text with no number, an empty answer and negatives; a leading space
// and trailing words are tolerated, so " 68.2 yards" stores 68.2.
TEST(LeagueSettings, RatingNeedsOneOrMore) {
    const SettingCase cases[] = {
        {"0.5", false, 0},     {"0", false, 0},   {"abc", false, 0},     {"", false, 0},
        {"-70", false, 0},     {"1", true, 1.0F}, {"71.5", true, 71.5F}, {" 68.2 yards", true, 68.2F},
        {"300", true, 300.0F},
    };
    for (const auto& c : cases) {
        // A fresh league per case, so a refused case is checked against the untouched default
        // rather than a value stored by an earlier accepted case.
        LeagueData league = makeLeague();
        // applySetting returns an optional refusal message: empty means the answer was taken and
        // stored.
        const auto refusal = applySetting(league, LeagueSetting::courseRating, c.typed);
        EXPECT_EQ(!refusal, c.accepted) << c.typed;
        if (refusal) {
            EXPECT_EQ(refusal->text, "An answer is required unless you cancel.");
            EXPECT_EQ(refusal->title, "Error");
            EXPECT_EQ(refusal->icon, Icon::exclamation);
            // 72 is the rating makeLeague starts with; a refusal must leave it as it was.
            EXPECT_EQ(league.defaultRating, 72.0F) << c.typed;
        } else {
            EXPECT_EQ(league.defaultRating, c.stored) << c.typed;
        }
    }
}

// A rating, slope or par is a course's: 1 to highestCourseFigure, the limit
// that the settings file and an imported game are held to as well. The
// percentage has no upper limit.
TEST(LeagueSettings, CourseFiguresStayWithinACoursesRange) {
    // Each case pairs a setting with a typed answer; the rows sit just inside and outside the
    // limit, so "1000" passes while "1000.5" and the exponent forms, though still in float range,
    // are refused.
    const struct {
        LeagueSetting setting;
        const char* typed;
        bool accepted;
    } cases[] = {
        {LeagueSetting::courseRating, "1000", true},
        {LeagueSetting::courseRating, "1000.5", false},
        {LeagueSetting::courseRating, "1e30", false},
        {LeagueSetting::courseSlope, "1000", true},
        {LeagueSetting::courseSlope, "40000", false},
        {LeagueSetting::courseSlope, "1e38", false},
        {LeagueSetting::par, "1", true},
        {LeagueSetting::par, "1000", true},
        {LeagueSetting::par, "40000", false},
        {LeagueSetting::par, "1e38", false},
        {LeagueSetting::par, "0", false},
        {LeagueSetting::handicapPercentage, "40000", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LeagueData league = makeLeague();
        // The shown text is taken before the change so a refusal can be checked the same way for
        // every setting, without naming the field each one stores into.
        const std::string before = settingText(league, c.setting);
        const auto refusal = applySetting(league, c.setting, c.typed);
        EXPECT_EQ(!refusal, c.accepted);
        if (refusal) {
            EXPECT_EQ(refusal->text, answerRequiredText);
            EXPECT_EQ(settingText(league, c.setting), before);
        }
    }
}

TEST(LeagueSettings, PromptsAndShownValues) {
    // The two trailing arguments set the default slope and handicap fraction, as the shown values
    // below bear out: slope 125 and fraction 0.8 shown as " 80".
    LeagueData league = makeLeague(5, 20, 125.0F, 0.8F);
    league.defaultRating = 71.5F;
    EXPECT_EQ(settingPrompt(LeagueSetting::courseRating), "Course rating?");
    EXPECT_EQ(settingPrompt(LeagueSetting::courseSlope), "Course slope?");
    EXPECT_EQ(settingPrompt(LeagueSetting::handicapPercentage), "Percentage of handicap to use?");
    // Shown values carry a leading space, and the percentage is the stored fraction times 100.
    EXPECT_EQ(settingText(league, LeagueSetting::courseRating), " 71.5");
    EXPECT_EQ(settingText(league, LeagueSetting::courseSlope), " 125");
    EXPECT_EQ(settingText(league, LeagueSetting::handicapPercentage), " 80");

    // A false result means no refusal; typing 85 stores the fraction 0.85, and the shown text
    // converts it back to " 85".
    EXPECT_FALSE(applySetting(league, LeagueSetting::handicapPercentage, "85"));
    EXPECT_EQ(league.handicapFraction, 0.85F);
    EXPECT_EQ(settingText(league, LeagueSetting::handicapPercentage), " 85");
    // No upper limit.
    EXPECT_FALSE(applySetting(league, LeagueSetting::handicapPercentage, "150"));
    EXPECT_EQ(league.handicapFraction, 1.5F);
    // Slope 300 is within the course figure limit the previous test holds to, so it is stored.
    EXPECT_FALSE(applySetting(league, LeagueSetting::courseSlope, "300"));
    EXPECT_EQ(league.defaultSlope, 300.0F);
}

// applyPageHeading changes the heading only when its flag says an answer was given and the text is
// not empty; "Test League" is makeLeague's heading.
TEST(LeagueSettings, PageHeadingOnlyForAnAnswer) {
    LeagueData league = makeLeague();
    applyPageHeading(league, "", true);
    applyPageHeading(league, "Other", false);
    EXPECT_EQ(league.pageHeading, "Test League");
    // The answer is stored exactly, surrounding spaces included.
    applyPageHeading(league, " Spring League ", true);
    EXPECT_EQ(league.pageHeading, " Spring League ");
}

// checkNewMaximum compares the typed value with the old maximum of 20 before rounding: "19.6" is
// refused as lower although it would round to 20, while "20.4" passes and rounds to 20.
TEST(LeagueSettings, NewMaximum) {
    struct Case {
        const char* typed;
        int expect;  // the new maximum, or -1 lower, -2 too large
    };
    // Rounding is half to even: "20.5" gives 20 and "21.5" gives 22. Text with no number, like
    // "x", reads as lower rather than invalid, and "1e999", beyond double range, is refused as too
    // large like "32767.5".
    const Case cases[] = {{"19.6", -1},  {"0", -1},     {"x", -1},    {"20", 20},       {"20.4", 20},
                          {"20.5", 20},  {"21.5", 22},  {"30", 30},   {"32767", 32767}, {"32767.5", -2},
                          {"40000", -2}, {"1e300", -2}, {"1e999", -2}};
    for (const auto& c : cases) {
        // The result is a variant holding either the accepted Int16 maximum or the Message to
        // show.
        const auto r = checkNewMaximum(c.typed, 20);
        if (c.expect >= 0) {
            ASSERT_TRUE(std::holds_alternative<Int16>(r)) << c.typed;
            EXPECT_EQ(std::get<Int16>(r), c.expect) << c.typed;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Message>(r)) << c.typed;
        const Message& m = std::get<Message>(r);
        if (c.expect == -1) {
            EXPECT_EQ(m.text, "Your new maximum is lower than your old maximum.\r\nThis is not allowed.");
            EXPECT_EQ(m.title, "Please redo.");
            EXPECT_EQ(m.icon, Icon::none);
        } else {
            EXPECT_EQ(m.title, "Error") << c.typed;
            EXPECT_NE(m.text.find("32767"), std::string::npos) << c.typed;
        }
    }
}

// ---------------------------------------------------------------- adding players

TEST(AddPlayer, FreeNumberAndPrompt) {
    // firstFreePlayer returns an optional slot number; in an empty league of 20 slots it is 1, and
    // the prompt leaves out the highest number while none is in use.
    LeagueData league = makeLeague(20);
    EXPECT_EQ(firstFreePlayer(league), Int16(1));
    EXPECT_EQ(playerNumberPrompt(league), "Player number for new player?");
    for (int p = 1; p <= 5; ++p) addPlayer(league, p, "P" + std::to_string(p));
    // A slot counts as free when its name is empty, so clearing player 3's name makes 3 the first
    // free slot although players 4 and 5 remain.
    league.player(3).name.clear();
    EXPECT_EQ(firstFreePlayer(league), Int16(3));
    EXPECT_EQ(playerNumberPrompt(league), "Highest player number now in use is 5. Player number for new player?");

    // With both of two slots named there is no free number, and the message names the slot count.
    LeagueData full = makeLeague(2);
    addPlayer(full, 1, "A");
    addPlayer(full, 2, "B");
    EXPECT_FALSE(firstFreePlayer(full));
    const Message m = noFreeSlotMessage(full);
    EXPECT_EQ(m.text, "All 2 slots in use. Cannot add new players.");
    EXPECT_EQ(m.title, "Sorry!");
    EXPECT_EQ(m.icon, Icon::none);
}

TEST(AddPlayer, NumberAnswers) {
    // Slot 20 is emptied and highestPlayer is forced back to 1, so every number up to the league's
    // 20 slots is open apart from Ann's 1.
    LeagueData league = makeLeague(20);
    addPlayer(league, 1, "Ann");
    addPlayer(league, 20, "Zed");
    league.player(20).name.clear();
    league.highestPlayer = 1;
    struct Case {
        const char* typed;
        int number;  // 0: refused with `message`
        const char* message;
    };
    // The upper bound is checked on the typed value, so "20.4" is too high even though it would
    // round to 20, while "19.6" rounds to the free slot 20. "0.5" is refused, and "1.4" rounds to
    // 1, which Ann holds.
    const Case cases[] = {
        {"20.4", 0, "Number is too high. Maximum player number is 20"},
        {"21", 0, "Number is too high. Maximum player number is 20"},
        {"19.6", 20, ""},
        {"8", 8, ""},
        {"  8th", 8, ""},
        {"0", 0, "Invalid answer. Please redo."},
        {"-3", 0, "Invalid answer. Please redo."},
        {"0.4", 0, "Invalid answer. Please redo."},
        {"0.5", 0, "Invalid answer. Please redo."},
        {"abc", 0, "Invalid answer. Please redo."},
        {"1", 0, "Invalid input. That number is already in use."},
        {"1.4", 0, "Invalid input. That number is already in use."},
    };
    for (const auto& c : cases) {
        // Same variant shape as checkNewMaximum: an Int16 number or a Message, here always titled
        // Error with no icon.
        const auto r = checkPlayerNumber(league, c.typed);
        if (c.number != 0) {
            ASSERT_TRUE(std::holds_alternative<Int16>(r)) << c.typed;
            EXPECT_EQ(std::get<Int16>(r), c.number) << c.typed;
        } else {
            ASSERT_TRUE(std::holds_alternative<Message>(r)) << c.typed;
            EXPECT_EQ(std::get<Message>(r).text, c.message) << c.typed;
            EXPECT_EQ(std::get<Message>(r).title, "Error");
            EXPECT_EQ(std::get<Message>(r).icon, Icon::none);
        }
    }
}

// Only the first character is judged: letters of either case, '[' and '_' (both between 'Z' and
// 'a' in ASCII) and a non-ASCII first byte pass; an empty name, a leading space, digit, '@', '?',
// '!', '-' or quote fail.
TEST(AddPlayer, NameTestOnFirstCharacter) {
    for (const char* ok : {"Ann", "ann", "[x", "_under", "\xc3\x89mile", "Z9"}) {
        EXPECT_TRUE(acceptablePlayerName(ok)) << ok;
    }
    for (const char* bad : {"", " Ann", "9lives", "@home", "?who", "!", "-dash", "\"q"}) {
        EXPECT_FALSE(acceptablePlayerName(bad)) << bad;
    }
    LeagueData league = makeLeague(20);
    addPlayer(league, 2, "Bob");
    // nameNewPlayer raises highestPlayer to the new number only when it is higher: 8 lifts it from
    // 2, and naming slot 1 leaves it at 8.
    nameNewPlayer(league, 8, "cat");
    EXPECT_EQ(league.highestPlayer, 8);
    EXPECT_EQ(league.player(8).name, "cat");
    nameNewPlayer(league, 1, "Al");
    EXPECT_EQ(league.highestPlayer, 8);
}

TEST(AddPlayer, MaxIndexAndInformation) {
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Ann");
    EXPECT_EQ(maxIndexPrompt("Ann"), "Maximum index allowed for Ann");
    // Offered first: the classic rule's usual limit, or the World Handicap
    // System's highest index.
    EXPECT_EQ(maxIndexStartText(league), "36.4");
    // Switching the league to WHS rules changes the offered starting text.
    league.rules = HandicapRules::whs;
    EXPECT_EQ(maxIndexStartText(league), "54.0");
    // applyMaxIndex stores what is typed without a range check: "none" becomes 0 and a negative
    // value is kept.
    applyMaxIndex(league, 1, "18.45");
    EXPECT_EQ(league.player(1).maxIndex, 18.45F);
    applyMaxIndex(league, 1, "none");
    EXPECT_EQ(league.player(1).maxIndex, 0.0F);
    applyMaxIndex(league, 1, "-4");
    EXPECT_EQ(league.player(1).maxIndex, -4.0F);
    // The information message has an empty title and no icon.
    const Message m = scoresInfoMessage("Ann");
    EXPECT_EQ(m.text,
              "You may now input scores for Ann in order (first scores first). Click on Cancel on input form when "
              "finished.");
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(m.icon, Icon::none);
    EXPECT_EQ(earlierGameHeading(3), "Player's score number 3?");
}

TEST(AddPlayer, EarlierGameFields) {
    struct Case {
        // Holds the score, rating, slope and date text, in that order.
        ScoreFields fields;
        const char* message;  // "" accepted
    };
    // Missing fields are reported first; a bad rating or slope is reported even when the date is
    // also bad, so those checks come before the date. A rating below 1 and a score that is zero,
    // under one, negative or beyond the Int16 range are refused.
    const Case cases[] = {
        {{"", "72", "113", "Mar 05, 2026"}, "You must input data for all fields or else cancel."},
        {{"90", "72", "113", ""}, "You must input data for all fields or else cancel."},
        {{"90", "0.9", "113", "bad"}, "Invalid course rating."},
        {{"90", "x", "113", "bad"}, "Invalid course rating."},
        {{"90", "72", "0", "bad"}, "Invalid course slope."},
        {{"90", "72", "-1", "Mar 05, 2026"}, "Invalid course slope."},
        {{"90", "72", "113", "Feb 30, 2026"}, "Invalid date format."},
        {{"0", "72", "113", "Mar 05, 2026"}, "Invalid score value."},
        {{"0.4", "72", "113", "Mar 05, 2026"}, "Invalid score value."},
        {{"-5", "72", "113", "Mar 05, 2026"}, "Invalid score value."},
        {{"40000", "72", "113", "Mar 05, 2026"}, "Invalid score value."},
        {{"89.5", "1", "0.1", "3/5/2026"}, ""},
    };
    for (const auto& c : cases) {
        // Regional{} gives default regional settings, under which "3/5/2026" is accepted.
        const auto r = checkEarlierGame(c.fields, Regional{});
        // Only the last row is accepted: score "89.5" rounds half to even to 90, a rating of
        // exactly 1 passes, a slope of 0.1 passes since it need only be above 0, and the date is
        // kept as typed.
        if (*c.message == '\0') {
            ASSERT_TRUE(std::holds_alternative<Game>(r));
            const Game& g = std::get<Game>(r);
            EXPECT_EQ(g.score, 90);  // halves to even
            EXPECT_EQ(g.rating, 1.0F);
            EXPECT_EQ(g.slope, 0.1F);
            EXPECT_EQ(g.date, "3/5/2026");
        } else {
            ASSERT_TRUE(std::holds_alternative<Message>(r)) << c.message;
            EXPECT_EQ(std::get<Message>(r).text, c.message);
            EXPECT_EQ(std::get<Message>(r).title, "Error");
            EXPECT_EQ(std::get<Message>(r).icon, Icon::exclamation);
        }
    }
}

TEST(AddPlayer, EarlierGamesLowerRecordsStrictly) {
    LeagueData league = makeLeague(5, 20, 113.0F, 1.0F);  // today 03-05-2026
    // addPlayer leaves the records alone, as the net record below shows, so Ann's gross record is
    // set by hand.
    addPlayer(league, 1, "Ann", {game(80, 72.0F, 113.0F, "Mar 01, 2026")});
    league.seasonLowGross = 80;
    league.seasonLowGrossPlayer = 1;
    nameNewPlayer(league, 2, "Bob");
    // Bob's 80 on Mar 02 ties Ann's gross record and so does not take it, but the net record,
    // still unset, goes to Bob; the date is not today, so the day's records stay noScore, and
    // lastGameDate takes this game's date.
    storeEarlierGame(league, 2, game(80, 72.0F, 113.0F, "Mar 02, 2026"));
    EXPECT_EQ(league.seasonLowGrossPlayer, 1);  // a tie keeps the holder
    EXPECT_EQ(league.seasonLowNet, 80);
    EXPECT_EQ(league.seasonLowNetPlayer, 2);
    EXPECT_EQ(league.todayLowGross, noScore);
    EXPECT_EQ(league.lastGameDate, "Mar 02, 2026");
    // Typed in another form, still today's game.
    storeEarlierGame(league, 2, game(85, 72.0F, 113.0F, "03-05-2026"));
    EXPECT_EQ(league.todayLowGross, 85);
    EXPECT_EQ(league.todayLowGrossPlayer, 2);
    EXPECT_EQ(league.todayLowNet, 85);
    EXPECT_EQ(league.gameCount(2), 2);
    EXPECT_EQ(league.gameDate(2, 2), "03-05-2026");
}

// ---------------------------------------------------------------- player corrections

TEST(PlayerCorrections, RenameAndMaxIndex) {
    LeagueData league = makeLeague();
    // The trailing argument sets Ann's maximum index to 36.4.
    addPlayer(league, 1, "Ann", {}, 36.4F);
    EXPECT_EQ(renamePrompt("Ann"), "New name for Ann");
    // An empty answer returns false and leaves the name as it was.
    EXPECT_FALSE(applyRename(league, 1, ""));
    EXPECT_EQ(league.player(1).name, "Ann");
    EXPECT_TRUE(applyRename(league, 1, "9 Anne"));  // not tested like a new name
    EXPECT_EQ(league.player(1).name, "9 Anne");
    EXPECT_EQ(renameCancelledMessage().text, "No name entered, so name change cancelled.");
    EXPECT_EQ(renameCancelledMessage().title, "Operation cancelled");

    EXPECT_EQ(maxIndexQuestion("Ann"), "New maximum index for Ann");
    EXPECT_EQ(currentMaxIndexText(league, 1), "36.4");
    // The maximum index follows the same pattern: an empty answer keeps the value, "none" stores
    // 0, shown back as "0", and there is no upper cap, so 50 is taken.
    EXPECT_FALSE(applyNewMaxIndex(league, 1, ""));
    EXPECT_EQ(league.player(1).maxIndex, 36.4F);
    EXPECT_TRUE(applyNewMaxIndex(league, 1, "none"));
    EXPECT_EQ(league.player(1).maxIndex, 0.0F);
    EXPECT_EQ(currentMaxIndexText(league, 1), "0");
    EXPECT_TRUE(applyNewMaxIndex(league, 1, "50"));
    EXPECT_EQ(league.player(1).maxIndex, 50.0F);
    EXPECT_EQ(maxIndexCancelledMessage().text, "No maximum entered, so change cancelled.");
    // With a decimal comma the starting text reads back as it was shown.
    league.regional.decimalSeparator = ',';
    league.player(1).maxIndex = 18.4F;
    EXPECT_EQ(currentMaxIndexText(league, 1), "18,4");
    // Feeding the shown "18,4" back in restores 18.4 exactly, so the parser reads the same
    // regional separator the formatter wrote.
    EXPECT_TRUE(applyNewMaxIndex(league, 1, currentMaxIndexText(league, 1)));
    EXPECT_EQ(league.player(1).maxIndex, 18.4F);
}

TEST(PlayerCorrections, DeleteFindsHighestAgain) {
    // Ten slots: Ann at 2 with two games, Bob at 7 holding the season gross record of 75.
    LeagueData league = makeLeague(10);
    addPlayer(league, 2, "Ann", {game(80), game(85)}, 20.0F);
    addPlayer(league, 7, "Bob", {game(75)});
    league.seasonLowGross = 75;
    league.seasonLowGrossPlayer = 7;
    // Deleting the highest player clears his name and games, and highestPlayer drops to the next
    // named slot below.
    deletePlayerSlot(league, 7);
    EXPECT_EQ(league.highestPlayer, 2);  // free numbers 3..6 skipped
    EXPECT_TRUE(league.player(7).name.empty());
    EXPECT_EQ(league.gameCount(7), 0);
    EXPECT_EQ(league.seasonLowGrossPlayer, 7);  // until the menu is left
    // recomputeLowScores scans the games that remain: Ann's 80 is the lowest left.
    recomputeLowScores(league);
    EXPECT_EQ(league.seasonLowGross, 80);
    EXPECT_EQ(league.seasonLowGrossPlayer, 2);
    // With no player left highestPlayer is 0, and the deleted slot's maximum index is cleared too.
    deletePlayerSlot(league, 2);
    EXPECT_EQ(league.highestPlayer, 0);
    EXPECT_EQ(league.player(2).maxIndex, 0.0F);
}

// ---------------------------------------------------------------- game corrections

TEST(ChangeData, TextsAndListLines) {
    // Ann at slot 3 has a normal game and a second with a negative score, a rating with two
    // decimals and a date longer than its column.
    LeagueData league = makeLeague(20);
    addPlayer(league, 3, "Ann",
              {game(90, 70.0F, 120.0F, "Mar 01, 2026"), game(-2, 71.35F, 113.0F, "A very long date text")});
    // The number is padded to width three in the no-scores message but not in the heading.
    const Message m = noScoresMessage(league, 3);
    EXPECT_EQ(m.text, "No scores for player #  3: Ann");
    EXPECT_EQ(m.title, "Sorry");
    EXPECT_EQ(m.icon, Icon::exclamation);
    EXPECT_EQ(gameDataHeading(league, 3), "Game data for player # 3: Ann");
    // One line per game with fixed columns; the long date runs straight into the score "-2", the
    // score is printed as stored, and the rating 71.35 shows as 71.4 while slopes show one
    // decimal.
    const auto lines = gameListLines(league, 3);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], "  1      Mar 01, 2026       90               70.0                    120.0");
    EXPECT_EQ(lines[1], "  2      A very long date text-2                71.4                    113.0");
    // parameterText gives the starting text for a correction: the date as stored, numbers with a
    // leading space and without the list's rounding, and nothing for deleting a game.
    EXPECT_EQ(parameterText(league, 3, 1, GameParameter::date), "Mar 01, 2026");
    EXPECT_EQ(parameterText(league, 3, 1, GameParameter::score), " 90");
    EXPECT_EQ(parameterText(league, 3, 2, GameParameter::rating), " 71.35");
    EXPECT_EQ(parameterText(league, 3, 1, GameParameter::slope), " 120");
    EXPECT_EQ(parameterText(league, 3, 1, GameParameter::deleteGame), "");
}

TEST(ChangeData, RefusalsChangeNothing) {
    // Each case must be refused without changing the game or the records.
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Ann", {game(90, 70.0F, 120.0F, "Mar 01, 2026")});
    struct Case {
        GameParameter parameter;
        const char* typed;
        const char* text;
        const char* title;
    };
    // The none parameter is refused even with an answer, an empty answer is refused, Feb 30 is not
    // a date, scores must lie from 1 to 32767 so 32768 fails, and a slope must be above 0.
    const Case cases[] = {
        {GameParameter::none, "80", "Must input a new value for selected game parameter.", "Error"},
        {GameParameter::score, "", "Must input a new value for selected game parameter.", "Error"},
        {GameParameter::date, "Feb 30, 2026", "Feb 30, 2026 is not a valid date.", "Error!"},
        {GameParameter::score, "0", "Invalid score value. A score must be a whole number from 1 to 32767.", "Error"},
        {GameParameter::score, "-70", "Invalid score value. A score must be a whole number from 1 to 32767.", "Error"},
        {GameParameter::score, "32768", "Invalid score value. A score must be a whole number from 1 to 32767.",
         "Error"},
        {GameParameter::slope, "0", "Invalid course slope. A slope must be a number above 0.", "Error"},
        {GameParameter::slope, "abc", "Invalid course slope. A slope must be a number above 0.", "Error"},
    };
    for (const auto& c : cases) {
        // A copy of the whole league to compare the season record against after each refusal.
        const LeagueData before = league;
        // changeGame returns an optional Message: present on refusal, empty when the change was
        // applied.
        const auto m = changeGame(league, 1, 1, c.parameter, c.typed);
        ASSERT_TRUE(m) << c.typed;
        EXPECT_EQ(m->text, c.text);
        EXPECT_EQ(m->title, c.title);
        // Only the date refusal, titled "Error!", uses the stop icon; the others use the
        // exclamation icon.
        EXPECT_EQ(m->icon, std::string(c.title) == "Error!" ? Icon::stop : Icon::exclamation);
        EXPECT_EQ(league.gameScore(1, 1), 90);
        EXPECT_EQ(league.gameSlope(1, 1), 120.0F);
        EXPECT_EQ(league.gameDate(1, 1), "Mar 01, 2026");
        EXPECT_EQ(league.seasonLowGross, before.seasonLowGross);
    }
}

TEST(ChangeData, ChangesLowerRecordsOnly) {
    LeagueData league = makeLeague(5, 20, 113.0F, 1.0F);  // today 03-05-2026
    // Ann has 90 on Mar 01 and 88 dated "3/5/2026", which counts as today; Bob has 84 today, so
    // after recomputing Bob holds today's gross record at 84.
    addPlayer(league, 1, "Ann", {game(90, 72.0F, 113.0F, "Mar 01, 2026"), game(88, 72.0F, 113.0F, "3/5/2026")});
    addPlayer(league, 2, "Bob", {game(84, 72.0F, 113.0F, "Mar 05, 2026")});
    recomputeLowScores(league);
    EXPECT_EQ(league.todayLowGrossPlayer, 2);

    // The date text is stored exactly as typed.
    EXPECT_FALSE(changeGame(league, 1, 1, GameParameter::date, "march 2 2026"));
    EXPECT_EQ(league.gameDate(1, 1), "march 2 2026");

    // Today's game below today's records takes both.
    EXPECT_FALSE(changeGame(league, 1, 2, GameParameter::score, "79.5"));
    EXPECT_EQ(league.gameScore(1, 2), 80);
    EXPECT_EQ(league.seasonLowGrossPlayer, 1);
    EXPECT_EQ(league.todayLowGross, 80);
    EXPECT_EQ(league.todayLowGrossPlayer, 1);
    EXPECT_EQ(league.todayLowNet, 80);

    // Raising it leaves the records until they are computed again.
    EXPECT_FALSE(changeGame(league, 1, 2, GameParameter::score, "99"));
    EXPECT_EQ(league.seasonLowGross, 80);
    // Ann's games are now 90 and 99, so recomputing gives the record back to Bob's 84.
    recomputeLowScores(league);
    EXPECT_EQ(league.seasonLowGross, 84);
    EXPECT_EQ(league.seasonLowGrossPlayer, 2);

    // A rating moves only the net records; a slope moves none.
    const Int16 gross = league.seasonLowGross;
    // Only the stored value and the unchanged gross record are checked for the rating change.
    EXPECT_FALSE(changeGame(league, 1, 1, GameParameter::rating, "70"));
    EXPECT_EQ(league.gameRating(1, 1), 70.0F);
    EXPECT_EQ(league.seasonLowGross, gross);
    EXPECT_FALSE(changeGame(league, 1, 1, GameParameter::slope, "130.5"));
    EXPECT_EQ(league.gameSlope(1, 1), 130.5F);
}

TEST(ChangeData, RatingSetsOnlyTheNetRecords) {
    // Five games give game 6 a handicap: 18 x 0.96 = 17.2, course 17, net 73.
    LeagueData league = makeLeague(5, 20, 113.0F, 1.0F);
    // Five earlier games on Mar 01 and a sixth dated today, all 90 at rating 72 and slope 113.
    std::vector<Game> games;
    for (int i = 0; i < 5; ++i) games.push_back(game(90, 72.0F, 113.0F, "Mar 01, 2026"));
    games.push_back(game(90, 72.0F, 113.0F, "Mar 05, 2026"));
    addPlayer(league, 1, "Ann", games);
    // resetLowScores clears the records, so any record set afterwards comes from the rating change
    // alone.
    resetLowScores(league);
    // The new rating gives game 6 a net of 73, which sets both the season and today's net records
    // for Ann while the gross ones stay unset.
    EXPECT_FALSE(changeGame(league, 1, 6, GameParameter::rating, "71"));
    EXPECT_EQ(league.gameRating(1, 6), 71.0F);
    EXPECT_EQ(league.seasonLowNet, 73);
    EXPECT_EQ(league.seasonLowNetPlayer, 1);
    EXPECT_EQ(league.todayLowNet, 73);
    EXPECT_EQ(league.seasonLowGross, noScore);
    EXPECT_EQ(league.todayLowGross, noScore);
}

TEST(ChangeData, DeleteMovesLaterGamesDown) {
    LeagueData league = makeLeague();
    // Five games from 81 to 85, and a gross record of 81 set by hand.
    addPlayer(league, 1, "Ann", {game(81), game(82), game(83), game(84), game(85)});
    league.seasonLowGross = 81;
    // Deleting game 2 shifts games 3 to 5 down one place and clears the vacated fifth slot to
    // score 0 and an empty date.
    deleteGame(league, 1, 2);
    ASSERT_EQ(league.gameCount(1), 4);
    EXPECT_EQ(league.gameScore(1, 1), 81);
    EXPECT_EQ(league.gameScore(1, 2), 83);
    EXPECT_EQ(league.gameScore(1, 4), 85);
    EXPECT_EQ(league.gameScore(1, 5), 0);
    EXPECT_EQ(league.gameDate(1, 5), "");
    // Deleting the record game itself does not recompute, so 81 stays the record.
    deleteGame(league, 1, 1);
    EXPECT_EQ(league.seasonLowGross, 81);  // the records stay
    // Three more deletions from the front empty the list; gameListLines then returns no lines.
    for (int i = 0; i < 3; ++i) deleteGame(league, 1, 1);
    EXPECT_EQ(league.gameCount(1), 0);
    EXPECT_TRUE(gameListLines(league, 1).empty());
}

// ---------------------------------------------------------------- handicap rules

TEST(HandicapRulesSettings, RuleChoiceParAndTheOfferOfTwentySlots) {
    // Five player slots and 12 game slots per player under the classic rule.
    LeagueData league = test::makeLeague(5, 12);
    EXPECT_EQ(handicapRulesQuestion(league).text,
              "This league's handicaps follow the classic rule.\r\nShould they follow the World Handicap System? "
              "(No: the classic rule)");
    // The question is a yes/no: yes picks the World Handicap System, no the classic rule.
    EXPECT_EQ(handicapRulesQuestion(league).buttons, Buttons::yesNo);
    EXPECT_FALSE(gameSlotsOffer(league));  // a classic league needs no more slots

    // After the switch the question states the current rule, and gameSlotsOffer asks to raise the
    // 12 slots to 20.
    applyHandicapRules(league, true);
    EXPECT_TRUE(league.whs());
    EXPECT_NE(handicapRulesQuestion(league).text.find("follow the World Handicap System."), std::string::npos);
    const std::optional<Message> offer = gameSlotsOffer(league);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->text,
              "The World Handicap System needs 20 game slots per player; this league keeps 12.\r\n"
              "Raise them to 20?");
    // Ann fills all 12 slots before the raise, which must keep her games: her count stays 12 with
    // 20 slots.
    test::addPlayer(league, 1, "Ann", std::vector<Game>(12, test::game(90)));
    raiseGameSlots(league);
    EXPECT_EQ(league.gamesPerPlayer, 20);
    EXPECT_EQ(league.gameCount(1), 12);
    EXPECT_FALSE(gameSlotsOffer(league));
    // A league already at 40 slots stays there.
    league.gamesPerPlayer = 40;
    raiseGameSlots(league);  // never lowers
    EXPECT_EQ(league.gamesPerPlayer, 40);

    EXPECT_EQ(settingPrompt(LeagueSetting::par), "Par of the default course?");
    EXPECT_EQ(settingText(league, LeagueSetting::par), " 72");
    // Par must be 1 or more, so "0.5" is refused (a refusal returns true) and "70.5" is stored as
    // typed.
    EXPECT_TRUE(applySetting(league, LeagueSetting::par, "0.5"));
    EXPECT_FALSE(applySetting(league, LeagueSetting::par, "70.5"));
    EXPECT_EQ(league.par, 70.5F);
    // After these changes the league reports that it keeps a settings file.
    EXPECT_TRUE(league.keepsSettingsFile());

    // Turning WHS off goes back to the classic rule.
    applyHandicapRules(league, false);
    EXPECT_FALSE(league.whs());
}

// ---------------------------------------------------------------- backup

class BackupFiles : public ::testing::Test {
protected:
    // Each test gets its own temporary root named with a random number, so separate runs do not
    // share directories; data plays the league's directory and disk the backup location, each
    // ending in "/".
    void SetUp() override {
        std::random_device rd;
        root = fs::temp_directory_path() / ("scorvale-backup-" + std::to_string(rd()));
        fs::create_directories(root / "data");
        fs::create_directories(root / "disk");
        data = (root / "data").string() + "/";
        disk = (root / "disk").string() + "/";
    }
    // Removes everything the test created, the backup copies included.
    void TearDown() override { fs::remove_all(root); }
    // Binary mode so the bytes on disk match the text exactly, which the comparisons through read
    // rely on.
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs one backup or retrieve between data and location, collects every progress line in
    // lines, and returns the leagues reported as copied; ops can be a fake disk to bring about
    // failures.
    std::vector<std::string> run(BackupMode mode, const std::string& location, FileOps& ops = realFileOps()) {
        lines.clear();
        return copyLeagueFiles(
                   mode, location, data, [this](const std::string& l) { lines.push_back(l); }, ops)
            .copied;
    }
    fs::path root;
    std::string data, disk;
    // The progress lines of the last run, cleared at its start.
    std::vector<std::string> lines;
};

TEST_F(BackupFiles, LocationAndFoundFiles) {
    // withTrailingSeparator leaves a path that already ends in a separator alone and otherwise
    // appends directorySeparator().
    EXPECT_EQ(withTrailingSeparator(disk), disk);
    const std::string bare = disk.substr(0, disk.size() - 1);
    EXPECT_EQ(withTrailingSeparator(bare), bare + directorySeparator());
    // leagueFilesAt is false for an empty directory, true once a names file is there, even in
    // lower case, and false for a directory that does not exist.
    EXPECT_FALSE(leagueFilesAt(disk));
    write(disk + "golf.nam", "x");
    EXPECT_TRUE(leagueFilesAt(disk));
    EXPECT_FALSE(leagueFilesAt(disk + "missing/"));
}

TEST_F(BackupFiles, BackUpLinesAndContents) {
    // AAA has all four files; GOLF has no .LSD, so no line or copy appears for it.
    for (const char* ext : {".NAM", ".SCR", ".HLD", ".LSD"}) write(data + "AAA" + ext, std::string("aaa") + ext);
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(data + "GOLF" + ext, std::string("golf") + ext);
    // A save cut off after its commit marker: its new names file is the
    // league's, and the pieces themselves are never copied or touched.
    write(data + "GOLF.NAM.new", "committed");
    // The marker names GOLF.NAM, so the backup takes GOLF.NAM.new's "committed" content in place
    // of the older GOLF.NAM.
    write(data + "GOLF.commit", "GOLF.NAM");
    write(data + "GOLF.TEM", "temp");
    const auto copied = run(BackupMode::backUp, disk);
    // AAA comes before GOLF; each file line uses a lower-case extension, followed by a Done line
    // per league and a final Done all.
    EXPECT_EQ(copied, (std::vector<std::string>{"AAA", "GOLF"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"Copied AAA.nam", "Copied AAA.scr", "Copied AAA.hld", "Copied AAA.lsd",
                                               "Done AAA", "Copied GOLF.nam", "Copied GOLF.scr", "Copied GOLF.hld",
                                               "Done GOLF", "Done all."}));
    EXPECT_EQ(read(disk + "AAA.LSD"), "aaa.LSD");
    EXPECT_EQ(read(disk + "GOLF.NAM"), "committed");
    // The data directory's pending save is left exactly as it was.
    EXPECT_EQ(read(data + "GOLF.NAM.new"), "committed");
    EXPECT_EQ(read(data + "GOLF.commit"), "GOLF.NAM");
    EXPECT_FALSE(fs::exists(disk + "GOLF.NAM.new"));
    EXPECT_FALSE(fs::exists(disk + "GOLF.commit"));
    EXPECT_FALSE(fs::exists(disk + "GOLF.TEM"));
    EXPECT_FALSE(fs::exists(disk + "GOLF.LSD"));
    // Nothing is left under a temporary name.
    for (const auto& e : fs::directory_iterator(root / "disk")) {
        // copyTempSuffix marks a file in the middle of a copy; after a run without failures none
        // may remain.
        EXPECT_EQ(e.path().string().find(copyTempSuffix), std::string::npos);
    }
}

TEST_F(BackupFiles, BackUpOverwritesInTheCaseFoundThere) {
    // The backup location already has a lower-case golf.nam from an earlier backup.
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(data + "GOLF" + ext, "new");
    write(disk + "golf.nam", "old");
    run(BackupMode::backUp, disk);
    EXPECT_EQ(read(disk + "golf.nam"), "new");
    // Only one names file is listed, so the copy reused the existing lower-case name rather than
    // adding a GOLF.NAM beside it.
    EXPECT_EQ(listFilesWithExtension(disk, ".nam"), std::vector<std::string>{"golf.nam"});
}

TEST_F(BackupFiles, BackUpErrorsNamedAndCarriedOn) {
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(data + "GOLF" + ext, "x");
    // The target directory does not exist, so the very first copy fails.
    const auto copied = run(BackupMode::backUp, disk + "nowhere/");
    EXPECT_TRUE(copied.empty());
    ASSERT_EQ(lines.size(), 3U);
    // The system's own words for a directory that is not there.
    const std::string tail = " occurred trying to copy GOLF.nam";
    // The failure line is the system's error text followed by the file named; only the suffix is
    // fixed.
    ASSERT_GT(lines[0].size(), tail.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - tail.size()), tail);
    const std::string reason = lines[0].substr(0, lines[0].size() - tail.size());
    EXPECT_TRUE(reason == systemErrorText(ENOENT) || reason.find("not found") != std::string::npos) << reason;
    // The league's files move together: after the first failure the rest
    // are not tried, and nothing of the league is put there.
    EXPECT_EQ(lines[1], "Done GOLF");
    EXPECT_EQ(lines[2], "Done all.");
}

TEST_F(BackupFiles, InterruptedCopyLeavesOldFileWhole) {
    // 100 bytes each for the names and scores files; the hold file is one byte.
    write(data + "GOLF.NAM", std::string(100, 'n'));
    write(data + "GOLF.SCR", std::string(100, 's'));
    write(data + "GOLF.HLD", "h");
    // An older scores file is already at the location; it must survive the failed copy.
    write(disk + "GOLF.SCR", "old scores");
    test::FakeDisk ops;
    ops.byteBudget = 150;  // the names file fits, the scores file does not
    // FakeDisk takes the place of the real file operations and fails with ENOSPC once a write
    // would pass the budget: 100 bytes of names fit, 100 more of scores would make 200, over 150.
    run(BackupMode::backUp, disk, ops);
    EXPECT_EQ(lines, (std::vector<std::string>{systemErrorText(ENOSPC) + " occurred trying to copy GOLF.scr",
                                               "Done GOLF", "Done all."}));
    // The copy goes to a temporary name first, so the old file would only be replaced after a
    // whole copy; here it never is.
    EXPECT_EQ(read(disk + "GOLF.SCR"), "old scores");
    // The names file, copied before the failure, is not put there alone.
    EXPECT_FALSE(fs::exists(disk + "GOLF.NAM"));
    EXPECT_FALSE(fs::exists(disk + "GOLF.SCR" + copyTempSuffix));
}

TEST_F(BackupFiles, RetrieveLinesAndRoundTrip) {
    for (const char* ext : {".NAM", ".SCR", ".HLD", ".LSD"}) write(data + "AAA" + ext, std::string("aaa") + ext);
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(data + "GOLF" + ext, std::string("golf") + ext);
    run(BackupMode::backUp, disk);
    // The data directory loses its files, and one is changed meanwhile.
    for (const auto& e : fs::directory_iterator(root / "data")) fs::remove(e.path());
    write(data + "GOLF.SCR", "changed");
    // Retrieve copies from disk back into data.
    const auto copied = run(BackupMode::retrieve, disk);
    // Both leagues are reported as copied although GOLF has no .lsd in the backup.
    EXPECT_EQ(copied, (std::vector<std::string>{"AAA", "GOLF"}));
    // No .lsd for GOLF: its copy fails, so its .lsd line is missing.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Copying AAA.nam", "Copying AAA.scr", "Copying AAA.hld", "Copying AAA.lsd",
                                        "Copying GOLF.nam", "Copying GOLF.scr", "Copying GOLF.hld", "Done all."}));
    for (const char* ext : {".NAM", ".SCR", ".HLD", ".LSD"})
        EXPECT_EQ(read(data + "AAA" + ext), std::string("aaa") + ext);
    // The file changed after the backup is overwritten with the backed-up content.
    EXPECT_EQ(read(data + "GOLF.SCR"), "golf.SCR");
}

TEST_F(BackupFiles, TheSettingsFileTravelsWithItsLeague) {
    // Only GOLF has a settings file in data.
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(data + "AAA" + ext, "aaa");
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(data + "GOLF" + ext, "golf");
    write(data + "GOLF.SET", "rules = whs\r\n");
    // An older backup of AAA had switched it to WHS; AAA is classic now.
    write(disk + "aaa.set", "rules = whs\r\n");
    // The backup adds GOLF.set after its other files and removes the stale aaa.set, since AAA now
    // has none.
    run(BackupMode::backUp, disk);
    EXPECT_EQ(lines, (std::vector<std::string>{"Copied AAA.nam", "Copied AAA.scr", "Copied AAA.hld", "Done AAA",
                                               "Copied GOLF.nam", "Copied GOLF.scr", "Copied GOLF.hld",
                                               "Copied GOLF.set", "Done GOLF", "Done all."}));
    EXPECT_EQ(read(disk + "GOLF.SET"), "rules = whs\r\n");
    EXPECT_FALSE(fs::exists(disk + "aaa.set"));

    // Retrieved over a data directory where AAA had been switched meanwhile.
    write(data + "AAA.SET", "rules = whs\r\n");
    fs::remove(data + "GOLF.SET");
    // Retrieve makes data match the backup: AAA.SET is removed and GOLF.SET comes back.
    run(BackupMode::retrieve, disk);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Copying AAA.nam", "Copying AAA.scr", "Copying AAA.hld", "Copying GOLF.nam",
                                        "Copying GOLF.scr", "Copying GOLF.hld", "Copying GOLF.set", "Done all."}));
    EXPECT_FALSE(fs::exists(data + "AAA.SET"));
    EXPECT_EQ(read(data + "GOLF.SET"), "rules = whs\r\n");
}

TEST_F(BackupFiles, RetrieveSettlesAHalfDoneSaveFirst) {
    // A committed save whose renames were cut off would otherwise be finished
    // over the retrieved files at the next load.
    for (const char* ext : {".NAM", ".SCR", ".HLD"}) write(disk + "GOLF" + ext, "backup");
    write(data + "GOLF.SCR.new", "stale");
    write(data + "GOLF.commit", "GOLF.SCR");
    // The pending piece is discarded, not applied: GOLF.SCR ends with the backup's content rather
    // than "stale", and neither the marker nor the .new file remains.
    run(BackupMode::retrieve, disk);
    EXPECT_EQ(read(data + "GOLF.SCR"), "backup");
    EXPECT_FALSE(fs::exists(data + "GOLF.commit"));
    EXPECT_FALSE(fs::exists(data + "GOLF.SCR.new"));
}

}  // namespace
