// A league that follows the World Handicap System takes no 9-hole rounds
// typed hole by hole, on the score form or the week's scores; a classic
// league takes them.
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

HoleFields onTee(const Tee& tee, std::vector<std::string> scores) {
    return test::onTee("Lakeside Nine", tee, std::move(scores));
}

}  // namespace

TEST(NineHoleEntry, AWhsLeagueRefusesANineBeforeItsHoles) {
    std::vector<std::string> spoilt = scoreTexts(nineHoleTee().par);
    spoilt[3] = "x";
    const struct {
        const char* what;
        HandicapRules rules;
        HoleFields fields;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {"WHS, a 9-hole tee", HandicapRules::whs, onTee(nineHoleTee(), scoreTexts(nineHoleTee().par)),
         whsNineHoleScoresText},
        {"WHS, a nine with a hole that does not read", HandicapRules::whs, onTee(nineHoleTee(), spoilt),
         whsNineHoleScoresText},
        {"WHS, 18 holes", HandicapRules::whs, onTee(whiteTee(), scoreTexts(whiteTee().par)), nullptr},
        {"classic, a 9-hole tee", HandicapRules::classic, onTee(nineHoleTee(), scoreTexts(nineHoleTee().par)), nullptr},
        {"classic, a hole that does not read", HandicapRules::classic, onTee(nineHoleTee(), spoilt),
         "Hole 4: the score must be from 1 to 30."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueData league = makeLeague();
        league.rules = c.rules;
        const Result<GameHoles> read = readLeagueHoleFields(league, c.fields);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(read.value().par.size(), c.fields.par.size());
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.failure().reason, c.refusal);
        }
    }
}

TEST(NineHoleEntry, TheWeeksScoresRefuseANineRowInAWhsLeague) {
    for (const HandicapRules rules : {HandicapRules::whs, HandicapRules::classic}) {
        const bool whs = rules == HandicapRules::whs;
        SCOPED_TRACE(whs ? "WHS" : "classic");
        LeagueData league = makeLeague(5, 20, 113.0F, 0.8F);
        league.rules = rules;
        addPlayer(league, 1, "Ann");
        addPlayer(league, 2, "Bob");
        WeekSheet sheet = startWeekSheet(league);
        sheet.rating = "33.1";
        sheet.slope = "112";
        sheet.holeTee = onTee(nineHoleTee(), {});
        sheet.rows[0].holes = scoreTexts(nineHoleTee().par);
        sheet.rows[1].score = "40";  // a total: taken under either rule
        const WeekSaved saved = saveWeekSheet(league, sheet);
        EXPECT_EQ(saved.entered, whs ? 1 : 2);
        EXPECT_EQ(saved.refused, whs ? 1 : 0);
        EXPECT_EQ(league.gameCount(1), whs ? 0 : 1);
        EXPECT_EQ(league.gameScore(2, 1), 40);
        if (whs) {
            EXPECT_EQ(sheet.rows[0].state, WeekRow::State::refused);
            EXPECT_EQ(sheet.rows[0].reason, whsNineHoleScoresText);
            EXPECT_TRUE(league.holes.games.empty());
        } else {
            ASSERT_EQ(league.holes.games.size(), 1U);
            EXPECT_EQ(league.holes.games[0].par.size(), 9U);
        }
    }
}
