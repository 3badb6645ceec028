// The hole scores side file.
#include "courses/hole_scores.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "courses/course_library.h"
#include "league/numbers.h"
#include "league/text_compare.h"

namespace scorvale {

namespace {

// Only this exact first line is read. One with the same prefix but another ending is reported as a
// later version.
constexpr std::string_view formatLine = "Scorvale hole scores 1";
constexpr std::string_view formatPrefix = "Scorvale hole scores ";
// Many thousand games of 18 holes; a line is under 200 bytes.
constexpr std::uint64_t holeFileBound = 256ULL * 1024 * 1024;
// Checked on each line after it is read; a longer line is damage.
constexpr std::size_t longestLine = 4096;
// Player, date, course, tee, the part played, then the par, stroke index and score lists.
constexpr int fieldCount = 8;

// Anything that is neither front nor back is written as "all"; readHoleScores maps these three
// words back.
constexpr std::string_view partName(TeePart part) {
    return part == TeePart::front ? "front" : part == TeePart::back ? "back" : "all";
}

// Walks the text one UTF-8 sequence at a time. A zero length from utf8SequenceLength, a control
// byte other than tab, or DEL refuses it. `longest` counts bytes, not characters.
std::optional<std::string> textProblem(std::string_view text, std::string_view field, std::size_t longest,
                                       bool mayBeEmpty) {
    const std::string name(field);
    if (text.empty()) return mayBeEmpty ? std::nullopt : std::optional<std::string>(name + " is empty.");
    if (text.size() > longest) return name + " is longer than " + std::to_string(longest) + " bytes.";
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8SequenceLength(text, i);
        if ((b < 0x20 && b != '\t') || b == 0x7F || n == 0) return name + " holds a character that is not text.";
        i += n;
    }
    return std::nullopt;
}

// The backslash is doubled so that a name holding a backslash followed by t reads back unchanged
// rather than as a tab. An escaped tab cannot split the tab-separated line.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
}

// The inverse of appendEscaped. A trailing backslash, or one before anything but a backslash or t,
// gives nullopt, which readHoleScores reports as damage.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '\\') {
            out += '\\';
        } else if (text[i] == 't') {
            out += '\t';
        } else {
            return std::nullopt;
        }
    }
    return out;
}

void appendList(std::string& out, const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) out += ' ';
        out += std::to_string(values[i]);
    }
}

// Splits on single spaces and scans each item as a non-negative number. Once roundHoles values are
// stored and text still has more, the next pass refuses the list, so 19 numbers fail.
std::optional<std::vector<int>> listValue(std::string_view text) {
    constexpr PlainShape shape{false, false, false, false, 2};
    std::vector<int> values;
    for (;;) {
        if (values.size() == static_cast<std::size_t>(roundHoles)) return std::nullopt;
        const std::size_t blank = text.find(' ');
        const std::string_view item = text.substr(0, blank);
        PlainNumber n;
        // The scan takes a minus sign in any shape.
        if (!scanPlainNumber(item.data(), item.data() + item.size(), shape, n) || n.negative) return std::nullopt;
        values.push_back(static_cast<int>(n.digits));
        if (blank == std::string_view::npos) return values;
        text.remove_prefix(blank + 1);
    }
}

}  // namespace

// findGameHoles matches games on this sum of the hole scores.
int GameHoles::gross() const {
    int sum = 0;
    for (const int s : scores) sum += s;
    return sum;
}

// Checks run in this order and the first failure is the message. Course and tee may be empty.
// Their byte bounds allow four bytes for each character of the name lengths, the most one UTF-8
// character takes.
std::optional<std::string> gameHolesProblem(const GameHoles& game) {
    if (auto p = textProblem(game.player, "Player", maxPlayerNameBytes, false)) return p;
    if (auto p = textProblem(game.date, "Date", maxDateBytes, false)) return p;
    if (auto p = textProblem(game.course, "Course", 4 * maxCourseNameLength, true)) return p;
    if (auto p = textProblem(game.tee, "Tee", 4 * maxTeeNameLength, true)) return p;
    const std::size_t n = game.par.size();
    const bool nine = game.part != TeePart::all;
    // A front or back nine must have exactly 9 holes; a whole tee may have 9 or 18.
    if (nine ? n != static_cast<std::size_t>(nineHoles)
             : n != static_cast<std::size_t>(nineHoles) && n != static_cast<std::size_t>(roundHoles)) {
        return std::string(nine ? "A nine has 9 pars." : "Pars are needed for 9 or 18 holes.");
    }
    if (game.strokeIndex.size() != n) return "Stroke index is needed for each of the " + std::to_string(n) + " holes.";
    if (game.scores.size() != n) return "A score is needed for each of the " + std::to_string(n) + " holes.";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string hole = std::to_string(i + 1);
        if (game.par[i] < lowestPar || game.par[i] > highestPar) {
            return "Par of hole " + hole + " must be from " + std::to_string(lowestPar) + " to " +
                   std::to_string(highestPar) + ".";
        }
        if (game.scores[i] < 1 || game.scores[i] > maxHoleScore) {
            return "Score of hole " + hole + " must be from 1 to " + std::to_string(maxHoleScore) + ".";
        }
    }
    // A whole tee's indexes are 1..n; a nine's, nine of its tee's 1..18.
    const int highest = nine ? roundHoles : static_cast<int>(n);
    // Indexed by the stroke index itself, 1 to roundHoles, with slot 0 unused. For example, back
    // nine indexes 2, 4, … 18 pass, but a repeated 4 fails.
    std::array<bool, roundHoles + 1> seen{};
    for (std::size_t i = 0; i < n; ++i) {
        const int si = game.strokeIndex[i];
        if (si < 1 || si > highest || seen[static_cast<std::size_t>(si)]) {
            return "Stroke index of hole " + std::to_string(i + 1) + " must be from 1 to " + std::to_string(highest) +
                   ", each once.";
        }
        seen[static_cast<std::size_t>(si)] = true;
    }
    return std::nullopt;
}

const GameHoles* findGameHoles(const HoleScores& scores, std::string_view player, std::string_view date, int gross,
                               int occurrence) {
    for (const GameHoles& g : scores.games) {
        // Because of &&, occurrence is counted down only on games that match: 0 returns the first
        // match, 1 the second. The pointer is into scores.games and stays valid only while that
        // vector is unchanged.
        if (g.player == player && g.date == date && g.gross() == gross && occurrence-- == 0) return &g;
    }
    return nullptr;
}

// One line per game: the four escaped texts, the part name, then the three lists, each separated
// by a tab and space-separated within.
void writeHoleScores(const HoleScores& scores, LineWriter& w) {
    w.line(formatLine);
    std::string line;
    for (const GameHoles& g : scores.games) {
        line.clear();
        for (const std::string* text : {&g.player, &g.date, &g.course, &g.tee}) {
            appendEscaped(line, *text);
            line += '\t';
        }
        line += partName(g.part);
        for (const std::vector<int>* list : {&g.par, &g.strokeIndex, &g.scores}) {
            line += '\t';
            appendList(line, *list);
        }
        w.line(line);
    }
}

void readHoleScores(FileReader& in, HoleScores& out) {
    // Cleared first, and the games are read into a local, so any damage leaves `out` empty.
    out.games.clear();
    // The size is checked before any line is read.
    if (in.remaining() > holeFileBound) {
        in.fail("the file is larger than " + std::to_string(holeFileBound / (1024 * 1024)) + " MB.");
        return;
    }
    auto damage = [&](int line, const std::string& text) { in.fail("line " + std::to_string(line) + ": " + text); };
    HoleScores read;
    std::string_view line;
    int number = 0;
    while (!in.atEnd()) {
        // A line the reader cannot give ends the read, and the reader's own failure stands.
        if (!in.line(line)) return;
        ++number;
        // A UTF-8 byte order mark is dropped from the first line only.
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (line.size() > longestLine) return damage(number, "the line is too long.");
        if (number == 1) {
            if (line == formatLine) continue;
            return damage(number, line.substr(0, formatPrefix.size()) == formatPrefix
                                      ? "the file is of a later version of Scorvale."
                                      : "this is no file of hole scores.");
        }
        // Blank lines between games are skipped.
        if (line.empty()) continue;
        std::array<std::string_view, fieldCount> fields;
        int count = 0;
        // count is the index of the field being filled. A ninth field is refused before it is
        // stored. On the break, count + 1 fields were found: 7 tabs give count 7, which is 8
        // fields.
        for (std::string_view rest = line;; ++count) {
            const std::size_t tab = rest.find('\t');
            if (count == fieldCount) return damage(number, "more than " + std::to_string(fieldCount) + " fields.");
            fields[static_cast<std::size_t>(count)] = rest.substr(0, tab);
            if (tab == std::string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
        if (count + 1 != fieldCount) return damage(number, std::to_string(fieldCount) + " fields are needed.");
        GameHoles g;
        std::string* texts[] = {&g.player, &g.date, &g.course, &g.tee};
        for (std::size_t i = 0; i < 4; ++i) {
            std::optional<std::string> text = unescaped(fields[i]);
            if (!text) return damage(number, "a backslash that stands for nothing.");
            *texts[i] = std::move(*text);
        }
        if (fields[4] == "all") {
            g.part = TeePart::all;
        } else if (fields[4] == "front") {
            g.part = TeePart::front;
        } else if (fields[4] == "back") {
            g.part = TeePart::back;
        } else {
            return damage(number, "the part played is not \"all\", \"front\" or \"back\".");
        }
        std::vector<int>* lists[] = {&g.par, &g.strokeIndex, &g.scores};
        for (std::size_t i = 0; i < 3; ++i) {
            std::optional<std::vector<int>> values = listValue(fields[5 + i]);
            if (!values) return damage(number, "a list of holes that is not one number per hole.");
            *lists[i] = std::move(*values);
        }
        // Each game is checked as on entry, and its first problem is reported with the line
        // number.
        if (std::optional<std::string> p = gameHolesProblem(g)) return damage(number, *p);
        read.games.push_back(std::move(g));
    }
    // Only a file with no lines at all is empty; one with just the format line is a valid file
    // with no games.
    if (number == 0) return damage(1, "the file is empty.");
    out = std::move(read);
}

}  // namespace scorvale
