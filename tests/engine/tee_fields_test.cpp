// The course library as the forms see it: a tee as typed text, and the tees
// a score form offers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "course_fixture.h"
#include "courses/course_library.h"

namespace scorvale {
namespace {

using test::nineHoleTee;
using test::sampleLibrary;
using test::whiteTee;

TEST(TeeFields, ShownFieldsReadBackAsTheSameTee) {
    for (const Tee& tee : {whiteTee(), nineHoleTee()}) {
        const TeeFields shown = teeFields(tee);
        EXPECT_EQ(typedTee(shown), tee) << tee.name;
    }
    const TeeFields white = teeFields(whiteTee());
    EXPECT_EQ(white.rating, "71.2");
    EXPECT_EQ(white.frontRating, "35.4");
    EXPECT_EQ(white.backSlope, "130");
    EXPECT_EQ(white.strokeIndex.front(), "7");
    const TeeFields red = teeFields(nineHoleTee());
    EXPECT_EQ(red.frontRating, "");
    EXPECT_EQ(red.backSlope, "");
    EXPECT_EQ(red.par.size(), 9U);
}

TEST(TeeFields, TypedVariantsTheUserMayUse) {
    TeeFields typed = teeFields(whiteTee());
    typed.rating = " 71,2 ";  // the regional comma, blanks around
    typed.slope = "128 ";
    typed.frontRating = "";
    typed.frontSlope = "  ";
    typed.backRating = "36";
    const Tee tee = typedTee(typed);
    EXPECT_EQ(tee.ratingTenths, 712);
    EXPECT_EQ(tee.slope, 128);
    EXPECT_FALSE(tee.front.has_value());
    ASSERT_TRUE(tee.back.has_value());
    EXPECT_EQ(tee.back->ratingTenths, 360);
    EXPECT_FALSE(teeProblem(tee).has_value());
}

// A typed value that does not read is refused by the tee's own check, whose
// message names the field.
TEST(TeeFields, UnreadableTextIsRefusedNamingItsField) {
    struct Case {
        const char* what;
        std::function<void(TeeFields&)> type;
        CourseField field;
        int hole;
        const char* text;
    };
    const Case cases[] = {
        {"letters for a rating", [](TeeFields& t) { t.rating = "abc"; }, CourseField::rating, 0,
         "Course rating must be from 40.0 to 90.0."},
        {"two decimals", [](TeeFields& t) { t.rating = "71.25"; }, CourseField::rating, 0,
         "Course rating must be from 40.0 to 90.0."},
        {"a negative rating", [](TeeFields& t) { t.rating = "-71.2"; }, CourseField::rating, 0,
         "Course rating must be from 40.0 to 90.0."},
        {"empty slope", [](TeeFields& t) { t.slope = ""; }, CourseField::slope, 0,
         "Slope rating must be from 55 to 155."},
        {"a slope with a decimal", [](TeeFields& t) { t.slope = "128.5"; }, CourseField::slope, 0,
         "Slope rating must be from 55 to 155."},
        {"front rating without its slope", [](TeeFields& t) { t.frontSlope = ""; }, CourseField::frontSlope, 0,
         "Front-nine slope rating must be from 55 to 155."},
        {"back slope without its rating", [](TeeFields& t) { t.backRating = " "; }, CourseField::backRating, 0,
         "Back-nine course rating must be from 20.0 to 45.0."},
        {"par not typed", [](TeeFields& t) { t.par[2] = ""; }, CourseField::par, 3,
         "Par of hole 3 must be from 3 to 6."},
        {"a stroke index in words", [](TeeFields& t) { t.strokeIndex[17] = "four"; }, CourseField::strokeIndex, 18,
         "Stroke index of hole 18 must be from 1 to 18."},
        {"too many digits", [](TeeFields& t) { t.strokeIndex[0] = "00007"; }, CourseField::strokeIndex, 1,
         "Stroke index of hole 1 must be from 1 to 18."},
    };
    for (const Case& c : cases) {
        TeeFields typed = teeFields(whiteTee());
        c.type(typed);
        const std::optional<CourseProblem> problem = teeProblem(typedTee(typed));
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_EQ(problem->field, c.field) << c.what;
        EXPECT_EQ(problem->hole, c.hole) << c.what;
        EXPECT_EQ(problem->text, c.text) << c.what;
    }
}

TEST(TeeChoices, EveryTeeInLibraryOrderWithItsRatingAndSlope) {
    EXPECT_TRUE(teeChoices(CourseLibrary{}).empty());

    Tee blue = whiteTee();
    blue.name = "Blue";
    blue.ratingTenths = 734;
    blue.slope = 135;
    const CourseLibrary library{{Course{"Pine Hills", {whiteTee(), blue}}, Course{"Lakeside", {nineHoleTee()}}}};
    const std::vector<TeeChoice> choices = teeChoices(library);
    ASSERT_EQ(choices.size(), 3U);
    EXPECT_EQ(choices[0].label, "Pine Hills \u2013 White");
    EXPECT_EQ(choices[1].label, "Pine Hills \u2013 Blue");
    EXPECT_EQ(choices[2].label, "Lakeside \u2013 Red");
    EXPECT_EQ(choices[1].course, 0);
    EXPECT_EQ(choices[1].tee, 1);
    EXPECT_EQ(choices[2].course, 1);
    EXPECT_EQ(choices[2].tee, 0);
    // The floats a typed "73.4" and "135" give.
    EXPECT_EQ(choices[1].rating, 73.4F);
    EXPECT_EQ(choices[1].slope, 135.0F);
    // A 9-hole tee offers its own rating and slope.
    EXPECT_EQ(choices[2].rating, 33.1F);
    EXPECT_EQ(choices[2].slope, 112.0F);
}

TEST(TeeFields, ParTotalsAddWhatIsTyped) {
    std::vector<std::string> par;
    for (const int p : whiteTee().par) par.push_back(std::to_string(p));
    const struct {
        const char* what;
        std::vector<std::string> par;
        int holes;
        const char* text;
    } cases[] = {
        {"a whole card", par, 18, "Out 36   In 36   Total 72"},
        {"half typed", {par.begin(), par.begin() + 9}, 18, "Out 36   In 0   Total 36"},
        {"a box that is no par", {"4", "x", "7", "", "5"}, 18, "Out 9   In 0   Total 9"},
        {"nine holes", {par.begin(), par.begin() + 9}, 9, "Total 36"},
    };
    for (const auto& c : cases) EXPECT_EQ(parTotalsText(c.par, c.holes), c.text) << c.what;
}

}  // namespace
}  // namespace scorvale
