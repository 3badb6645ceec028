#include "exchange/csv.h"

#include "league/text_compare.h"

namespace scorvale {

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

namespace {

// What a spreadsheet reads as the start of a formula.
bool startsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string csvText(std::string_view text) { return startsFormula(text) ? "'" + std::string(text) : std::string(text); }

std::string_view fromCsvText(std::string_view cell) {
    if (cell.size() > 1 && cell.front() == '\'' && startsFormula(cell.substr(1))) cell.remove_prefix(1);
    return cell;
}

void writeCsvRecord(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << ',';
        out << csvField(fields[i]);
    }
    out << "\r\n";
}

CsvRead readCsv(std::string_view text) {
    std::vector<CsvRecord> records;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A line ends in CR LF, LF or a lone CR; the length of the end at i, 0
    // when none is there.
    const auto lineEnd = [&text](std::size_t i) -> std::size_t {
        if (i >= text.size()) return 0;
        if (text[i] == '\n') return 1;
        if (text[i] != '\r') return 0;
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    };
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        // An empty line is no record.
        if (const std::size_t end = lineEnd(i); end != 0) {
            i += end;
            ++line;
            continue;
        }
        bool recordEnded = false;
        while (!recordEnded) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                const int opened = line;
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    if (text[i] == '"') {
                        ++i;
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                        } else {
                            closed = true;
                            break;
                        }
                    } else if (const std::size_t end = lineEnd(i); end != 0) {
                        // Kept as written; counted as one line.
                        field.append(text.substr(i, end));
                        i += end;
                        ++line;
                    } else {
                        field += text[i++];
                    }
                }
                if (!closed) {
                    return Failure::because("line " + std::to_string(opened) + ": a quote is opened and never closed");
                }
                if (i < text.size() && text[i] != ',' && lineEnd(i) == 0) {
                    return Failure::because("line " + std::to_string(line) + ": text after a closing quote");
                }
            } else {
                while (i < text.size() && text[i] != ',' && lineEnd(i) == 0) field += text[i++];
            }
            record.fields.push_back(std::move(field));
            if (i >= text.size()) {
                recordEnded = true;
            } else if (text[i] == ',') {
                ++i;
            } else {
                i += lineEnd(i);
                ++line;
                recordEnded = true;
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace scorvale
