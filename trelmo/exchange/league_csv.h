// A league's games and handicaps out to CSV, and games in from CSV through
// the same score entry as the score form.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "courses/course_library.h"
#include "entry/score_entry.h"
#include "league/file_system.h"
#include "league/league_data.h"
#include "league/result.h"

namespace scorvale {

// Every stored game of every player in use, in player and slot order:
// player,name,slot,date,iso_date,gross,rating,slope,index,handicap,net,counted,lowest_net,
// adjusted,course,tee,part,hole_1,...,hole_18
// iso_date is YYYY-MM-DD when the stored date text reads as a date, else empty;
// counted and lowest_net are 1 or 0 (the reports' "#" and "*"); adjusted is
// the score the handicap counted (the gross of a game without holes). A game
// played hole by hole gives its course, tee, part ("all", "front", "back")
// and scores under the tee's hole numbers (a back nine in hole_10..hole_18);
// the other cells are empty.
void exportGamesCsv(const LeagueData& league, std::ostream& out);

// Every player in use: player,name,games,index,handicap,max_index
// (the current index and the handicap at the league's default slope).
void exportHandicapsCsv(const LeagueData& league, std::ostream& out);

// A number as a spreadsheet reads it: point, zero before it ("0.4", "71.5", "-2").
std::string csvNumber(float value);

// Names and dates as typed are text cells (csvText): one that a spreadsheet
// would take as a formula is shown as the text it is.
enum class CsvTable { games, handicaps };
void exportCsv(const LeagueData& league, CsvTable table, std::ostream& out);
// The table as the file at `path`, after a UTF-8 byte order mark (which tells
// a spreadsheet that the file is UTF-8), through the one safe write: a link
// at that name is replaced, never written through, and on any failure an
// earlier file stays as it was. The failure names the file by its path.
Result<> exportCsvFile(const LeagueData& league, CsvTable table, const std::string& path, FileOps& ops = realFileOps());

// An import file is read whole; a larger one is refused unread.
inline constexpr std::uint64_t importFileBound = 8 * 1024 * 1024;
// The file's bytes; the failure's reason says why it was not read.
Result<std::string> readImportFile(const std::string& path);

// One row of an import file that passed every check.
struct ImportRow {
    int line = 0;
    int player = 0;
    TypedGame game;
    std::string tee;  // the tee the row named, as the score forms list it ("Pine Hills – White"); empty for none
};

struct ImportProblem {
    int line = 0;  // 0: the file as a whole
    std::string text;
};

struct ImportPlan {
    std::vector<ImportRow> rows;          // file order
    std::vector<ImportProblem> problems;  // every bad row; nothing is entered when any
    bool namesTees = false;               // a row names a course and tee: the library was needed
    bool ok() const { return problems.empty(); }
};

// Reads rows player,date,gross[,rating,slope[,course,tee[,hole_1,...]]]; a
// first row that starts with "player" is a header. The player is a number in
// use or a name (letter case ignored; an exported name's apostrophe before a
// formula character is dropped); an empty or missing rating or slope is the
// league's default. Each row goes through the score form's checks; beyond
// them a field may hold no NUL and no line break, gross, rating and slope
// must be numbers with a decimal point, and a rating or slope must be a
// course's, as the league settings take them (isCourseFigure), and no field
// but the names (player, course, tee) may hold a character the league's
// files cannot keep. Text that is not UTF-8 is read as Windows-1252.
//
// A row that names a course and tee (letter case ignored; both or neither)
// is played on that tee of `courses`: an empty rating or slope is the tee's.
// Its hole cells, when any is filled, are the tee's holes in order (cells
// past them may be empty), read as the score form reads them; the gross, when
// given, must be their total, and is it when empty. The row's game then
// keeps its holes, and its date must be one the holes' line can hold. Empty
// course, tee and hole cells are a row without them.
ImportPlan planImport(const LeagueData& league, std::string_view text, const CourseLibrary& courses);

// "line 4: unknown player Zed" / the file's own problem.
std::string problemText(const ImportProblem& problem);

// Enters every row in file order as the score form does; plan must be ok().
std::vector<StoredGame> enterImport(LeagueData& league, const ImportPlan& plan);

}  // namespace scorvale
