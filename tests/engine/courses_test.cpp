#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "course_fixture.h"
#include "courses/course_library.h"
#include "fake_disk.h"
#include "handicap/adjusted_gross.h"
#include "league/atomic_file.h"
#include "league/file_reader.h"
#include "league/hole_scores.h"
#include "league/text_compare.h"
#include "league_fixture.h"

namespace scorvale {
namespace {

using test::addPlayer;
using test::game;
using test::makeLeague;
using test::nineHoleTee;
using test::sampleLibrary;
using test::whiteTee;

namespace fs = std::filesystem;

const char* const sampleText =
    "Scorvale courses 1\r\n"
    "course Pine Hills\r\n"
    "tee White\r\n"
    "holes 18\r\n"
    "rating 71.2\r\n"
    "slope 128\r\n"
    "front 35.4 126\r\n"
    "back 35.8 130\r\n"
    "par 4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 5\r\n"
    "index 7 11 15 1 9 5 17 13 3 8 12 16 2 10 6 18 14 4\r\n"
    "tee Blue\r\n"
    "holes 18\r\n"
    "rating 73.4\r\n"
    "slope 135\r\n"
    "par 4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 5\r\n"
    "index 7 11 15 1 9 5 17 13 3 8 12 16 2 10 6 18 14 4\r\n"
    "course Lakeside Nine\r\n"
    "tee Red\r\n"
    "holes 9\r\n"
    "rating 33.1\r\n"
    "slope 112\r\n"
    "par 4 3 4 5 4 3 4 4 5\r\n"
    "index 5 9 1 7 3 8 2 6 4\r\n";

// ---------------------------------------------------------------- checks

TEST(CourseChecks, TheSampleHasNoProblem) {
    EXPECT_FALSE(teeProblem(whiteTee()));
    EXPECT_FALSE(teeProblem(nineHoleTee()));
    EXPECT_FALSE(libraryProblem(sampleLibrary()));
    EXPECT_FALSE(libraryProblem(CourseLibrary{}));
}

TEST(CourseChecks, EachFieldOfATeeIsNamedInItsMessage) {
    struct Case {
        const char* what;
        std::function<void(Tee&)> change;
        CourseField field;
        int hole;
        const char* text;
    };
    const Case cases[] = {
        {"empty name", [](Tee& t) { t.name.clear(); }, CourseField::teeName, 0, "Tee name is empty."},
        {"long name", [](Tee& t) { t.name = std::string(31, 'x'); }, CourseField::teeName, 0,
         "Tee name is longer than 30 characters."},
        {"30 letters of two bytes fit",
         [](Tee& t) {
             t.name.clear();
             for (int i = 0; i < 30; ++i) t.name += "\xC3\xA9";
         },
         CourseField::teeName, -1, ""},
        {"control byte", [](Tee& t) { t.name = "Wh\tite"; }, CourseField::teeName, 0,
         "Tee name holds a character that is not text."},
        {"not UTF-8", [](Tee& t) { t.name = "Wei\xDF"; }, CourseField::teeName, 0,
         "Tee name holds a character that is not text."},
        {"blank at end", [](Tee& t) { t.name = "White "; }, CourseField::teeName, 0,
         "Tee name begins or ends with a blank."},
        {"12 holes", [](Tee& t) { t.holes = 12; }, CourseField::holes, 0, "Holes must be 9 or 18."},
        {"rating low", [](Tee& t) { t.ratingTenths = 399; }, CourseField::rating, 0,
         "Course rating must be from 40.0 to 90.0."},
        {"rating high", [](Tee& t) { t.ratingTenths = 901; }, CourseField::rating, 0,
         "Course rating must be from 40.0 to 90.0."},
        {"slope 54", [](Tee& t) { t.slope = 54; }, CourseField::slope, 0, "Slope rating must be from 55 to 155."},
        {"slope 156", [](Tee& t) { t.slope = 156; }, CourseField::slope, 0, "Slope rating must be from 55 to 155."},
        {"slope 55", [](Tee& t) { t.slope = 55; }, CourseField::slope, -1, ""},
        {"slope 155", [](Tee& t) { t.slope = 155; }, CourseField::slope, -1, ""},
        {"front rating", [](Tee& t) { t.front->ratingTenths = 451; }, CourseField::frontRating, 0,
         "Front-nine course rating must be from 20.0 to 45.0."},
        {"front slope", [](Tee& t) { t.front->slope = 160; }, CourseField::frontSlope, 0,
         "Front-nine slope rating must be from 55 to 155."},
        {"back rating", [](Tee& t) { t.back->ratingTenths = 199; }, CourseField::backRating, 0,
         "Back-nine course rating must be from 20.0 to 45.0."},
        {"back slope", [](Tee& t) { t.back->slope = 0; }, CourseField::backSlope, 0,
         "Back-nine slope rating must be from 55 to 155."},
        {"no nines is fine",
         [](Tee& t) {
             t.front.reset();
             t.back.reset();
         },
         CourseField::rating, -1, ""},
        {"17 pars", [](Tee& t) { t.par.pop_back(); }, CourseField::par, 0, "Par is needed for each of the 18 holes."},
        {"par 2", [](Tee& t) { t.par[6] = 2; }, CourseField::par, 7, "Par of hole 7 must be from 3 to 6."},
        {"par 7", [](Tee& t) { t.par[17] = 7; }, CourseField::par, 18, "Par of hole 18 must be from 3 to 6."},
        {"19 indexes", [](Tee& t) { t.strokeIndex.push_back(19); }, CourseField::strokeIndex, 0,
         "Stroke index is needed for each of the 18 holes."},
        {"index 0", [](Tee& t) { t.strokeIndex[0] = 0; }, CourseField::strokeIndex, 1,
         "Stroke index of hole 1 must be from 1 to 18."},
        {"index 19", [](Tee& t) { t.strokeIndex[4] = 19; }, CourseField::strokeIndex, 5,
         "Stroke index of hole 5 must be from 1 to 18."},
        {"index twice", [](Tee& t) { t.strokeIndex[7] = 5; }, CourseField::strokeIndex, 8,
         "Stroke index 5 is given to holes 6 and 8."},
    };
    for (const Case& c : cases) {
        Tee tee = whiteTee();
        c.change(tee);
        const std::optional<CourseProblem> p = teeProblem(tee);
        if (c.hole < 0) {
            EXPECT_FALSE(p) << c.what << ": " << p->text;
            continue;
        }
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->field, c.field) << c.what;
        EXPECT_EQ(p->hole, c.hole) << c.what;
        EXPECT_EQ(p->text, c.text) << c.what;
    }
}

TEST(CourseChecks, ANineHoleTeeHasItsOwnRanges) {
    Tee tee = nineHoleTee();
    tee.ratingTenths = 451;
    EXPECT_EQ(teeProblem(tee)->text, "Course rating must be from 20.0 to 45.0.");
    tee = nineHoleTee();
    tee.strokeIndex[2] = 10;
    EXPECT_EQ(teeProblem(tee)->text, "Stroke index of hole 3 must be from 1 to 9.");
    tee = nineHoleTee();
    tee.par.push_back(4);
    EXPECT_EQ(teeProblem(tee)->text, "Par is needed for each of the 9 holes.");
    tee = nineHoleTee();
    tee.front = NineRating{331, 112};
    EXPECT_EQ(teeProblem(tee)->field, CourseField::frontRating);
    EXPECT_EQ(teeProblem(tee)->text, "Front-nine rating and slope belong to an 18-hole tee only.");
}

TEST(CourseChecks, CoursesAndTheLibraryAsAWhole) {
    CourseLibrary library = sampleLibrary();
    library.courses[0].tees[1].name = "WHITE";
    std::optional<CourseProblem> p = libraryProblem(library);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->field, CourseField::teeName);
    EXPECT_EQ(p->course, 0);
    EXPECT_EQ(p->tee, 1);
    EXPECT_EQ(p->text, "Course \"Pine Hills\": Tee name \"WHITE\" is given to two tees.");

    library = sampleLibrary();
    library.courses[1].tees[0].slope = 40;
    p = libraryProblem(library);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->course, 1);
    EXPECT_EQ(p->tee, 0);
    EXPECT_EQ(p->text, "Course \"Lakeside Nine\": Tee \"Red\": Slope rating must be from 55 to 155.");

    library = sampleLibrary();
    library.courses[1].name = "pine hills";
    p = libraryProblem(library);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->field, CourseField::courseName);
    EXPECT_EQ(p->course, 1);
    EXPECT_EQ(p->text, "Course name \"pine hills\" is given to two courses.");

    library = sampleLibrary();
    library.courses[1].tees.clear();
    EXPECT_EQ(libraryProblem(library)->text, "Course \"Lakeside Nine\": A course needs at least one tee.");
    EXPECT_EQ(libraryProblem(library)->field, CourseField::tees);

    library = sampleLibrary();
    library.courses[0].name = std::string(61, 'P');
    EXPECT_EQ(courseProblem(library.courses[0])->text, "Course name is longer than 60 characters.");

    Course many{"Many", {}};
    for (int t = 0; t <= maxTeesPerCourse; ++t) {
        many.tees.push_back(whiteTee());
        many.tees.back().name = "T" + std::to_string(t);
    }
    EXPECT_EQ(courseProblem(many)->text, "A course has at most 20 tees.");

    library.courses.clear();
    for (int c = 0; c <= maxCourses; ++c) library.courses.push_back(Course{"C" + std::to_string(c), {whiteTee()}});
    EXPECT_EQ(libraryProblem(library)->text, "The library holds at most 500 courses.");
    library.courses.pop_back();
    EXPECT_FALSE(libraryProblem(library));
}

// ---------------------------------------------------------------- the file's text

std::optional<std::string> readText(std::string_view bytes, CourseLibrary& out) {
    FileReader in;
    in.openMemory(bytes);
    readCourseLibrary(in, out);
    if (in.failure()) return in.failure()->reason;
    return std::nullopt;
}

TEST(CourseLibraryFile, WritesTheSampleAndReadsItBack) {
    EXPECT_EQ(courseLibraryText(sampleLibrary()), sampleText);
    CourseLibrary read;
    EXPECT_EQ(readText(sampleText, read), std::nullopt);
    EXPECT_EQ(read, sampleLibrary());
    EXPECT_EQ(courseLibraryText(CourseLibrary{}), "Scorvale courses 1\r\n");
    EXPECT_EQ(readText("Scorvale courses 1\r\n", read), std::nullopt);
    EXPECT_TRUE(read.courses.empty());
}

TEST(CourseLibraryFile, ReadsAnyLineEndABomAndBlankLines) {
    std::string text = sampleText;
    std::string lf;
    for (const char c : text) {
        if (c != '\r') lf += c;
    }
    CourseLibrary read;
    EXPECT_EQ(readText("\xEF\xBB\xBF" + lf + "\n\n", read), std::nullopt);
    EXPECT_EQ(read, sampleLibrary());
    std::string cr = lf;
    for (char& c : cr) {
        if (c == '\n') c = '\r';
    }
    EXPECT_EQ(readText(cr, read), std::nullopt);
    EXPECT_EQ(read, sampleLibrary());
    // Names in any script.
    CourseLibrary library = sampleLibrary();
    library.courses[0].name = "Golfplatz Wörthsee – Süd";
    library.courses[0].tees[0].name = "Gelb 黄";
    EXPECT_EQ(readText(courseLibraryText(library), read), std::nullopt);
    EXPECT_EQ(read, library);
}

// The sample with line `line` (1-based) replaced by `with` (nothing: removed).
std::string sampleWith(int line, std::optional<std::string> with) {
    std::string out;
    std::string_view text = sampleText;
    for (int n = 1; !text.empty(); ++n) {
        const std::size_t end = text.find("\r\n");
        const std::string_view current = text.substr(0, end);
        if (n != line) {
            out.append(current);
            out += "\r\n";
        } else if (with) {
            out += *with + "\r\n";
        }
        text.remove_prefix(end + 2);
    }
    return out;
}

TEST(CourseLibraryFile, DamageIsReportedWithItsLineAndNothingIsKept) {
    struct Case {
        std::string bytes;
        const char* failure;
    };
    const Case cases[] = {
        {"", "line 1: the file is empty."},
        {sampleWith(1, "Scorvale courses 2"), "line 1: the file is of a later version of Scorvale."},
        {sampleWith(1, "course Pine Hills"), "line 1: this is no course library."},
        {sampleWith(2, "tee White"), "line 2: \"tee\" before the first course."},
        {sampleWith(3, "holes 18"), "line 3: \"holes\" before the course's first tee."},
        {sampleWith(6, "slope 160"), "line 6: Slope rating must be from 55 to 155."},
        {sampleWith(6, "slope 12a"), "line 6: \"slope\" is not followed by a number."},
        {sampleWith(6, "slope -128"), "line 6: \"slope\" is not followed by a number."},
        {sampleWith(5, "rating 71.25"), "line 5: \"rating\" is not followed by a number."},
        {sampleWith(5, "rating 71,2"), "line 5: \"rating\" is not followed by a number."},
        {sampleWith(5, "rating 7.1"), "line 5: Course rating must be from 40.0 to 90.0."},
        {sampleWith(6, "slope 128\r\nslope 128"), "line 7: a second \"slope\" line for the same tee."},
        {sampleWith(6, std::nullopt), "line 3: the tee has no \"slope\" line."},
        {sampleWith(7, "front 35.4"), "line 7: \"front\" is not followed by a rating and a slope."},
        {sampleWith(8, "back 55.8 130"), "line 8: Back-nine course rating must be from 20.0 to 45.0."},
        {sampleWith(9, "par 4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4"), "line 9: Par is needed for each of the 18 holes."},
        {sampleWith(9, "par 4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 5 4"),
         "line 9: \"par\" is not followed by one number per hole."},
        {sampleWith(9, "par 4  4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 5"),
         "line 9: \"par\" is not followed by one number per hole."},
        {sampleWith(9, "par 4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 9"), "line 9: Par of hole 18 must be from 3 to 6."},
        {sampleWith(10, "index 7 11 15 1 9 5 17 13 3 8 12 16 2 10 6 18 14 7"),
         "line 10: Stroke index 7 is given to holes 1 and 18."},
        {sampleWith(11, "tee white"), "line 11: Tee name \"white\" is given to two tees."},
        {sampleWith(17, "course PINE HILLS"), "line 17: Course name \"PINE HILLS\" is given to two courses."},
        {sampleWith(17, "course"), "line 17: Course name is empty."},
        {sampleWith(18, "tee  Red"), "line 18: Tee name begins or ends with a blank."},
        {sampleWith(19, "holes 12"), "line 19: Holes must be 9 or 18."},
        {sampleWith(20, "yardage 3120"), "line 20: \"yardage\" is no entry of a course library."},
        {sampleWith(20, "rating 33.1\x01"), "line 20: the line is not text (UTF-8)."},
        {sampleWith(20, "rating 3\xFF"), "line 20: the line is not text (UTF-8)."},
        {sampleWith(18, "tee\tRed"), "line 18: the line is not text (UTF-8)."},  // tabs are the settings file's only
        {sampleWith(20, "rating " + std::string(600, '3')), "line 20: the line is too long."},
        {std::string(sampleText) + "course Empty\r\n", "line 24: A course needs at least one tee."},
        {std::string(sampleText, 200), "line 10: Stroke index is needed for each of the 18 holes."},  // cut short
    };
    for (const Case& c : cases) {
        CourseLibrary read = sampleLibrary();
        const std::optional<std::string> failure = readText(c.bytes, read);
        EXPECT_EQ(failure, std::optional<std::string>(c.failure)) << c.bytes;
        EXPECT_TRUE(read.courses.empty()) << c.failure;
    }
}

TEST(CourseLibraryFile, BytesOfAnyKindNeverCrashTheReader) {
    std::mt19937 random(20261214);
    const std::string base = sampleText;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = base;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    bytes.erase(at, 1 + random() % 8);
                    break;
                default:
                    bytes.insert(at, 1, static_cast<char>(" 0123456789\r\n\t.x"[random() % 17]));
                    break;
            }
            if (bytes.empty()) bytes = "x";
        }
        CourseLibrary read;
        const std::optional<std::string> failure = readText(bytes, read);
        // Whatever is read is a library the form would take.
        if (failure) {
            EXPECT_TRUE(read.courses.empty());
        } else {
            EXPECT_FALSE(libraryProblem(read)) << bytes;
        }
    }
}

// ---------------------------------------------------------------- on disk

class CourseLibraryDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("scorvale-courses-" + std::to_string(rd()));
        fs::create_directories(dir_);
        dataDir_ = withTrailingSeparator(dir_.string());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path() const { return (dir_ / courseLibraryFileName).string(); }
    void put(const std::string& bytes) const {
        std::ofstream out(path(), std::ios::binary);
        out << bytes;
    }
    std::string bytes() const {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        return out;
    }

    fs::path dir_;
    std::string dataDir_;
};

TEST_F(CourseLibraryDisk, NoFileIsAnEmptyLibraryAndNoMessage) {
    const LoadedCourseLibrary loaded = loadCourseLibrary(dataDir_);
    EXPECT_TRUE(loaded.library.courses.empty());
    EXPECT_FALSE(loaded.damage);
    EXPECT_TRUE(names().empty());
}

TEST_F(CourseLibraryDisk, SavesAndLoadsBack) {
    ASSERT_TRUE(saveCourseLibrary(dataDir_, sampleLibrary()));
    EXPECT_EQ(bytes(), sampleText);
    EXPECT_EQ(names(), std::vector<std::string>{courseLibraryFileName});
    const LoadedCourseLibrary loaded = loadCourseLibrary(dataDir_);
    EXPECT_EQ(loaded.library, sampleLibrary());
    EXPECT_FALSE(loaded.damage);
    // Without the separator, and in another letter case on disk.
    fs::rename(path(), dir_ / "courses.dat");
    EXPECT_EQ(loadCourseLibrary(dir_.string()).library, sampleLibrary());
    CourseLibrary smaller = sampleLibrary();
    smaller.courses.pop_back();
    ASSERT_TRUE(saveCourseLibrary(dir_.string(), smaller));
#ifdef _WIN32
    // Windows names a replaced file as the name it was replaced by.
    ASSERT_EQ(names().size(), 1U);
    EXPECT_TRUE(equalsIgnoringAsciiCase(names()[0], "courses.dat")) << names()[0];
#else
    EXPECT_EQ(names(), std::vector<std::string>{"courses.dat"});
#endif
    EXPECT_EQ(loadCourseLibrary(dataDir_).library, smaller);
}

TEST_F(CourseLibraryDisk, ADamagedFileIsToldAndNeverWrittenOver) {
    const std::string damaged = sampleWith(6, "slope 300");
    put(damaged);
    const LoadedCourseLibrary loaded = loadCourseLibrary(dataDir_);
    EXPECT_TRUE(loaded.library.courses.empty());
    ASSERT_TRUE(loaded.damage);
    EXPECT_EQ(loaded.damage->text, "The course library " + path() +
                                       " could not be read: line 6: Slope rating must be from 55 to 155. Its "
                                       "courses cannot be chosen until the file is mended or removed; Scorvale "
                                       "does not write over it.");
    EXPECT_EQ(loaded.damage->icon, Icon::exclamation);

    const Result<> refused = saveCourseLibrary(dataDir_, sampleLibrary());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().fileName, courseLibraryFileName);
    EXPECT_EQ(refused.failure().reason, loaded.damage->text);
    EXPECT_EQ(bytes(), damaged);
    EXPECT_EQ(names(), std::vector<std::string>{courseLibraryFileName});

    // A later version's file is not ours to replace either.
    put(sampleWith(1, "Scorvale courses 2"));
    EXPECT_FALSE(saveCourseLibrary(dataDir_, sampleLibrary()));
    EXPECT_EQ(bytes(), sampleWith(1, "Scorvale courses 2"));
}

TEST_F(CourseLibraryDisk, ALibraryWithAProblemIsNotSaved) {
    CourseLibrary library = sampleLibrary();
    library.courses[0].tees[0].par[2] = 8;
    const Result<> refused = saveCourseLibrary(dataDir_, library);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().reason, "Course \"Pine Hills\": Tee \"White\": Par of hole 3 must be from 3 to 6.");
    EXPECT_TRUE(names().empty());
}

TEST_F(CourseLibraryDisk, AFailedSaveLeavesTheOldFileWhole) {
    ASSERT_TRUE(saveCourseLibrary(dataDir_, sampleLibrary()));
    CourseLibrary changed = sampleLibrary();
    changed.courses[0].tees[0].slope = 131;
    const std::function<void(test::FakeDisk&)> failures[] = {
        [](test::FakeDisk& d) { d.failRename = true; },
        [](test::FakeDisk& d) { d.failFlush = true; },
        [](test::FakeDisk& d) { d.failAfterBytes = 100; },
        [](test::FakeDisk& d) { d.failCreate = true; },
    };
    for (const auto& fail : failures) {
        test::FakeDisk disk;
        fail(disk);
        const Result<> e = saveCourseLibrary(dataDir_, changed, disk);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.failure().fileName, courseLibraryFileName);
        EXPECT_EQ(bytes(), sampleText);
        EXPECT_EQ(names(), std::vector<std::string>{courseLibraryFileName}) << "no temporary is left";
    }
}

TEST(CourseList, OneLinePerTee) {
    EXPECT_EQ(courseListText(sampleLibrary()),
              "Pine Hills | White | 18 holes | par 72 | 71.2/128 | front 35.4/126 | back 35.8/130\n"
              "Pine Hills | Blue | 18 holes | par 72 | 73.4/135\n"
              "Lakeside Nine | Red | 9 holes | par 36 | 33.1/112\n");
    EXPECT_EQ(courseListText(CourseLibrary{}), "No courses.\n");
}

// ---------------------------------------------------------------- hole scores side file

GameHoles frontNine() {
    GameHoles g;
    g.course = "Pine Hills";
    g.tee = "White";
    g.part = TeePart::front;
    const Tee white = whiteTee();
    g.par.assign(white.par.begin(), white.par.begin() + 9);
    g.strokeIndex.assign(white.strokeIndex.begin(), white.strokeIndex.begin() + 9);
    g.scores = {5, 4, 4, 11, 5, 4, 3, 5, 6};
    return g;
}

// A tee name with a tab and a backslash, which the file escapes.
GameHoles wholeRound() {
    GameHoles g;
    g.course = "Pine Hills";
    g.tee = "Tab\tand \\ back";
    const Tee white = whiteTee();
    g.par = white.par;
    g.strokeIndex = white.strokeIndex;
    g.scores = {5, 4, 4, 6, 5, 4, 3, 5, 6, 4, 4, 3, 5, 4, 4, 3, 4, 5};
    return g;
}

// Anna's front nine at slot 2 and Ted's round at slot 1 of player 3.
LeagueData cardedLeague() {
    LeagueData league = makeLeague();
    addPlayer(league, 1, "Anna Berg",
              {game(47, 36.0F, 113.0F, "Jun 15, 2026"), game(47, 35.4F, 126.0F, "Jun 15, 2026")});
    league.player(1).setCard(1, frontNine());
    addPlayer(league, 3, "Ted", {game(78, 73.4F, 135.0F, "06-16-2026")});
    league.player(3).setCard(0, wholeRound());
    return league;
}

std::string written(const LeagueData& league) {
    const std::string file =
        (fs::temp_directory_path() / ("scorvale-holes-" + std::to_string(currentProcessId()))).string();
    AtomicFile out(file);
    EXPECT_EQ(out.open(), 0);
    LineWriter w(out);
    writeLeagueHoles(league, w);
    EXPECT_EQ(w.finish(), 0);
    EXPECT_EQ(out.commit(), 0);
    std::string bytes;
    {
        // Closed before the removal, which Windows refuses for an open file.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(file);
    return bytes;
}

std::optional<std::string> readHoles(std::string_view bytes, std::vector<HoleLine>& out) {
    FileReader in;
    in.openMemory(bytes);
    readHoleScores(in, out);
    if (in.failure()) return in.failure()->reason;
    return std::nullopt;
}

const char* const holesText =
    "Scorvale hole scores 2\r\n"
    "1\t2\t35.4\t126\tPine Hills\tWhite\tfront\t4 4 3 5 4 4 3 4 5\t7 11 15 1 9 5 17 13 3\t5 4 4 11 5 4 3 5 6\r\n"
    "3\t1\t73.4\t135\tPine Hills\tTab\\tand \\\\ back\tall\t4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 5\t7 11 15 1 "
    "9 5 17 13 3 8 12 16 2 10 6 18 14 4\t5 4 4 6 5 4 3 5 6 4 4 3 5 4 4 3 4 5\r\n";

TEST(HoleScoresFile, WritesAndReadsBackEachCardOnItsGame) {
    const LeagueData league = cardedLeague();
    EXPECT_EQ(written(league), holesText);
    std::vector<HoleLine> read;
    EXPECT_EQ(readHoles(holesText, read), std::nullopt);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[1].number, 3);
    EXPECT_EQ(read[1].slot, 1);
    EXPECT_EQ(read[1].holes, wholeRound());
    LeagueData bare = league;
    for (Player& p : bare.players) p.cards.clear();
    EXPECT_TRUE(attachHoleLines(bare, std::move(read)).empty());
    EXPECT_EQ(bare.players, league.players);
}

// A line names a game that must still be there with the card's gross and
// the line's rating and slope.
TEST(HoleScoresFile, ALineWhoseGameChangedFindsNone) {
    const struct {
        const char* what;
        std::function<void(LeagueData&)> change;
    } cases[] = {
        {"the game gone", [](LeagueData& l) { l.player(1).games.pop_back(); }},
        {"another gross", [](LeagueData& l) { l.player(1).games[1].score = 48; }},
        {"another rating", [](LeagueData& l) { l.player(1).games[1].rating = 35.5F; }},
        {"another slope", [](LeagueData& l) { l.player(1).games[1].slope = 125.0F; }},
        {"the player gone", [](LeagueData& l) { l.player(1).name.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LeagueData league = cardedLeague();
        for (Player& p : league.players) p.cards.clear();
        c.change(league);
        std::vector<HoleLine> read;
        ASSERT_EQ(readHoles(holesText, read), std::nullopt);
        EXPECT_EQ(attachHoleLines(league, std::move(read)), std::vector<int>{2});
        EXPECT_EQ(league.player(1).card(1), nullptr);
        EXPECT_NE(league.player(3).card(0), nullptr);
    }
}

const char* const firstVersionText =
    "Scorvale hole scores 1\r\n"
    "Anna Berg\tJun 15, 2026\t35.4\t126\tPine Hills\tWhite\tfront\t4 4 3 5 4 4 3 4 5\t7 11 15 1 9 5 17 13 3\t5 4 4 11 "
    "5 4 3 5 6\r\n"
    "Tab\\tand \\\\ back\t06-16-2026\t73.4\t135\tPine Hills\tBlue\tall\t4 4 3 5 4 4 3 4 5 4 4 3 5 4 4 3 4 5\t7 11 15 "
    "1 9 5 17 13 3 8 12 16 2 10 6 18 14 4\t5 4 4 6 5 4 3 5 6 4 4 3 5 4 4 3 4 5\r\n"
    "Anna Berg\tJun 15, 2026\t35.4\t126\tPine Hills\tWhite\tfront\t4 4 3 5 4 4 3 4 5\t7 11 15 1 9 5 17 13 3\t4 5 4 11 "
    "5 4 3 5 6\r\n";

TEST(HoleScoresFile, AFirstVersionFilesGamesAreFoundByPlayerDateRatingSlopeAndGross) {
    // A 47 on that date at another course before them, two games of 47 on
    // that date and course (the lines'), a 46, a 47 whose date is written
    // another way, and a third 47 without a line.
    for (const char* tedsName : {"Tab\\tand \\\\ back", "Tab\tand \\ back"}) {
        SCOPED_TRACE(tedsName);
        LeagueData league = makeLeague();
        addPlayer(league, 1, "Anna Berg",
                  {game(47, 36.0F, 113.0F, "Jun 15, 2026"), game(47, 35.4F, 126.0F, "Jun 15, 2026"),
                   game(46, 35.4F, 126.0F, "Jun 15, 2026"), game(47, 35.4F, 126.0F, "Jun 15, 2026"),
                   game(47, 35.4F, 126.0F, "06-15-2026"), game(47, 35.4F, 126.0F, "Jun 15, 2026")});
        addPlayer(league, 2, "anna berg", {game(47, 35.4F, 126.0F, "Jun 15, 2026")});
        addPlayer(league, 3, tedsName, {game(78, 73.4F, 135.0F, "06-16-2026")});
        std::vector<HoleLine> read;
        ASSERT_EQ(readHoles(firstVersionText, read), std::nullopt);
        const bool escapedName = std::string(tedsName).find('\t') == std::string::npos;
        EXPECT_EQ(attachHoleLines(league, std::move(read)), escapedName ? std::vector<int>{3} : std::vector<int>{})
            << "the escaped text is not the name";
        std::vector<const GameHoles*> found;
        holesOfPlayerGames(league, 1, found);
        ASSERT_EQ(found.size(), 6U);
        EXPECT_EQ(found[0], nullptr);
        ASSERT_NE(found[1], nullptr);
        EXPECT_EQ(found[1]->scores, frontNine().scores);
        EXPECT_EQ(found[2], nullptr);
        ASSERT_NE(found[3], nullptr) << "the same gross on the same date: taken in order";
        EXPECT_EQ(found[3]->scores[0], 4);
        EXPECT_EQ(found[4], nullptr) << "the date text byte for byte";
        EXPECT_EQ(found[5], nullptr) << "a third 47 has no line left";
        EXPECT_EQ(league.player(2).card(0), nullptr) << "the name byte for byte";
        EXPECT_EQ(league.player(3).card(0) != nullptr, !escapedName);
    }
}

TEST(HoleScoresFile, EachProblemOfALineIsNamed) {
    struct Case {
        std::function<void(GameHoles&)> change;
        const char* text;
    };
    const Case cases[] = {
        {[](GameHoles& g) { g.course = "P\nH"; }, "Course holds a character that is not text."},
        {[](GameHoles& g) { g.par.push_back(4); }, "A nine has 9 pars."},
        {[](GameHoles& g) { g.scores.pop_back(); }, "A score is needed for each of the 9 holes."},
        {[](GameHoles& g) { g.strokeIndex.pop_back(); }, "Stroke index is needed for each of the 9 holes."},
        {[](GameHoles& g) { g.par[3] = 7; }, "Par of hole 4 must be from 3 to 6."},
        {[](GameHoles& g) { g.scores[8] = 0; }, "Score of hole 9 must be from 1 to 30."},
        {[](GameHoles& g) { g.scores[8] = 31; }, "Score of hole 9 must be from 1 to 30."},
        {[](GameHoles& g) { g.strokeIndex[1] = 7; }, "Stroke index of hole 2 must be from 1 to 18, each once."},
        {[](GameHoles& g) { g.part = TeePart::all; }, "Stroke index of hole 2 must be from 1 to 9, each once."},
    };
    EXPECT_TRUE(checkGameHoles(frontNine()));
    EXPECT_TRUE(checkGameHoles(wholeRound()));
    for (const Case& c : cases) {
        GameHoles g = frontNine();
        c.change(g);
        const Result<> checked = checkGameHoles(g);
        ASSERT_FALSE(checked) << c.text;
        EXPECT_EQ(checked.failure().reason, c.text);
    }
}

TEST(HoleScoresFile, DamageIsReportedWithItsLine) {
    const std::string head = "Scorvale hole scores 1\r\n";
    const std::string good = "A\tD\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 3\r\n";
    struct Case {
        std::string bytes;
        const char* failure;
    };
    const Case cases[] = {
        {"", "line 1: the file is empty."},
        {"Scorvale hole scores 3\r\n", "line 1: the file is of a later version of Scorvale."},
        {head + "\tD\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 3\r\n",
         "line 2: Player is empty."},
        {head + "A\t" + std::string(65, '1') +
             "\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 3\r\n",
         "line 2: Date is longer than 64 bytes."},
        {"Scorvale hole scores 2\r\nx\t1\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 "
         "3\r\n",
         "line 2: a player or game number that is no number from 1 to 32767."},
        {"Scorvale hole scores 2\r\n1\t0\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 "
         "3\r\n",
         "line 2: a player or game number that is no number from 1 to 32767."},
        {"Scorvale hole scores 2\r\n1\t40000\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 "
         "3\r\n",
         "line 2: a player or game number that is no number from 1 to 32767."},
        {"Scorvale courses 1\r\n", "line 1: this is no file of hole scores."},
        {head + good + "A\tD\t36\t113\t\t\tall\r\n", "line 3: 10 fields are needed."},
        {head + good + "A\tD\t36\t113\t\t\tall\t3\t1\t3\tx\r\n", "line 3: more than 10 fields."},
        {head + "A\tD\t36\tx\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 3\r\n",
         "line 2: a course rating or slope that is no number."},
        {head + "A\tD\t\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 3\r\n",
         "line 2: a course rating or slope that is no number."},
        {head + "A\\x\tD\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 3\r\n",
         "line 2: a backslash that stands for nothing."},
        {head + "A\tD\t36\t113\t\t\tfull\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 3\r\n",
         "line 2: the part played is not \"all\", \"front\" or \"back\"."},
        {head + "A\tD\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 100\r\n",
         "line 2: a list of holes that is not one number per hole."},
        {head + "A\tD\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 9\t3 3 3 3 3 3 3 3 -3\r\n",
         "line 2: a list of holes that is not one number per hole."},
        {head + "A\tD\t36\t113\t\t\tall\t3 3 3 3 3 3 3 3 3\t1 2 3 4 5 6 7 8 8\t3 3 3 3 3 3 3 3 3\r\n",
         "line 2: Stroke index of hole 9 must be from 1 to 9, each once."},
        {head + good + "\t" + std::string(5000, 'x') + "\r\n", "line 3: the line is too long."},
    };
    for (const Case& c : cases) {
        std::vector<HoleLine> read(1);
        EXPECT_EQ(readHoles(c.bytes, read), std::optional<std::string>(c.failure)) << c.bytes;
        EXPECT_TRUE(read.empty());
    }
    std::vector<HoleLine> read;
    EXPECT_EQ(readHoles(head + good + "\r\n", read), std::nullopt);
    EXPECT_EQ(read.size(), 1U);
}

TEST(HoleScoresFile, TheAdjustedGrossOfAStoredGame) {
    // Anna's 11 on the par 5 of index 1, with a 9-hole course handicap of 6:
    // net double bogey 5 + 2 + 1 = 8.
    const GameHoles g = frontNine();
    EXPECT_EQ(g.gross(), 47);
    EXPECT_EQ(adjustedGross(g.round(), 6, HoleLimit::netDoubleBogey), 44);
}

}  // namespace
}  // namespace scorvale
