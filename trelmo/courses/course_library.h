// The courses the leagues of a data directory play, with their tees, kept in
// one file there (COURSES.DAT) so that a game's rating and slope are chosen,
// not typed. A data directory without the file has an empty library.
//
// The file is UTF-8 text of our own: a first line naming the format and its
// version, then "key value" lines, a course followed by its tees:
//
//   Scorvale courses 1
//   course Pine Hills
//   tee White
//   holes 18
//   rating 71.2
//   slope 128
//   front 35.4 126          (18-hole tee, when known: the nine's rating and slope)
//   back 35.8 130
//   par 4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 5
//   index 7 11 15 1 9 5 17 13 3 8 12 16 2 10 6 18 14 4
//
// It is read within fixed bounds and every value is checked as the form
// checks it; a damaged file is reported with its line and never written over.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_reader.h"
#include "league/file_system.h"
#include "league/hole_scores.h"
#include "league/league_files.h"
#include "league/messages.h"

namespace scorvale {

inline constexpr const char* courseLibraryFileName = "COURSES.DAT";

// Bounds of what the library holds, far above any league's needs.
inline constexpr int maxCourses = 500;
inline constexpr int maxTeesPerCourse = 20;
// The name lengths and pars are in league/hole_scores.h: the hole scores check them too.
// The rules' slope ratings.
inline constexpr int lowestSlope = 55;
inline constexpr int highestSlope = 155;
// Course ratings, in tenths: wide of every rated tee, narrow enough to
// catch a slope typed as a rating.
inline constexpr int lowestRating18 = 400;  // 40.0
inline constexpr int highestRating18 = 900;
inline constexpr int lowestRating9 = 200;
inline constexpr int highestRating9 = 450;

// A nine's own rating and slope.
struct NineRating {
    int ratingTenths = 0;
    int slope = 0;
    bool operator==(const NineRating&) const = default;
};

struct Tee {
    std::string name;
    int holes = 18;                         // 18 or 9
    int ratingTenths = 0;                   // course rating, 71.2 is 712
    int slope = 0;                          // slope rating
    std::optional<NineRating> front, back;  // an 18-hole tee's nines, where known
    std::vector<int> par;                   // per hole in playing order
    std::vector<int> strokeIndex;           // per hole: 1..holes, each once
    bool operator==(const Tee&) const = default;
};

struct Course {
    std::string name;
    std::vector<Tee> tees;
    bool operator==(const Course&) const = default;
};

struct CourseLibrary {
    std::vector<Course> courses;
    bool operator==(const CourseLibrary&) const = default;
};

// What a problem concerns, for the form to put the cursor there.
enum class CourseField {
    courseName,
    teeName,
    holes,
    rating,
    slope,
    frontRating,
    frontSlope,
    backRating,
    backSlope,
    par,
    strokeIndex,
    tees,     // a course's tees as a whole (none, too many)
    courses,  // the library as a whole (too many)
};

struct CourseProblem {
    CourseField field = CourseField::courseName;
    int hole = 0;      // 1..holes for par and stroke index; 0 for the list as a whole
    int course = -1;   // which course of a library (0-based); -1 when checked alone
    int tee = -1;      // which tee of its course; -1 for the course itself
    std::string text;  // the message, naming the field
};

// The first problem of a tee, a course (its name, its tees, their names
// distinct) and a library (its courses, their names distinct), or nullopt.
std::optional<CourseProblem> teeProblem(const Tee& tee);
std::optional<CourseProblem> courseProblem(const Course& course);
std::optional<CourseProblem> libraryProblem(const CourseLibrary& library);

// 71.2 from 712.
std::string ratingText(int ratingTenths);
// The sum of the tee's pars.
int teePar(const Tee& tee);

// ---------------------------------------------------------------- the file

// The library file's text; the library must have no problem.
std::string courseLibraryText(const CourseLibrary& library);

// Reads a library file (through the reader's file or bytes). On damage the
// reader's failure names the line and `out` is left empty.
void readCourseLibrary(FileReader& in, CourseLibrary& out);

// The library of a data directory: empty without the file; the file's
// damage, when it has any, as the message to show.
struct LoadedCourseLibrary {
    CourseLibrary library;
    std::optional<Message> damage;
};
LoadedCourseLibrary loadCourseLibrary(const std::string& dataDir);

// Replaces the data directory's library file in one step. Refused (the file
// left as it is) when the library has a problem, or when the file there is
// one this program cannot read (damaged, or of a later version).
Result<> saveCourseLibrary(const std::string& dataDir, const CourseLibrary& library, FileOps& ops = realFileOps());

// One line per tee for the command line:
// "Pine Hills | White | 18 holes | par 72 | 71.2/128 | front 35.4/126 | back 35.8/130".
std::string courseListText(const CourseLibrary& library);

// ---------------------------------------------------------------- the league's games

// Games stored by their total whose rating and slope are a nine's of the
// library (a 9-hole tee, or the front or back nine of an 18-hole tee) and
// no 18-hole tee's: outside a nine-hole league such a nine, entered before
// totals on a 9-hole tee were refused, counts as an 18-hole score. One
// line per game, naming it and the way to mend it; none in a nine-hole
// league, where every game is a nine.
std::vector<std::string> ninesEnteredAsTotals(const LeagueData& league, const CourseLibrary& library);

// ---------------------------------------------------------------- the forms

// A tee as typed on the course form: every number as text, par and stroke
// index one text per hole (as many as the tee has holes), the nines' four
// fields empty when not known.
struct TeeFields {
    std::string name;
    int holes = 18;
    std::string rating, slope;
    std::string frontRating, frontSlope, backRating, backSlope;
    std::vector<std::string> par, strokeIndex;
};
// The typed tee as a tee, to be checked by teeProblem: a number that does not
// read becomes a value every check refuses, so the message names its field.
// A nine whose rating and slope are both empty is not known.
Tee typedTee(const TeeFields& typed);
// The tee's values as the form shows them: the inverse of typedTee.
TeeFields teeFields(const Tee& tee);
// The pars as typed, added up under the card: "Out 36   In 36   Total 72"
// for 18 holes, "Total 36" for 9. A box that does not read as a par adds
// nothing, so the sums show what is still to type.
std::string parTotalsText(const std::vector<std::string>& par, int holes);

// The tees a score form offers, in the library's order.
struct TeeChoice {
    std::string label;  // "Pine Hills – White"
    int course = 0;
    int tee = 0;
    float rating = 0.0F;  // as the score forms take a typed rating
    float slope = 0.0F;
};
std::vector<TeeChoice> teeChoices(const CourseLibrary& library);

}  // namespace scorvale
