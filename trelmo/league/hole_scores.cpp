// The hole scores side file.
#include "league/hole_scores.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "league/file_reader.h"
#include "league/league_data.h"
#include "league/line_io.h"
#include "league/numbers.h"
#include "league/text_compare.h"

namespace scorvale {

namespace {

// The header every written file begins with; readHoleScores also accepts firstFormatLine, and any
// other first line that starts with formatPrefix is reported as a later version rather than as a
// foreign file.
constexpr std::string_view formatLine = "Scorvale hole scores 2";
constexpr std::string_view firstFormatLine = "Scorvale hole scores 1";
constexpr std::string_view formatPrefix = "Scorvale hole scores ";
// Many thousand games of 18 holes; a line is under 200 bytes.
constexpr std::uint64_t holeFileBound = 256ULL * 1024 * 1024;
// Any line longer than this is damage, the first line included, after a leading byte order mark is
// dropped from it.
constexpr std::size_t longestLine = 4096;
// Data lines of both versions have this many tab-parted fields: two that name the game, rating,
// slope, course, tee, part, and three hole lists.
constexpr int fieldCount = 10;

// Empty text passes only when mayBeEmpty. Otherwise the byte length is bounded, then the text is
// walked one UTF-8 sequence at a time, and any control byte other than tab, DEL, or a sequence
// utf8SequenceLength measures as 0 fails. The limit is in bytes, so callers holding a character
// limit pass four times it, the most bytes one UTF-8 character takes.
Result<> checkText(std::string_view text, std::string_view field, std::size_t longest, bool mayBeEmpty) {
    const std::string name(field);
    if (text.empty()) {
        if (mayBeEmpty) return {};
        return Failure::because(name + " is empty.");
    }
    if (text.size() > longest) return Failure::because(name + " is longer than " + std::to_string(longest) + " bytes.");
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8SequenceLength(text, i);
        // The n == 0 test comes before i += n, so a bad sequence ends the walk instead of stalling
        // it.
        if ((b < 0x20 && b != '\t') || b == 0x7F || n == 0)
            return Failure::because(name + " holds a character that is not text.");
        i += n;
    }
    return {};
}

// A backslash becomes two backslashes and a tab becomes backslash-t, so a text field never holds a
// raw tab that would split the line; unescaped reverses exactly these two.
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

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the escaped character; reaching the end means the backslash escapes nothing.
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

// Single blanks between numbers and none at either end, which is what listValue splits on: {4, 3,
// 5} gives "4 3 5".
void appendList(std::string& out, const std::vector<int>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) out += ' ';
        out += std::to_string(values[i]);
    }
}

// Splits on single blanks and keeps each item only if it scans as a number that is not negative.
// The size test at the top of each pass returns nullopt when 18 values are already held and
// another item follows, so at most 18 are kept; checkGameHoles later requires exactly 9 or 18.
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

// Sums the hole scores: {4, 5, 3} gives 12. attachHoleLines compares this sum with Game::score and
// uses it as a matching key.
int GameHoles::gross() const {
    int sum = 0;
    for (const int s : scores) sum += s;
    return sum;
}

// The checks run in a fixed order and the first failure is returned: course and tee text, the par
// count for the part played, the stroke index and score counts against it, the par and score range
// of each hole, then the stroke indexes.
Result<> checkGameHoles(const GameHoles& game) {
    if (Result<> p = checkText(game.course, "Course", 4 * maxCourseNameLength, true); !p) return p;
    if (Result<> p = checkText(game.tee, "Tee", 4 * maxTeeNameLength, true); !p) return p;
    const std::size_t n = game.par.size();
    // A front or back nine must have exactly 9 holes; a whole tee may have 9 or 18.
    const bool nine = game.part != TeePart::all;
    if (nine ? n != static_cast<std::size_t>(nineHoles)
             : n != static_cast<std::size_t>(nineHoles) && n != static_cast<std::size_t>(roundHoles)) {
        return Failure::because(std::string(nine ? "A nine has 9 pars." : "Pars are needed for 9 or 18 holes."));
    }
    if (game.strokeIndex.size() != n)
        return Failure::because("Stroke index is needed for each of the " + std::to_string(n) + " holes.");
    if (game.scores.size() != n)
        return Failure::because("A score is needed for each of the " + std::to_string(n) + " holes.");
    for (std::size_t i = 0; i < n; ++i) {
        const std::string hole = std::to_string(i + 1);
        if (game.par[i] < lowestPar || game.par[i] > highestPar) {
            return Failure::because("Par of hole " + hole + " must be from " + std::to_string(lowestPar) + " to " +
                                    std::to_string(highestPar) + ".");
        }
        if (game.scores[i] < 1 || game.scores[i] > maxHoleScore) {
            return Failure::because("Score of hole " + hole + " must be from 1 to " + std::to_string(maxHoleScore) +
                                    ".");
        }
    }
    // A whole tee's indexes are 1..n; a nine's, nine of its tee's 1..18.
    const int highest = nine ? roundHoles : static_cast<int>(n);
    // Indexed by stroke index, hence 19 entries with entry 0 unused. The range test comes before
    // seen[si] is read, so it is never read out of bounds. A front nine with indexes 1, 3, …, 17
    // passes; a whole 9-hole tee with an index of 10 fails, and so does any repeated index.
    std::array<bool, roundHoles + 1> seen{};
    for (std::size_t i = 0; i < n; ++i) {
        const int si = game.strokeIndex[i];
        if (si < 1 || si > highest || seen[static_cast<std::size_t>(si)]) {
            return Failure::because("Stroke index of hole " + std::to_string(i + 1) + " must be from 1 to " +
                                    std::to_string(highest) + ", each once.");
        }
        seen[static_cast<std::size_t>(si)] = true;
    }
    return {};
}

namespace {

// A line's rating and slope are the game's when the scores file writes them alike.
bool sameFigures(const Game& game, float rating, float slope) {
    // Compares the printed forms, not the floats, so two values count as equal exactly when
    // plainText writes them the same.
    return plainText(game.rating) == plainText(rating) && plainText(game.slope) == plainText(slope);
}

}  // namespace

// Works in two passes. The first places second-version lines by player number and slot. The second
// places first-version lines (number 0) by name, date, gross, rating and slope. A second-version
// line that fails the first pass is never retried by name, so it ends up a stray. Returns the
// fileLine of each unplaced line, in the order the lines were given.
std::vector<int> attachHoleLines(LeagueData& league, std::vector<HoleLine> lines) {
    std::vector<bool> placed(lines.size(), false);
    const int players = static_cast<int>(league.players.size());
    // True only for a slot from 1 to the number of stored games whose score is not 0, so a slot
    // number from the file beyond those is skipped without indexing games.
    const auto stored = [&](int p, int slot) {
        const auto& games = league.player(p).games;
        return slot >= 1 && static_cast<std::size_t>(slot) <= games.size() &&
               games[static_cast<std::size_t>(slot - 1)].score != 0;
    };

    // By number and slot: the game there, when its figures are the line's.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        HoleLine& l = lines[i];
        if (l.number == 0 || !league.inUse(l.number) || !stored(l.number, l.slot)) continue;
        Player& pl = league.player(l.number);
        const auto at = static_cast<std::size_t>(l.slot - 1);
        // A game that already holds a card rejects a second line naming it, and the line stays
        // unplaced; the sum of the card's holes must equal the stored gross.
        if (pl.card(at) != nullptr || l.holes.gross() != pl.games[at].score ||
            !sameFigures(pl.games[at], l.rating, l.slope))
            continue;
        pl.setCard(at, std::move(l.holes));
        placed[i] = true;
    }

    // First-version lines by name, date, gross, rating and slope, sorted on
    // them with each key's lines in file order: the games of the players of
    // that name, in number and slot order, each take the first line not yet
    // taken.
    struct Entry {
        // Views into lines[i].player and lines[i].date; these stay valid because only the holes
        // member of a line is moved out.
        std::string_view player, date;
        int gross;
        float rating, slope;
        std::size_t line;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const HoleLine& l = lines[i];
        // The gross is taken now, before any card is moved out of its line.
        if (l.number == 0) entries.push_back({l.player, l.date, l.holes.gross(), l.rating, l.slope, i});
    }
    if (!entries.empty()) {
        const auto before = [](const Entry& a, const Entry& b) {
            return std::tie(a.player, a.date, a.gross, a.rating, a.slope) <
                   std::tie(b.player, b.date, b.gross, b.rating, b.slope);
        };
        // The sort is stable, so lines that share all five keys keep their file order; equal_range
        // below needs this same ordering.
        std::stable_sort(entries.begin(), entries.end(), before);
        std::vector<std::size_t> taken(entries.size(), 0);  // of the group that starts there
        // Starts at 1 because entry 0 of players is unused.
        for (int p = 1; p < players; ++p) {
            if (!league.inUse(p)) continue;
            Player& pl = league.player(p);
            // Stops at the first zero score, since stored games form a prefix of the slots.
            for (std::size_t at = 0; at < pl.games.size() && pl.games[at].score != 0; ++at) {
                // A game that already has a card from the first pass is skipped and uses up no
                // line.
                if (pl.card(at) != nullptr) continue;
                const Game& g = pl.games[at];
                const Entry key{pl.name, g.date.view(), g.score, g.rating, g.slope, 0};
                const auto [first, last] = std::equal_range(entries.begin(), entries.end(), key, before);
                if (first == last) continue;
                std::size_t& used = taken[static_cast<std::size_t>(first - entries.begin())];
                // Every line of this group has already been taken.
                if (static_cast<std::ptrdiff_t>(used) == last - first) continue;
                const std::size_t line = (first + static_cast<std::ptrdiff_t>(used))->line;
                ++used;
                pl.setCard(at, std::move(lines[line].holes));
                placed[line] = true;
            }
        }
    }

    std::vector<int> strays;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!placed[i]) strays.push_back(lines[i].fileLine);
    }
    return strays;
}

// Clears out first, so an invalid player, or one whose cards are empty, leaves it empty. Otherwise
// there is one entry per stored game, counted up to the first zero score, each from card(), which
// gives nullptr where a game has no card.
void holesOfPlayerGames(const LeagueData& league, int player, std::vector<const GameHoles*>& out) {
    out.clear();
    if (!league.validPlayer(player)) return;
    const Player& p = league.player(player);
    if (p.cards.empty()) return;
    std::size_t count = 0;
    while (count < p.games.size() && p.games[count].score != 0) ++count;
    out.resize(count);
    for (std::size_t g = 0; g < count; ++g) out[g] = p.card(g);
}

const GameHoles* holesOfGame(const LeagueData& league, int player, int game) {
    // A game below 1 is refused before the cast, so it never wraps into a huge index; a number
    // past the cards gives nullptr through card().
    if (!league.validPlayer(player) || game < 1) return nullptr;
    return league.player(player).card(static_cast<std::size_t>(game - 1));
}

// Always writes the second version: the header, then one line for each card, in player order and
// then slot order. Number and slot are 1-based, as attachHoleLines reads them. Rating and slope
// come from the game, not the card, so that sameFigures matches them on the next load.
void writeLeagueHoles(const LeagueData& league, LineWriter& w) {
    w.line(formatLine);
    std::string line;
    for (int p = 1; p < static_cast<int>(league.players.size()); ++p) {
        const Player& pl = league.player(p);
        // Bounded by both sizes, since cards may be empty while games is not.
        for (std::size_t at = 0; at < pl.games.size() && at < pl.cards.size(); ++at) {
            const GameHoles* g = pl.card(at);
            if (g == nullptr) continue;
            line.clear();
            line += std::to_string(p);
            line += '\t';
            line += std::to_string(at + 1);
            line += '\t';
            // Each figure and text is followed by a tab, and each list is preceded by one, giving
            // ten fields and nine tabs.
            for (const float figure : {pl.games[at].rating, pl.games[at].slope}) {
                line += plainText(figure);
                line += '\t';
            }
            for (const std::string* text : {&g->course, &g->tee}) {
                appendEscaped(line, *text);
                line += '\t';
            }
            line += teePartName(g->part);
            for (const std::vector<int>* list : {&g->par, &g->strokeIndex, &g->scores}) {
                line += '\t';
                appendList(line, *list);
            }
            w.line(line);
        }
    }
}

// Checks the size bound before reading anything, then the header, then splits each later line into
// exactly ten fields, parses them and checks the card. The first damage stops the read. Lines
// gather in a local vector, and out is assigned only after every line has passed, so out stays
// empty on any failure.
void readHoleScores(FileReader& in, std::vector<HoleLine>& out) {
    out.clear();
    if (in.remaining() > holeFileBound) {
        in.fail("the file is larger than " + std::to_string(holeFileBound / (1024 * 1024)) + " MB.");
        return;
    }
    // damage records the failure and returns void, so return damage(...) both reports and ends the
    // read.
    auto damage = [&](int line, const std::string& text) { in.fail("line " + std::to_string(line) + ": " + text); };
    std::vector<HoleLine> read;
    std::string_view line;
    int number = 0;
    bool first = false;  // a first-version file
    while (!in.atEnd()) {
        if (!in.line(line)) return;
        ++number;
        // A UTF-8 byte order mark before the header is dropped so that the header compares equal.
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (line.size() > longestLine) return damage(number, "the line is too long.");
        if (number == 1) {
            first = line == firstFormatLine;
            if (first || line == formatLine) continue;
            // A header with the known prefix but an unknown version is reported as a later
            // version; anything else is a foreign file.
            return damage(number, line.substr(0, formatPrefix.size()) == formatPrefix
                                      ? "the file is of a later version of Scorvale."
                                      : "this is no file of hole scores.");
        }
        // Blank lines are skipped, but number has already counted them, so reported line numbers
        // match the file.
        if (line.empty()) continue;
        std::array<std::string_view, fieldCount> fields;
        int count = 0;
        // count is the index of the field being stored. Testing it against fieldCount before the
        // store keeps the write inside the array, so an eleventh field is damage. After the break,
        // count is the last index: nine tabs give count 9, which is ten fields.
        for (std::string_view rest = line;; ++count) {
            const std::size_t tab = rest.find('\t');
            if (count == fieldCount) return damage(number, "more than " + std::to_string(fieldCount) + " fields.");
            fields[static_cast<std::size_t>(count)] = rest.substr(0, tab);
            if (tab == std::string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
        if (count + 1 != fieldCount) return damage(number, std::to_string(fieldCount) + " fields are needed.");
        HoleLine l;
        l.fileLine = number;
        GameHoles& g = l.holes;
        // A first-version line names its game by player and date; these are unescaped and must not
        // be empty, and number stays 0 so that attachHoleLines matches it by name. A
        // second-version line's first two fields are plain numbers from 1 to 32767, with no
        // unescaping.
        if (first) {
            std::string* texts[] = {&l.player, &l.date};
            for (std::size_t i = 0; i < 2; ++i) {
                std::optional<std::string> text = unescaped(fields[i]);
                if (!text) return damage(number, "a backslash that stands for nothing.");
                *texts[i] = std::move(*text);
            }
            if (Result<> p = checkText(l.player, "Player", maxPlayerNameBytes, false); !p)
                return damage(number, p.failure().reason);
            if (Result<> p = checkText(l.date, "Date", maxDateBytes, false); !p)
                return damage(number, p.failure().reason);
        } else {
            int* places[] = {&l.number, &l.slot};
            for (std::size_t i = 0; i < 2; ++i) {
                constexpr PlainShape whole{false, false, false, false, 5};
                PlainNumber n;
                if (!scanPlainNumber(fields[i].data(), fields[i].data() + fields[i].size(), whole, n) || n.negative ||
                    n.digits < 1 || n.digits > 32767)
                    return damage(number, "a player or game number that is no number from 1 to 32767.");
                *places[i] = static_cast<int>(n.digits);
            }
        }
        // Course and tee sit in fields 4 and 5; their text is checked by checkGameHoles at the
        // end.
        std::string* texts[] = {&g.course, &g.tee};
        for (std::size_t i = 0; i < 2; ++i) {
            std::optional<std::string> text = unescaped(fields[4 + i]);
            if (!text) return damage(number, "a backslash that stands for nothing.");
            *texts[i] = std::move(*text);
        }
        float* figures[] = {&l.rating, &l.slope};
        // A field that reads as a number but that plainText would write differently is damage, so
        // the stored figure always prints back to the field's own text.
        for (std::size_t i = 0; i < 2; ++i) {
            // Only the text the writer makes of a number: it reads back as that number.
            const RealRead r = readDecimalLine(fields[2 + i]);
            if (r.error != NumberError::none || plainText(r.value) != fields[2 + i])
                return damage(number, "a course rating or slope that is no number.");
            *figures[i] = r.value;
        }
        // Only the exact lowercase names that teePartName writes are accepted.
        if (fields[6] == "all") {
            g.part = TeePart::all;
        } else if (fields[6] == "front") {
            g.part = TeePart::front;
        } else if (fields[6] == "back") {
            g.part = TeePart::back;
        } else {
            return damage(number, "the part played is not \"all\", \"front\" or \"back\".");
        }
        // Fields 7 to 9 hold par, stroke index and scores, in the order writeLeagueHoles writes
        // them.
        std::vector<int>* lists[] = {&g.par, &g.strokeIndex, &g.scores};
        for (std::size_t i = 0; i < 3; ++i) {
            std::optional<std::vector<int>> values = listValue(fields[7 + i]);
            if (!values) return damage(number, "a list of holes that is not one number per hole.");
            *lists[i] = std::move(*values);
        }
        // Runs only after every field has been parsed; its reason, which names the field, becomes
        // the line's damage text.
        if (const Result<> checked = checkGameHoles(g); !checked) return damage(number, checked.failure().reason);
        read.push_back(std::move(l));
    }
    // number is 0 only when not even a header line was read; a file with only a header gives an
    // empty out and no failure.
    if (number == 0) return damage(1, "the file is empty.");
    out = std::move(read);
}

}  // namespace scorvale
