#include "exchange/league_csv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <optional>

#include "exchange/csv.h"
#include "league/atomic_file.h"
#include "league/dates.h"
#include "league/numbers.h"
#include "league/text_compare.h"
#include "league/text_encoding.h"
#include "reports/report_run.h"

namespace scorvale {
namespace {

std::string isoDate(const std::string& text, const Regional& regional) {
    const auto d = readDate(text, regional);
    if (!d) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d->year, d->month, d->day);
    return buf;
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// A cell that names something (a player, a course, a tee): an exported
// text's apostrophe before a formula character dropped.
std::string nameCell(const std::string& cell) { return trimmed(fromCsvText(trimmed(cell))); }

// The player a row names, or the problem with it. A name as export wrote it
// (an apostrophe before a formula character) names its player.
Result<int> findPlayer(const LeagueData& league, const std::string& text) {
    const std::string t = nameCell(text);
    if (t.empty()) return Failure::because("no player given");
    if (allDigits(t)) {
        const int n = t.size() <= 5 ? std::stoi(t) : -1;
        if (n < 1 || !league.inUse(n)) return Failure::because("no player number " + t);
        return n;
    }
    std::vector<int> found;
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (league.inUse(p) && equalsIgnoringAsciiCase(trimmed(league.playerName(p)), t)) found.push_back(p);
    }
    if (found.empty()) return Failure::because("unknown player " + t);
    if (found.size() > 1) {
        std::string problem = "the name " + t + " belongs to players";
        for (std::size_t i = 0; i < found.size(); ++i) problem += (i ? ", " : " ") + std::to_string(found[i]);
        return Failure::because(problem + "; give the number");
    }
    return found.front();
}

// The columns of an import row, as its problems name them.
constexpr std::size_t courseColumn = 5, teeColumn = 6, firstHoleColumn = 7;
std::string fieldName(std::size_t i) {
    static const char* const names[] = {"player", "date", "gross", "rating", "slope", "course", "tee"};
    if (i < std::size(names)) return std::string("the ") + names[i];
    if (i < firstHoleColumn + roundHoles) return "hole " + std::to_string(i - firstHoleColumn + 1);
    return "field " + std::to_string(i + 1);
}

// A NUL or a line break in any field: the league's files are lines of text,
// and a number would be read only up to it.
Result<> checkControls(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].find('\0') != std::string::npos) return Failure::because(fieldName(i) + " holds a NUL byte");
        if (fields[i].find_first_of("\r\n") != std::string::npos) {
            return Failure::because(fieldName(i) + " holds a line break");
        }
    }
    return {};
}

// A character the league's files cannot keep, named, rather than a '?' in
// its place. The player, course and tee are only matched against the names
// of the league and of the library, which may hold any (a league the Linux
// program wrote before).
Result<> checkKept(const std::vector<std::string>& fields) {
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (i == courseColumn || i == teeColumn) continue;
        if (const auto c = firstUnkeptCharacter(fields[i])) {
            return Failure::because(fieldName(i) + " holds \xE2\x80\x9C" + *c +
                                    "\xE2\x80\x9D, which the league's files cannot keep");
        }
    }
    return {};
}

// A number field holds a number and nothing else: an optional sign, digits
// with at most one decimal point, an optional exponent.
bool isNumberText(std::string_view t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        return i - from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t count = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        count += digits();
    }
    if (count == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == t.size();
}

Result<> checkNumber(std::size_t column, const std::string& text) {
    if (text.empty() || isNumberText(text)) return {};
    if (text.find(',') != std::string::npos) {
        std::string pointed = text;
        for (char& c : pointed) c = c == ',' ? '.' : c;
        return Failure::because(fieldName(column) + " " + text +
                                " has a decimal comma; numbers in the file take a point (" + pointed + ")");
    }
    return Failure::because(fieldName(column) + " " + text + " is not a number");
}

// What a row's own rating and slope may be: a course's, as the league's
// settings take them.
Result<> checkCourseFigure(std::size_t column, const std::string& text) {
    if (text.empty()) return {};
    const std::optional<float> value = typedReal(text);
    if (value && isCourseFigure(*value)) return {};
    return Failure::because(fieldName(column) + " " + text + " is out of range (1 to " +
                            plainText(highestCourseFigure) + ")");
}

// The tee a row names, of the choices the score forms offer, matched as the
// library tells its names apart.
Result<const TeeChoice*> findTee(const CourseLibrary& courses, const std::vector<TeeChoice>& choices,
                                 const std::string& course, const std::string& tee) {
    bool courseFound = false;
    for (const TeeChoice& c : choices) {
        const Course& known = courses.courses[static_cast<std::size_t>(c.course)];
        if (compareIgnoreCase(known.name, course) != 0) continue;
        courseFound = true;
        if (compareIgnoreCase(known.tees[static_cast<std::size_t>(c.tee)].name, tee) == 0) return &c;
    }
    if (!courseFound) return Failure::because("no course " + course + " in the course library");
    return Failure::because("no tee " + tee + " of " + course + " in the course library");
}

}  // namespace

std::string csvNumber(float value) { return generalText(value, '.'); }

void exportGamesCsv(const LeagueData& league, std::ostream& out) {
    std::vector<std::string> heading = {"player",     "name",     "slot",   "date",     "iso_date", "gross",
                                        "rating",     "slope",    "index",  "handicap", "net",      "counted",
                                        "lowest_net", "adjusted", "course", "tee",      "part"};
    for (int h = 1; h <= roundHoles; ++h) heading.push_back("hole_" + std::to_string(h));
    writeCsvRecord(out, heading);
    std::vector<const GameHoles*> lines;
    std::vector<std::string> row;
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p)) continue;
        const PlayerFigures figures = workOutPlayer(league, static_cast<Int16>(p));
        holesOfPlayerGames(league, p, lines);
        const std::string name = csvText(figures.name);
        for (const GameFigures& g : figures.games) {
            row = {std::to_string(p), name, std::to_string(g.slot), csvText(textFromLeagueFile(g.date)),
                   isoDate(g.date, league.regional), std::to_string(g.gross), csvNumber(g.rating), csvNumber(g.slope),
                   csvNumber(g.index), std::to_string(g.courseHandicap), std::to_string(g.net), g.counted ? "1" : "0",
                   g.lowMark ? "1" : "0",
                   // The figures hold an adjusted gross only where it is not the gross.
                   std::to_string(g.adjusted != 0 ? g.adjusted : g.gross)};
            const std::size_t slot = static_cast<std::size_t>(g.slot - 1);
            const GameHoles* holes = slot < lines.size() ? lines[slot] : nullptr;
            // Course, tee, part and the holes; empty for a game without holes.
            const std::size_t at = row.size();
            row.resize(at + 3 + roundHoles);
            if (holes != nullptr) {
                // The side file holds its texts in UTF-8, as the CSV does.
                row[at] = csvText(holes->course);
                row[at + 1] = csvText(holes->tee);
                row[at + 2] = teePartName(holes->part);
                // Each score under the tee's own number of its hole.
                const std::size_t first = at + 3 + (holes->part == TeePart::back ? nineHoles : 0);
                for (std::size_t h = 0; h < holes->scores.size() && first + h < row.size(); ++h) {
                    row[first + h] = std::to_string(holes->scores[h]);
                }
            }
            writeCsvRecord(out, row);
        }
    }
}

void exportHandicapsCsv(const LeagueData& league, std::ostream& out) {
    writeCsvRecord(out, {"player", "name", "games", "index", "handicap", "max_index"});
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p)) continue;
        const PlayerFigures figures = workOutPlayer(league, static_cast<Int16>(p));
        writeCsvRecord(out, {std::to_string(p), csvText(figures.name), std::to_string(figures.gameCount),
                             csvNumber(figures.currentIndex), std::to_string(figures.currentHandicap),
                             csvNumber(league.player(p).maxIndex)});
    }
}

void exportCsv(const LeagueData& league, CsvTable table, std::ostream& out) {
    if (table == CsvTable::games)
        exportGamesCsv(league, out);
    else
        exportHandicapsCsv(league, out);
}

Result<> exportCsvFile(const LeagueData& league, CsvTable table, const std::string& path, FileOps& ops) {
    AtomicFile file(path, ops, {}, AtLink::replace);
    int err = file.open();
    if (err == 0) {
        AtomicFileBuffer buffer(file);
        std::ostream out(&buffer);
        out << "\xEF\xBB\xBF";
        exportCsv(league, table, out);
        out.flush();
        err = out ? file.commit() : (file.error() != 0 ? file.error() : -1);
    }
    if (err != 0) return fileError(path, path, err);
    return {};
}

Result<std::string> readImportFile(const std::string& path) {
    const Failure tooLarge{path, path, "it is larger than " + std::to_string(importFileBound / (1024 * 1024)) + " MB"};
    InputFile in;
    if (const int e = in.open(path); e != 0) return fileError(path, path, e);
    if (in.size() > importFileBound) return tooLarge;
    std::string text;
    text.reserve(static_cast<std::size_t>(in.size()));
    char block[64 * 1024];
    for (;;) {
        const std::ptrdiff_t n = in.read(block, sizeof block);
        if (n < 0) return fileError(path, path, in.error() != 0 ? in.error() : -1);
        if (n == 0) break;
        // A file that grows while it is read is held to the bound too.
        if (text.size() + static_cast<std::size_t>(n) > importFileBound) return tooLarge;
        text.append(block, static_cast<std::size_t>(n));
    }
    return text;
}

namespace {

// What planImport needs beyond the row: the league, and the library's tees
// as the score forms offer them, listed once the first row names one.
struct RowContext {
    const LeagueData& league;
    const CourseLibrary& courses;
    std::optional<std::vector<TeeChoice>> choices;
    bool namesTees = false;
};

// One row that passed the file-wide checks: its game and tee, or why not.
Result<> readRow(RowContext& context, const std::vector<std::string>& record, ImportRow& row) {
    const LeagueData& league = context.league;
    const std::size_t n = record.size();
    const auto cell = [&record, n](std::size_t i) { return i < n ? trimmed(record[i]) : std::string(); };

    // The tee: both names or neither.
    const std::string courseName = n > courseColumn ? nameCell(record[courseColumn]) : std::string();
    const std::string teeName = n > teeColumn ? nameCell(record[teeColumn]) : std::string();
    if (courseName.empty() != teeName.empty()) {
        return Failure::because(courseName.empty() ? "a tee without its course" : "a course without its tee");
    }
    const TeeChoice* choice = nullptr;
    const Course* course = nullptr;
    const Tee* tee = nullptr;
    if (!courseName.empty()) {
        context.namesTees = true;
        if (!context.choices) context.choices = teeChoices(context.courses);
        const Result<const TeeChoice*> found = findTee(context.courses, *context.choices, courseName, teeName);
        if (!found) return found.failure();
        choice = found.value();
        course = &context.courses.courses[static_cast<std::size_t>(choice->course)];
        tee = &course->tees[static_cast<std::size_t>(choice->tee)];
    }

    // The holes: the tee's, in order; empty cells past them, or all empty,
    // are no holes.
    std::vector<std::string> scores;
    for (std::size_t i = firstHoleColumn; i < n; ++i) scores.push_back(trimmed(record[i]));
    const std::size_t holes = tee != nullptr ? static_cast<std::size_t>(tee->holes) : 0;
    if (std::all_of(scores.begin(), scores.end(), [](const std::string& s) { return s.empty(); })) scores.clear();
    while (scores.size() > holes && scores.back().empty()) scores.pop_back();
    std::optional<GameHoles> played;
    if (!scores.empty()) {
        if (tee == nullptr) return Failure::because("hole scores without a course and tee");
        if (scores.size() != holes) {
            return Failure::because("the tee " + tee->name + " of " + course->name + " has " + std::to_string(holes) +
                                    " holes; the row has " + std::to_string(scores.size()) + " hole columns");
        }
        // The form reads a typed hole's leading number; a file's cell is a
        // whole number ("5.4" is no 5, "2e1" no 20). An empty one is left
        // to the holes' own check.
        for (std::size_t i = 0; i < scores.size(); ++i) {
            const std::string& text = scores[i];
            if (text.empty()) continue;
            const bool digits =
                text.size() <= 2 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            const int value = digits ? std::stoi(text) : 0;
            if (value < 1 || value > maxHoleScore) return Failure::because(holeScoreRangeText(static_cast<int>(i) + 1));
        }
        Result<GameHoles> read = readHoleFields({course->name, tee->name, tee->par, tee->strokeIndex, scores});
        if (!read) return read.failure();
        played = std::move(read).value();
    } else if (tee != nullptr) {
        // A total on a 9-hole tee, refused where the forms refuse it.
        if (const auto problem = nineHoleTotalProblem(league, tee->holes)) return Failure::because(*problem);
    }

    ScoreFields fields;
    fields.date = cell(1);
    fields.score = cell(2);
    fields.rating = cell(3);
    fields.slope = cell(4);
    // What the score form starts with, or takes from the tee picked.
    if (fields.rating.empty()) fields.rating = signedText(choice != nullptr ? choice->rating : league.defaultRating);
    if (fields.slope.empty()) fields.slope = signedText(choice != nullptr ? choice->slope : league.defaultSlope);
    if (played && fields.score.empty()) fields.score = std::to_string(played->gross());
    if (const auto refused = checkScoreFields(fields, league.regional)) return Failure::because(refused->message);
    // The form reads a leading number; a file's field is a number whole.
    const std::size_t figures = std::min<std::size_t>(n, courseColumn);
    for (std::size_t c = 2; c < figures; ++c) {
        if (const Result<> number = checkNumber(c, cell(c)); !number) return number.failure();
    }
    for (std::size_t c = 3; c < figures; ++c) {
        if (const Result<> figure = checkCourseFigure(c, cell(c)); !figure) return figure.failure();
    }
    TypedGame game = readScoreFields(fields);
    if (played) {
        if (game.score != played->gross()) {
            return Failure::because("the gross " + fields.score + " is not the total of the holes, " +
                                    std::to_string(played->gross()));
        }
        game.holes = std::move(played);
    }
    row.game = std::move(game);
    if (choice != nullptr) row.tee = choice->label;
    return {};
}

}  // namespace

ImportPlan planImport(const LeagueData& league, std::string_view text, const CourseLibrary& courses) {
    ImportPlan plan;
    // A file that is no UTF-8 was saved in the Windows code page, as
    // spreadsheets on Western systems do.
    const std::string utf8 = textFromLeagueFile(text);
    const CsvRead read = readCsv(utf8);
    if (!read) {
        plan.problems.push_back({0, "the file is not readable as CSV: " + read.failure().reason});
        return plan;
    }
    RowContext context{league, courses, std::nullopt};
    bool first = true;
    for (const CsvRecord& record : read.value()) {
        const bool header =
            first && !record.fields.empty() && equalsIgnoringAsciiCase(trimmed(record.fields[0]), "player");
        first = false;
        if (const Result<> plain = checkControls(record.fields); !plain) {
            plan.problems.push_back({record.line, plain.failure().reason});
            continue;
        }
        if (header) continue;
        if (const Result<> kept = checkKept(record.fields); !kept) {
            plan.problems.push_back({record.line, kept.failure().reason});
            continue;
        }
        const std::size_t n = record.fields.size();
        if (n != 3 && n != 5 && n < firstHoleColumn) {
            plan.problems.push_back({record.line, std::to_string(n) + (n == 1 ? " column" : " columns") +
                                                      "; a row has 3 (player,date,gross), 5 "
                                                      "(player,date,gross,rating,slope) or 7 and more "
                                                      "(player,date,gross,rating,slope,course,tee,hole_1,...)"});
            continue;
        }
        const Result<int> player = findPlayer(league, record.fields[0]);
        if (!player) {
            plan.problems.push_back({record.line, player.failure().reason});
            continue;
        }
        ImportRow row{record.line, player.value(), {}, {}};
        if (const Result<> checked = readRow(context, record.fields, row); !checked) {
            plan.problems.push_back({record.line, checked.failure().reason});
            continue;
        }
        plan.rows.push_back(std::move(row));
    }
    plan.namesTees = context.namesTees;
    if (plan.rows.empty() && plan.problems.empty()) plan.problems.push_back({0, "the file holds no scores"});
    return plan;
}

std::string problemText(const ImportProblem& problem) {
    if (problem.line == 0) return problem.text;
    return "line " + std::to_string(problem.line) + ": " + problem.text;
}

std::vector<StoredGame> enterImport(LeagueData& league, const ImportPlan& plan) {
    std::vector<StoredGame> stored;
    if (!plan.ok()) return stored;
    stored.reserve(plan.rows.size());
    for (const ImportRow& row : plan.rows) stored.push_back(storeGame(league, row.player, row.game));
    return stored;
}

}  // namespace scorvale
