// 9-hole rounds typed hole by hole are taken under either rule, on the
// score form or the week's scores; a total on a 9-hole tee only in a
// nine-hole league.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "course_fixture.h"
#include "entry/score_entry.h"
#include "entry/week_scores.h"
#include "handicap/adjusted_gross.h"
#include "hole_fixture.h"
#include "league_fixture.h"

using namespace scorvale;
using namespace scorvale::test;

namespace {

// Calls the fixture's three-argument onTee, qualified so that this local two-argument overload is
// not what the name resolves to, always with the course "Lakeside Nine".
HoleFields onTee(const Tee& tee, std::vector<std::string> scores) {
    return test::onTee("Lakeside Nine", tee, std::move(scores));
}

}  // namespace

TEST(NineHoleEntry, ANineIsReadUnderEitherRule) {
    // A correct nine with its fourth hole (index 3) replaced by text that does not read; the
    // refusal counts holes from one, so it names "Hole 4".
    std::vector<std::string> spoilt = scoreTexts(nineHoleTee().par);
    spoilt[3] = "x";
    const struct {
        const char* what;
        HoleFields fields;
        // Compared by pointer to nullptr and otherwise as exact text against the failure's reason.
        const char* refusal;  // nullptr: read
    } cases[] = {
        {"a 9-hole tee", onTee(nineHoleTee(), scoreTexts(nineHoleTee().par)), nullptr},
        {"18 holes", onTee(whiteTee(), scoreTexts(whiteTee().par)), nullptr},
        {"a hole that does not read", onTee(nineHoleTee(), spoilt), "Hole 4: the score must be from 1 to 30."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<GameHoles> read = readHoleFields(c.fields);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(read.ok());
            // A read keeps one par per typed hole, so the 9-hole tee gives 9 and the white tee
            // gives 18.
            EXPECT_EQ(read.value().par.size(), c.fields.par.size());
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.failure().reason, c.refusal);
        }
    }
}

// Covers both rule sets, so a hole-by-hole nine is taken on the week's sheet whichever one the
// league uses.
TEST(NineHoleEntry, TheWeeksScoresTakeANineRowUnderEitherRule) {
    for (const HandicapRules rules : {HandicapRules::whs, HandicapRules::classic}) {
        SCOPED_TRACE(rules == HandicapRules::whs ? "WHS" : "classic");
        LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
        league.rules = rules;
        addPlayer(league, 1, "Ann");
        addPlayer(league, 2, "Bob");
        // Only the hole tee is given for the sheet, with no scores of its own; Ann's row is typed
        // hole by hole on it, and Bob's row is a bare total.
        WeekSheet sheet = startWeekSheet(league);
        sheet.rating = "33.1";
        sheet.slope = "112";
        sheet.holeTee = onTee(nineHoleTee(), {});
        sheet.rows[0].holes = scoreTexts(nineHoleTee().par);
        sheet.rows[1].score = "40";  // a total without a tee of the library
        const WeekSaved saved = saveWeekSheet(league, sheet);
        // Both rows are entered and none is refused, but only Ann's hole-by-hole row makes a card,
        // and that card has 9 pars.
        EXPECT_EQ(saved.entered, 2);
        EXPECT_EQ(saved.refused, 0);
        EXPECT_EQ(league.gameCount(1), 1);
        EXPECT_EQ(league.gameScore(2, 1), 40);
        ASSERT_EQ(test::allCards(league).size(), 1U);
        EXPECT_EQ(test::allCards(league)[0]->par.size(), 9U);
    }
}

// A total typed on a 9-hole tee: only its holes make a round a nine, so
// outside a nine-hole league the total is refused rather than counted as an
// 18-hole score (and a season's low gross of 40).
TEST(NineHoleEntry, ATotalOnANineHoleTeeIsRefusedWhereItWouldCountAsEighteenHoles) {
    // Every refused case expects this exact text, both from nineHoleTotalProblem and in the row's
    // reason after saving.
    const std::string refused(nineHoleTotalText);
    const struct {
        const char* what;
        HandicapRules rules;
        bool nineHoleLeague;
        int teeHoles;
        // Empty means the total is entered; this is read with empty(), so no refusal text may be
        // empty.
        std::string refusal;  // empty: entered
    } cases[] = {
        {"classic, a 9-hole tee", HandicapRules::classic, false, 9, refused},
        {"classic nine-hole league, a 9-hole tee", HandicapRules::classic, true, 9, ""},
        {"classic, an 18-hole tee", HandicapRules::classic, false, 18, ""},
        {"classic, no tee of the library", HandicapRules::classic, false, 0, ""},
        {"WHS, a 9-hole tee", HandicapRules::whs, false, 9, refused},
        {"WHS nine-hole league, a 9-hole tee", HandicapRules::whs, true, 9, ""},
        {"WHS, an 18-hole tee", HandicapRules::whs, false, 18, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
        league.rules = c.rules;
        league.nineHoleLeague = c.nineHoleLeague;
        addPlayer(league, 1, "Ann");
        // Checks the rule directly first; the same case then goes through a full sheet save, and
        // the two must agree.
        const std::optional<std::string> problem = nineHoleTotalProblem(league, c.teeHoles);
        EXPECT_EQ(problem.value_or(""), c.refusal);

        WeekSheet sheet = startWeekSheet(league);
        // The rating matches the tee's size: a 9-hole figure for a 9-hole tee, an 18-hole one
        // otherwise, and also for teeHoles 0, where no library tee is used.
        sheet.rating = c.teeHoles == 9 ? "33.1" : "70.1";
        sheet.slope = "112";
        sheet.teeHoles = c.teeHoles;
        sheet.rows[0].score = "40";
        const WeekSaved saved = saveWeekSheet(league, sheet);
        EXPECT_EQ(saved.entered, c.refusal.empty() ? 1 : 0);
        EXPECT_EQ(sheet.rows[0].reason, c.refusal);
        EXPECT_EQ(league.gameCount(1), c.refusal.empty() ? 1 : 0);
        // A refused total leaves no game, and the season's low gross stays noScore instead of
        // dropping to 40.
        EXPECT_EQ(league.seasonLowGross, c.refusal.empty() ? 40 : noScore);
    }
}
