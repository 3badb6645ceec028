// The course library: its checks, its file and its listing.
#include "courses/course_library.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "handicap/adjusted_gross.h"
#include "league/atomic_file.h"
#include "league/file_set.h"
#include "league/numbers.h"
#include "league/text_compare.h"

namespace scorvale {

namespace {

// A first line that starts with formatPrefix but differs from formatLine is taken to be a later
// format; see take.
constexpr std::string_view formatLine = "Scorvale courses 1";
constexpr std::string_view formatPrefix = "Scorvale courses ";
// 500 courses of 20 tees fit several times over; lines are a few dozen bytes.
constexpr std::uint64_t libraryFileBound = 4 * 1024 * 1024;
// Measured in bytes; take refuses any longer line before looking at its content.
constexpr std::size_t longestLine = 512;

// ---------------------------------------------------------------- checks

std::optional<std::string> nameProblem(std::string_view name, std::string_view what, int longest) {
    // Counts characters, not bytes: each step moves on by the UTF-8 sequence length, so a two-byte
    // letter counts once. A control byte, DEL, or a position where utf8SequenceLength gives 0 is
    // refused.
    const std::string field(what);
    if (name.empty()) return field + " is empty.";
    int characters = 0;
    for (std::size_t i = 0; i < name.size(); ++characters) {
        const auto b = static_cast<unsigned char>(name[i]);
        const std::size_t n = utf8SequenceLength(name, i);
        if (b < 0x20 || b == 0x7F || n == 0) return field + " holds a character that is not text.";
        i += n;
    }
    if (characters > longest) return field + " is longer than " + std::to_string(longest) + " characters.";
    // Checked only after the whole name has been found to be text.
    if (name.front() == ' ' || name.back() == ' ') return field + " begins or ends with a blank.";
    return std::nullopt;
}

std::string ratingRangeText(int lowest, int highest) {
    return "from " + ratingText(lowest) + " to " + ratingText(highest) + ".";
}

// An absent nine is no problem. The course, tee and hole parts of the result are left unset (-1,
// -1, 0); the field says which form entry holds the fault.
std::optional<CourseProblem> nineProblem(const std::optional<NineRating>& nine, CourseField ratingField,
                                         CourseField slopeField, std::string_view which) {
    if (!nine) return std::nullopt;
    const std::string name(which);
    if (nine->ratingTenths < lowestRating9 || nine->ratingTenths > highestRating9) {
        return CourseProblem{ratingField, 0, -1, -1,
                             name + " course rating must be " + ratingRangeText(lowestRating9, highestRating9)};
    }
    if (nine->slope < lowestSlope || nine->slope > highestSlope) {
        return CourseProblem{slopeField, 0, -1, -1,
                             name + " slope rating must be from " + std::to_string(lowestSlope) + " to " +
                                 std::to_string(highestSlope) + "."};
    }
    return std::nullopt;
}

}  // namespace

// Splits the tenths into whole and tenth parts, so 725 gives "72.5" and 720 gives "72.0".
std::string ratingText(int ratingTenths) {
    const int whole = ratingTenths / 10;
    const int tenth = ratingTenths % 10;
    return std::to_string(whole) + "." + std::to_string(tenth < 0 ? -tenth : tenth);
}

int teePar(const Tee& tee) {
    int sum = 0;
    for (const int p : tee.par) sum += p;
    return sum;
}

// Checks in a fixed order (name, holes, rating, slope, nines, par, stroke index) and returns only
// the first problem found. Per-hole problems carry the hole number, counted from 1. Callers fill
// in the course and tee indexes.
std::optional<CourseProblem> teeProblem(const Tee& tee) {
    auto problem = [](CourseField field, std::string text, int hole = 0) {
        return CourseProblem{field, hole, -1, -1, std::move(text)};
    };
    if (std::optional<std::string> p = nameProblem(tee.name, "Tee name", maxTeeNameLength)) {
        return problem(CourseField::teeName, *p);
    }
    if (tee.holes != roundHoles && tee.holes != nineHoles) {
        return problem(CourseField::holes, "Holes must be 9 or 18.");
    }
    // The rating range depends on the hole count, which is why holes is checked first.
    const bool nine = tee.holes == nineHoles;
    const int lowRating = nine ? lowestRating9 : lowestRating18;
    const int highRating = nine ? highestRating9 : highestRating18;
    if (tee.ratingTenths < lowRating || tee.ratingTenths > highRating) {
        return problem(CourseField::rating, "Course rating must be " + ratingRangeText(lowRating, highRating));
    }
    if (tee.slope < lowestSlope || tee.slope > highestSlope) {
        return problem(CourseField::slope, "Slope rating must be from " + std::to_string(lowestSlope) + " to " +
                                               std::to_string(highestSlope) + ".");
    }
    // A nine-hole tee may carry neither a front-nine nor a back-nine rating.
    if (nine && tee.front) {
        return problem(CourseField::frontRating, "Front-nine rating and slope belong to an 18-hole tee only.");
    }
    if (nine && tee.back) {
        return problem(CourseField::backRating, "Back-nine rating and slope belong to an 18-hole tee only.");
    }
    if (auto p = nineProblem(tee.front, CourseField::frontRating, CourseField::frontSlope, "Front-nine")) return p;
    if (auto p = nineProblem(tee.back, CourseField::backRating, CourseField::backSlope, "Back-nine")) return p;

    const std::string holes = std::to_string(tee.holes);
    if (tee.par.size() != static_cast<std::size_t>(tee.holes)) {
        return problem(CourseField::par, "Par is needed for each of the " + holes + " holes.");
    }
    for (std::size_t i = 0; i < tee.par.size(); ++i) {
        if (tee.par[i] < lowestPar || tee.par[i] > highestPar) {
            const int hole = static_cast<int>(i) + 1;
            return problem(CourseField::par,
                           "Par of hole " + std::to_string(hole) + " must be from " + std::to_string(lowestPar) +
                               " to " + std::to_string(highestPar) + ".",
                           hole);
        }
    }
    if (tee.strokeIndex.size() != static_cast<std::size_t>(tee.holes)) {
        return problem(CourseField::strokeIndex, "Stroke index is needed for each of the " + holes + " holes.");
    }
    // Each index once: the hole that first had it, by index.
    std::array<int, roundHoles + 1> holeOf{};
    // holeOf[si] holds the first hole that used stroke index si, with 0 for unused. For indexes 3,
    // 1, 3 the third hole is reported as "Stroke index 3 is given to holes 1 and 3".
    for (std::size_t i = 0; i < tee.strokeIndex.size(); ++i) {
        const int si = tee.strokeIndex[i];
        const int hole = static_cast<int>(i) + 1;
        // The range check comes before the lookup, which keeps the holeOf index within 1 to
        // roundHoles.
        if (si < 1 || si > tee.holes) {
            return problem(CourseField::strokeIndex,
                           "Stroke index of hole " + std::to_string(hole) + " must be from 1 to " + holes + ".", hole);
        }
        int& first = holeOf[static_cast<std::size_t>(si)];
        if (first != 0) {
            return problem(CourseField::strokeIndex,
                           "Stroke index " + std::to_string(si) + " is given to holes " + std::to_string(first) +
                               " and " + std::to_string(hole) + ".",
                           hole);
        }
        first = hole;
    }
    return std::nullopt;
}

// A tee's problem gets that tee's index and its name prefixed to the text. Tee names are compared
// ignoring case, and a duplicate is reported on the later tee.
std::optional<CourseProblem> courseProblem(const Course& course) {
    if (std::optional<std::string> p = nameProblem(course.name, "Course name", maxCourseNameLength)) {
        return CourseProblem{CourseField::courseName, 0, -1, -1, *p};
    }
    if (course.tees.empty()) return CourseProblem{CourseField::tees, 0, -1, -1, "A course needs at least one tee."};
    if (course.tees.size() > static_cast<std::size_t>(maxTeesPerCourse)) {
        return CourseProblem{CourseField::tees, 0, -1, -1,
                             "A course has at most " + std::to_string(maxTeesPerCourse) + " tees."};
    }
    for (std::size_t t = 0; t < course.tees.size(); ++t) {
        const Tee& tee = course.tees[t];
        if (std::optional<CourseProblem> p = teeProblem(tee)) {
            p->tee = static_cast<int>(t);
            p->text = "Tee \"" + tee.name + "\": " + p->text;
            return p;
        }
        for (std::size_t u = 0; u < t; ++u) {
            if (compareIgnoreCase(course.tees[u].name, tee.name) == 0) {
                return CourseProblem{CourseField::teeName, 0, -1, static_cast<int>(t),
                                     "Tee name \"" + tee.name + "\" is given to two tees."};
            }
        }
    }
    return std::nullopt;
}

// The count is checked before any course. A course problem gets its index and the course name
// prefixed. As with tees, a duplicate name, ignoring case, is reported on the later course.
std::optional<CourseProblem> libraryProblem(const CourseLibrary& library) {
    if (library.courses.size() > static_cast<std::size_t>(maxCourses)) {
        return CourseProblem{CourseField::courses, 0, -1, -1,
                             "The library holds at most " + std::to_string(maxCourses) + " courses."};
    }
    for (std::size_t c = 0; c < library.courses.size(); ++c) {
        const Course& course = library.courses[c];
        if (std::optional<CourseProblem> p = courseProblem(course)) {
            p->course = static_cast<int>(c);
            p->text = "Course \"" + course.name + "\": " + p->text;
            return p;
        }
        for (std::size_t d = 0; d < c; ++d) {
            if (compareIgnoreCase(library.courses[d].name, course.name) == 0) {
                return CourseProblem{CourseField::courseName, 0, static_cast<int>(c), -1,
                                     "Course name \"" + course.name + "\" is given to two courses."};
            }
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- writing

namespace {

// Values are parted by single blanks with none at either end, the only shape listValue accepts.
void appendList(std::string& out, const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) out += ' ';
        out += std::to_string(values[i]);
    }
}

void appendLine(std::string& out, std::string_view key, std::string_view value) {
    out.append(key);
    out += ' ';
    out.append(value);
    out += "\r\n";
}

std::string nineText(const NineRating& nine) {
    return ratingText(nine.ratingTenths) + " " + std::to_string(nine.slope);
}

}  // namespace

// Writes the format line, then a "course" line for each course, and under it each tee's lines in a
// fixed order, each ending in CRLF. "front" and "back" appear only when set. LibraryParser reads
// this text back, for example "par 4 4 3" and "rating 71.2".
std::string courseLibraryText(const CourseLibrary& library) {
    std::string out(formatLine);
    out += "\r\n";
    for (const Course& course : library.courses) {
        appendLine(out, "course", course.name);
        for (const Tee& tee : course.tees) {
            appendLine(out, "tee", tee.name);
            appendLine(out, "holes", std::to_string(tee.holes));
            appendLine(out, "rating", ratingText(tee.ratingTenths));
            appendLine(out, "slope", std::to_string(tee.slope));
            if (tee.front) appendLine(out, "front", nineText(*tee.front));
            if (tee.back) appendLine(out, "back", nineText(*tee.back));
            std::string list;
            appendList(list, tee.par);
            appendLine(out, "par", list);
            list.clear();
            appendList(list, tee.strokeIndex);
            appendLine(out, "index", list);
        }
    }
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

// A whole number as the file writes it: digits only.
std::optional<int> wholeValue(std::string_view text) {
    constexpr PlainShape shape{false, false, false, false, 4};
    PlainNumber n;
    // The scan takes a minus sign in any shape.
    if (!scanPlainNumber(text.data(), text.data() + text.size(), shape, n) || n.negative) return std::nullopt;
    // The minus sign was refused above, so the value read is whole and not negative.
    return static_cast<int>(n.digits);
}

// A rating with at most one decimal, in tenths.
std::optional<int> ratingValue(std::string_view text) {
    constexpr PlainShape shape{false, false, true, false, 5};
    PlainNumber n;
    if (!scanPlainNumber(text.data(), text.data() + text.size(), shape, n) || n.negative || n.decimals > 1) {
        return std::nullopt;
    }
    // digits holds every digit read, so with one decimal it is already in tenths: "72.5" gives 725
    // and "72" gives 720. "72.55" is refused.
    return static_cast<int>(n.decimals == 1 ? n.digits : n.digits * 10);
}

// Whole numbers parted by single blanks, at most one per hole.
std::optional<std::vector<int>> listValue(std::string_view text) {
    // "4 3 5" gives {4, 3, 5}. Empty text, a trailing blank or more values than roundHoles all
    // give no value.
    std::vector<int> values;
    while (!text.empty()) {
        // Checked before each value is read, so a value beyond roundHoles is refused.
        if (values.size() == static_cast<std::size_t>(roundHoles)) return std::nullopt;
        const std::size_t blank = text.find(' ');
        const std::optional<int> v = wholeValue(text.substr(0, blank));
        if (!v) return std::nullopt;
        values.push_back(*v);
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
        if (text.empty()) return std::nullopt;
    }
    if (values.empty()) return std::nullopt;
    return values;
}

// "35.8 128" gives {358, 128}. The text needs a blank, and everything after the first blank must
// be a whole number.
std::optional<NineRating> nineValue(std::string_view text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::optional<int> rating = ratingValue(text.substr(0, blank));
    const std::optional<int> slope = wholeValue(text.substr(blank + 1));
    if (!rating || !slope) return std::nullopt;
    return NineRating{*rating, *slope};
}

// Where each part of a tee was read, for the message that names its line.
struct TeeLines {
    // Line numbers in the file, with 0 meaning the line has not been read yet. once and finishTee
    // both rely on that 0.
    int tee = 0, holes = 0, rating = 0, slope = 0, front = 0, back = 0, par = 0, index = 0;

    // Maps a teeProblem field to the line that set it. The name and any other field fall back to
    // the "tee" line.
    int of(CourseField field) const {
        switch (field) {
            case CourseField::holes:
                return holes;
            case CourseField::rating:
                return rating;
            case CourseField::slope:
                return slope;
            case CourseField::frontRating:
            case CourseField::frontSlope:
                return front;
            case CourseField::backRating:
            case CourseField::backSlope:
                return back;
            case CourseField::par:
                return par;
            case CourseField::strokeIndex:
                return index;
            default:
                return tee;
        }
    }
};

// Takes the file line by line from the FileReader and builds library_ as it goes. Each tee is
// checked when the next tee or course begins, and each course when the next course begins; the
// last ones are checked at the end. The first fault is recorded in the reader with its line number
// and stops the parse. The caller's library is replaced only after the whole file has passed.
class LibraryParser {
public:
    explicit LibraryParser(FileReader& in) : in_(in) {}

    void read(CourseLibrary& out) {
        // The size bound is checked before anything is read.
        if (in_.remaining() > libraryFileBound) {
            in_.fail("the file is larger than " + std::to_string(libraryFileBound / (1024 * 1024)) + " MB.");
            return;
        }
        std::string_view line;
        int number = 0;
        while (!in_.atEnd()) {
            // When line fails, the reader already holds the failure, so nothing more is recorded.
            if (!in_.line(line)) return;
            ++number;
            // A UTF-8 byte order mark is dropped, and only from the first line.
            if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
            if (!take(number, line)) return;
        }
        if (number == 0) {
            damage(1, "the file is empty.");
            return;
        }
        // No line follows the last tee and course to trigger their checks, so they run here.
        if (!finishCourse()) return;
        // The library-wide checks are the course count and duplicate course names. The problem's
        // course index picks the "course" line that the message cites.
        if (std::optional<CourseProblem> p = libraryProblem(library_)) {
            damage(courseLines_[static_cast<std::size_t>(p->course)], p->text);
            return;
        }
        out = std::move(library_);
    }

private:
    // Always returns false, so callers can return its result directly.
    bool damage(int line, const std::string& text) {
        in_.fail("line " + std::to_string(line) + ": " + text);
        return false;
    }

    // Handles one line. It returns false once a failure has been recorded, which ends the read
    // loop.
    bool take(int number, std::string_view line) {
        if (line.size() > longestLine) return damage(number, "the line is too long.");
        if (!isPlainText(line, Tabs::refused)) return damage(number, "the line is not text (UTF-8).");
        if (number == 1) {
            if (line == formatLine) return true;
            if (line.substr(0, formatPrefix.size()) == formatPrefix) {
                return damage(number, "the file is of a later version of Scorvale.");
            }
            return damage(number, "this is no course library.");
        }
        // Blank lines are skipped anywhere after the first.
        if (line.empty()) return true;
        // The key runs up to the first blank and the value is the rest. A key with no blank gets
        // an empty value.
        const std::size_t blank = line.find(' ');
        const std::string_view key = line.substr(0, blank);
        const std::string_view value = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);

        if (key == "course") {
            // Closes the previous course, both its last tee and its course checks, before a new
            // one starts. teeLines_ is cleared because it follows only the current course.
            if (!finishCourse()) return false;
            // Checked before the push, so the library never grows past maxCourses.
            if (library_.courses.size() == static_cast<std::size_t>(maxCourses)) {
                return damage(number, "more than " + std::to_string(maxCourses) + " courses.");
            }
            library_.courses.push_back(Course{std::string(value), {}});
            courseLines_.push_back(number);
            teeLines_.clear();
            return true;
        }
        if (library_.courses.empty()) return damage(number, "\"" + std::string(key) + "\" before the first course.");
        Course& course = library_.courses.back();
        if (key == "tee") {
            if (!finishTee()) return false;
            if (course.tees.size() == static_cast<std::size_t>(maxTeesPerCourse)) {
                return damage(number, "more than " + std::to_string(maxTeesPerCourse) + " tees.");
            }
            // The numbers start at zero; finishTee insists that each required line appeared.
            course.tees.push_back(Tee{std::string(value), 0, 0, 0, std::nullopt, std::nullopt, {}, {}});
            // Sets only the tee's own line; every other line stays 0 until read.
            teeLines_.push_back(TeeLines{number});
            return true;
        }
        if (course.tees.empty()) return damage(number, "\"" + std::string(key) + "\" before the course's first tee.");
        Tee& tee = course.tees.back();
        TeeLines& lines = teeLines_.back();
        // Records the line of the first such key and refuses a second one.
        auto once = [&](int& at) {
            if (at != 0) return damage(number, "a second \"" + std::string(key) + "\" line for the same tee.");
            at = number;
            return true;
        };
        auto put = [&](std::optional<int> v, int& into) {
            if (!v) return damage(number, "\"" + std::string(key) + "\" is not followed by a number.");
            into = *v;
            return true;
        };
        // && short-circuits, so a duplicate line is refused before its value is parsed.
        if (key == "holes") return once(lines.holes) && put(wholeValue(value), tee.holes);
        if (key == "rating") return once(lines.rating) && put(ratingValue(value), tee.ratingTenths);
        if (key == "slope") return once(lines.slope) && put(wholeValue(value), tee.slope);
        if (key == "front" || key == "back") {
            const bool front = key == "front";
            if (!once(front ? lines.front : lines.back)) return false;
            const std::optional<NineRating> nine = nineValue(value);
            if (!nine) return damage(number, "\"" + std::string(key) + "\" is not followed by a rating and a slope.");
            (front ? tee.front : tee.back) = nine;
            return true;
        }
        if (key == "par" || key == "index") {
            const bool par = key == "par";
            if (!once(par ? lines.par : lines.index)) return false;
            std::optional<std::vector<int>> values = listValue(value);
            if (!values) {
                return damage(number, "\"" + std::string(key) + "\" is not followed by one number per hole.");
            }
            (par ? tee.par : tee.strokeIndex) = std::move(*values);
            return true;
        }
        // Any other key is refused, including keys this version does not know.
        return damage(number, "\"" + std::string(key) + "\" is no entry of a course library.");
    }

    // The tee read last: complete, and as the form would take it.
    bool finishTee() {
        // Before the first tee of a course there is nothing to finish.
        if (library_.courses.empty() || library_.courses.back().tees.empty()) return true;
        const Tee& tee = library_.courses.back().tees.back();
        const TeeLines& lines = teeLines_.back();
        const std::pair<int, const char*> needed[] = {
            {lines.holes, "holes"}, {lines.rating, "rating"}, {lines.slope, "slope"},
            {lines.par, "par"},     {lines.index, "index"},
        };
        // "front" and "back" are optional, so they are not in the list. A missing line is reported
        // at the tee's own line.
        for (const auto& [at, key] : needed) {
            if (at == 0) return damage(lines.tee, "the tee has no \"" + std::string(key) + "\" line.");
        }
        // The problem is placed on the line that set the faulty field, so a repeated stroke index
        // is reported on the "index" line.
        if (std::optional<CourseProblem> p = teeProblem(tee)) return damage(lines.of(p->field), p->text);
        return true;
    }

    // By now each tee has passed finishTee, so a problem that carries a tee index comes from a
    // duplicate tee name. It is placed on that tee's line, and any other problem on the course
    // line.
    bool finishCourse() {
        if (!finishTee()) return false;
        if (library_.courses.empty()) return true;
        if (std::optional<CourseProblem> p = courseProblem(library_.courses.back())) {
            // teeLines_ holds the current course's tees in order, so the tee index of
            // courseProblem matches it.
            const int line = p->tee >= 0 ? teeLines_[static_cast<std::size_t>(p->tee)].tee : courseLines_.back();
            return damage(line, p->text);
        }
        return true;
    }

    FileReader& in_;
    CourseLibrary library_;
    std::vector<int> courseLines_;    // each course's line
    std::vector<TeeLines> teeLines_;  // the current course's tees
};

// Adds a final period only when one is missing, then adds the advice about mending the file.
Message damageMessage(const std::string& path, std::string failure) {
    if (!failure.empty() && failure.back() != '.') failure += '.';
    return errorMessage("The course library " + path + " could not be read: " + failure +
                        " Its courses cannot be chosen until the file is mended or removed; Scorvale does not "
                        "write over it.");
}

std::string libraryPath(const std::string& dataDir) {
    return resolvedPath(withTrailingSeparator(dataDir), courseLibraryFileName);
}

}  // namespace

// out is emptied first, and read moves the library in only on success, so any failure leaves out
// empty.
void readCourseLibrary(FileReader& in, CourseLibrary& out) {
    out.courses.clear();
    LibraryParser(in).read(out);
}

// A missing file gives an empty library without damage. Any other open failure, or any parse
// failure, sets damage and leaves the library empty.
LoadedCourseLibrary loadCourseLibrary(const std::string& dataDir) {
    LoadedCourseLibrary loaded;
    const std::string path = libraryPath(dataDir);
    FileReader in;
    if (!in.open(path)) {
        // No file: no courses, as before there was a library.
        if (in.failure()->reason != fileNotFoundText) loaded.damage = damageMessage(path, in.failure()->reason);
        return loaded;
    }
    readCourseLibrary(in, loaded.library);
    if (in.failure()) loaded.damage = damageMessage(path, in.failure()->reason);
    return loaded;
}

// Checks the library, refuses to write over a file on disk that cannot be read, and then writes
// the whole text. A missing file is no damage, so the first save creates it.
Result<> saveCourseLibrary(const std::string& dataDir, const CourseLibrary& library, FileOps& ops) {
    const std::string path = libraryPath(dataDir);
    if (std::optional<CourseProblem> p = libraryProblem(library)) return Failure{courseLibraryFileName, path, p->text};
    // What this program cannot read stays: it may hold courses typed by hand
    // or by a later version.
    if (LoadedCourseLibrary onDisk = loadCourseLibrary(dataDir); onDisk.damage) {
        return Failure{courseLibraryFileName, path, onDisk.damage->text};
    }
    // A nonzero result is the error code, which fileError turns into the failure.
    if (const int err = writeFileAtomically(path, courseLibraryText(library), ops); err != 0) {
        return fileError(courseLibraryFileName, path, err);
    }
    return {};
}

// One line per tee, for example "C | T | 18 holes | par 72 | 71.2/128 | front 35.6/126". An empty
// library gives "No courses." instead.
std::string courseListText(const CourseLibrary& library) {
    if (library.courses.empty()) return "No courses.\n";
    std::string out;
    for (const Course& course : library.courses) {
        for (const Tee& tee : course.tees) {
            out += course.name + " | " + tee.name + " | " + std::to_string(tee.holes) + " holes | par " +
                   std::to_string(teePar(tee)) + " | " + ratingText(tee.ratingTenths) + "/" + std::to_string(tee.slope);
            if (tee.front)
                out += " | front " + ratingText(tee.front->ratingTenths) + "/" + std::to_string(tee.front->slope);
            if (tee.back)
                out += " | back " + ratingText(tee.back->ratingTenths) + "/" + std::to_string(tee.back->slope);
            out += '\n';
        }
    }
    return out;
}

// ---------------------------------------------------------------- the forms

namespace {

// What no check takes, for a typed number that does not read.
constexpr int unreadable = -1;

// Unreadable text becomes -1, which fails every range check, so teeProblem reports the field
// instead of taking a value.
int typedWholeValue(std::string_view text) { return wholeValue(text).value_or(unreadable); }

// A typed rating may have the regional comma.
int typedRatingValue(std::string_view text) { return ratingValue(toDecimalPoint(text)).value_or(unreadable); }

// True for empty text as well as text of only blanks.
bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// A nine counts as absent only when both fields are blank. If one is typed, the other's unreadable
// value of -1 lets teeProblem name it.
std::optional<NineRating> typedNine(const std::string& rating, const std::string& slope) {
    if (isBlank(rating) && isBlank(slope)) return std::nullopt;
    return NineRating{typedRatingValue(rating), typedWholeValue(slope)};
}

// Keeps one value per typed text, so a short or long list is caught by teeProblem's count check.
std::vector<int> typedList(const std::vector<std::string>& texts) {
    std::vector<int> values;
    values.reserve(texts.size());
    for (const std::string& t : texts) values.push_back(typedWholeValue(t));
    return values;
}

std::vector<std::string> listTexts(const std::vector<int>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const int v : values) texts.push_back(std::to_string(v));
    return texts;
}

}  // namespace

// Turns the form's texts into a Tee for teeProblem to check. Holes is taken as it stands and every
// unreadable number becomes -1.
Tee typedTee(const TeeFields& typed) {
    Tee tee;
    tee.name = typed.name;
    tee.holes = typed.holes;
    tee.ratingTenths = typedRatingValue(typed.rating);
    tee.slope = typedWholeValue(typed.slope);
    tee.front = typedNine(typed.frontRating, typed.frontSlope);
    tee.back = typedNine(typed.backRating, typed.backSlope);
    tee.par = typedList(typed.par);
    tee.strokeIndex = typedList(typed.strokeIndex);
    return tee;
}

// The reverse of typedTee. An absent nine leaves its two fields as TeeFields starts them.
TeeFields teeFields(const Tee& tee) {
    TeeFields typed;
    typed.name = tee.name;
    typed.holes = tee.holes;
    typed.rating = ratingText(tee.ratingTenths);
    typed.slope = std::to_string(tee.slope);
    if (tee.front) {
        typed.frontRating = ratingText(tee.front->ratingTenths);
        typed.frontSlope = std::to_string(tee.front->slope);
    }
    if (tee.back) {
        typed.backRating = ratingText(tee.back->ratingTenths);
        typed.backSlope = std::to_string(tee.back->slope);
    }
    typed.par = listTexts(tee.par);
    typed.strokeIndex = listTexts(tee.strokeIndex);
    return typed;
}

// One choice per tee, labelled with the course and tee names joined by an en dash. It carries both
// indexes, the rating as a float (725 gives 72.5) and the slope.
std::vector<TeeChoice> teeChoices(const CourseLibrary& library) {
    std::vector<TeeChoice> choices;
    for (std::size_t c = 0; c < library.courses.size(); ++c) {
        const Course& course = library.courses[c];
        for (std::size_t t = 0; t < course.tees.size(); ++t) {
            const Tee& tee = course.tees[t];
            choices.push_back({course.name + " \u2013 " + tee.name, static_cast<int>(c), static_cast<int>(t),
                               static_cast<float>(tee.ratingTenths) / 10.0F, static_cast<float>(tee.slope)});
        }
    }
    return choices;
}

// Only 18-hole leagues are checked. A game is listed when it has no hole-by-hole record and its
// rating and slope match a nine (a nine-hole tee, or a front or back nine) but no 18-hole tee.
std::vector<std::string> ninesEnteredAsTotals(const LeagueData& league, const CourseLibrary& library) {
    std::vector<std::string> out;
    if (league.nineHoleLeague) return out;
    // A stored figure matches a tee's when it is the figure the tee gives:
    // its rating to the tenth, its slope whole.
    const auto same = [](const Game& g, int ratingTenths, int slope) {
        // The stored rating is a float, so it is rounded to tenths: 35.6 stored as 35.5999… times
        // 10 rounds to 356.
        return std::lround(static_cast<double>(g.rating) * 10.0) == ratingTenths &&
               static_cast<double>(g.slope) == static_cast<double>(slope);
    };
    const auto played = [&](const Game& g, bool nine) {
        for (const Course& c : library.courses) {
            for (const Tee& t : c.tees) {
                // An 18-hole match counts only against 18-hole tees.
                if (!nine && t.holes == roundHoles && same(g, t.ratingTenths, t.slope)) return true;
                if (!nine) continue;
                if (t.holes == nineHoles && same(g, t.ratingTenths, t.slope)) return true;
                for (const auto& n : {t.front, t.back}) {
                    if (n && same(g, n->ratingTenths, n->slope)) return true;
                }
            }
        }
        return false;
    };
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p)) continue;
        const auto& games = league.player(p).games;
        // The list of games ends at the first game with a score of 0.
        for (std::size_t g = 0; g < games.size() && games[g].score != 0; ++g) {
            const Game& game = games[g];
            // Games for which holesOfGame finds a record are skipped.
            if (holesOfGame(league, p, static_cast<int>(g) + 1) != nullptr) continue;
            // A game that matches both a nine and an 18-hole tee is ambiguous and is not listed.
            if (!played(game, true) || played(game, false)) continue;
            out.push_back("Game " + std::to_string(g + 1) + " of " + league.playerName(p) + " (" + game.date.str() +
                          ", " + std::to_string(game.score) +
                          ") has a nine's rating and slope but was entered as a "
                          "total: it counts as an 18-hole score. Delete it and enter it again hole by hole, or make "
                          "the league a nine-hole league.");
        }
    }
    return out;
}

// Only readable pars within range are added; the others count 0, and the sum stops at the end of
// the list. With 18 holes of par 4 the text is "Out 36   In 36   Total 72"; any other hole count
// gives one total.
std::string parTotalsText(const std::vector<std::string>& par, int holes) {
    const auto sum = [&](std::size_t from, std::size_t to) {
        int total = 0;
        for (std::size_t i = from; i < to && i < par.size(); ++i) {
            const std::optional<int> value = typedWhole(par[i]);
            if (value && *value >= lowestPar && *value <= highestPar) total += *value;
        }
        return total;
    };
    const auto n = static_cast<std::size_t>(holes);
    if (holes != roundHoles) return "Total " + std::to_string(sum(0, n));
    return "Out " + std::to_string(sum(0, 9)) + "   In " + std::to_string(sum(9, 18)) + "   Total " +
           std::to_string(sum(0, 18));
}

}  // namespace scorvale
