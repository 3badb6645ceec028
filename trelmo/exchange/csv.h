// Comma-separated values as RFC 4180 has them: fields separated by commas,
// records ended by CR LF, a field quoted when it holds a comma, a quote or a
// line end, a quote inside a quoted field doubled. Texts are UTF-8.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "league/result.h"

namespace scorvale {

// A field as it is written: quoted only when it must be.
std::string csvField(std::string_view text);
// A text cell (a name, a date as typed, a heading) as a spreadsheet must show
// it: one that starts with = + - @, a tab or a CR would be taken as a formula,
// so it gets a leading apostrophe and is shown as the text it is. Numbers are
// written as they are, so that they stay numbers.
std::string csvText(std::string_view text);
// The text of such a cell read back: the one apostrophe before a formula
// character dropped.
std::string_view fromCsvText(std::string_view cell);
// One record, ended by CR LF.
void writeCsvRecord(std::ostream& out, const std::vector<std::string>& fields);

struct CsvRecord {
    int line = 0;  // the line of the file on which the record starts, from 1
    std::vector<std::string> fields;
};

// The records (empty lines are no records), or why the text is no CSV, with its line.
using CsvRead = Result<std::vector<CsvRecord>>;

// Reads CSV text: a UTF-8 byte order mark at the start is passed over; lines
// may end in CR LF, LF alone or CR alone; a quoted field may hold line ends. A
// quote that is never closed, or text after a closing quote, makes the whole
// text unreadable.
CsvRead readCsv(std::string_view text);

}  // namespace scorvale
