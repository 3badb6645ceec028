// The hole scores side file.
#include "league/hole_scores.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "league/file_reader.h"
#include "league/league_data.h"
#include "league/line_io.h"
#include "league/numbers.h"
#include "league/text_compare.h"

namespace scorvale {

namespace {

constexpr std::string_view formatLine = "Scorvale hole scores 1";
constexpr std::string_view formatPrefix = "Scorvale hole scores ";
// Many thousand games of 18 holes; a line is under 200 bytes.
constexpr std::uint64_t holeFileBound = 256ULL * 1024 * 1024;
constexpr std::size_t longestLine = 4096;
constexpr int fieldCount = 10;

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
        if ((b < 0x20 && b != '\t') || b == 0x7F || n == 0)
            return Failure::because(name + " holds a character that is not text.");
        i += n;
    }
    return {};
}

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

int GameHoles::gross() const {
    int sum = 0;
    for (const int s : scores) sum += s;
    return sum;
}

Result<> checkGameHoles(const GameHoles& game) {
    if (Result<> p = checkText(game.player, "Player", maxPlayerNameBytes, false); !p) return p;
    if (Result<> p = checkText(game.date, "Date", maxDateBytes, false); !p) return p;
    if (Result<> p = checkText(game.course, "Course", 4 * maxCourseNameLength, true); !p) return p;
    if (Result<> p = checkText(game.tee, "Tee", 4 * maxTeeNameLength, true); !p) return p;
    const std::size_t n = game.par.size();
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

// The lines of one player name, in file order, matched to that player's
// stored games: each game takes the first line of its date, gross, rating
// and slope that no earlier slot took.
void matchGames(const HoleScores& scores, std::span<const std::size_t> lines, const std::vector<Game>& games,
                std::vector<const GameHoles*>& out) {
    std::size_t count = 0;
    while (count < games.size() && games[count].score != 0) ++count;
    out.assign(count, nullptr);
    if (lines.empty()) return;
    struct Entry {
        std::string_view date;
        int gross;
        float rating;
        float slope;
        std::size_t line;
    };
    std::vector<Entry> entries;
    entries.reserve(lines.size());
    for (const std::size_t i : lines) {
        const GameHoles& g = scores.games[i];
        entries.push_back({g.date, g.gross(), g.rating, g.slope, i});
    }
    auto before = [](const Entry& a, const Entry& b) {
        if (a.date != b.date) return a.date < b.date;
        if (a.gross != b.gross) return a.gross < b.gross;
        if (a.rating != b.rating) return a.rating < b.rating;
        return a.slope < b.slope;
    };
    std::stable_sort(entries.begin(), entries.end(), before);
    // How many lines of the group that starts at each place are taken.
    std::vector<std::size_t> taken(entries.size(), 0);
    for (std::size_t g = 0; g < count; ++g) {
        const Entry key{games[g].date.view(), games[g].score, games[g].rating, games[g].slope, 0};
        const auto [first, last] = std::equal_range(entries.begin(), entries.end(), key, before);
        if (first == last) continue;  // no line of its date and gross: first may be the end
        std::size_t& used = taken[static_cast<std::size_t>(first - entries.begin())];
        if (static_cast<std::ptrdiff_t>(used) < last - first) {
            out[g] = &scores.games[(first + static_cast<std::ptrdiff_t>(used))->line];
            ++used;
        }
    }
}

// The lines by player name, each name's in file order.
struct LinesByName {
    explicit LinesByName(const std::vector<GameHoles>& all) : all_(all), order_(all.size()) {
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::size_t a, std::size_t b) { return all_[a].player < all_[b].player; });
    }
    std::span<const std::size_t> of(std::string_view name) const {
        struct ByName {
            const std::vector<GameHoles>& all;
            bool operator()(std::size_t a, std::string_view n) const { return all[a].player < n; }
            bool operator()(std::string_view n, std::size_t a) const { return n < all[a].player; }
        };
        const auto [first, last] = std::equal_range(order_.begin(), order_.end(), name, ByName{all_});
        return {first, last};
    }

private:
    const std::vector<GameHoles>& all_;
    std::vector<std::size_t> order_;
};

}  // namespace

void holesOfPlayerGames(const LeagueData& league, int player, std::vector<const GameHoles*>& out) {
    out.clear();
    if (league.holes.games.empty() || !league.inUse(player)) return;
    const std::string& name = league.player(player).name;
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < league.holes.games.size(); ++i) {
        if (league.holes.games[i].player == name) lines.push_back(i);
    }
    matchGames(league.holes, lines, league.player(player).games, out);
}

bool dropUnstoredHoles(LeagueData& league) {
    std::vector<GameHoles>& all = league.holes.games;
    if (all.empty()) return false;
    std::vector<bool> kept(all.size(), false);
    {
        const LinesByName byName(all);
        std::vector<const GameHoles*> found;
        for (int p = 1; p < static_cast<int>(league.players.size()); ++p) {
            if (!league.inUse(p)) continue;
            matchGames(league.holes, byName.of(league.player(p).name), league.player(p).games, found);
            for (const GameHoles* g : found) {
                if (g != nullptr) kept[static_cast<std::size_t>(g - all.data())] = true;
            }
        }
    }
    std::size_t to = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!kept[i]) continue;
        if (to != i) all[to] = std::move(all[i]);
        ++to;
    }
    const bool dropped = to != all.size();
    all.resize(to);
    return dropped;
}

void renameHoles(LeagueData& league, int player, const std::string& newName) {
    std::vector<const GameHoles*> found;
    holesOfPlayerGames(league, player, found);
    for (const GameHoles* g : found) {
        if (g != nullptr) league.holes.games[static_cast<std::size_t>(g - league.holes.games.data())].player = newName;
    }
}

const GameHoles* holesOfGame(const LeagueData& league, int player, int game) {
    std::vector<const GameHoles*> found;
    holesOfPlayerGames(league, player, found);
    if (game < 1 || game > static_cast<int>(found.size())) return nullptr;
    return found[static_cast<std::size_t>(game - 1)];
}

bool holesKeepDate(std::string_view date) {
    return !date.empty() && date.size() <= static_cast<std::size_t>(maxDateBytes);
}

void holesFollowGame(LeagueData& league, const GameHoles* line, const Game& game) {
    if (line == nullptr) return;
    GameHoles& g = league.holes.games[static_cast<std::size_t>(line - league.holes.games.data())];
    g.date = game.date.view();
    g.rating = game.rating;
    g.slope = game.slope;
}

void writeLeagueHoles(const LeagueData& league, LineWriter& w) { writeHoleScores(league.holes, w); }

void writeHoleScores(const HoleScores& scores, LineWriter& w) {
    w.line(formatLine);
    std::string line;
    for (const GameHoles& g : scores.games) {
        line.clear();
        for (const std::string* text : {&g.player, &g.date}) {
            appendEscaped(line, *text);
            line += '\t';
        }
        for (const float figure : {g.rating, g.slope}) {
            line += plainText(figure);
            line += '\t';
        }
        for (const std::string* text : {&g.course, &g.tee}) {
            appendEscaped(line, *text);
            line += '\t';
        }
        line += teePartName(g.part);
        for (const std::vector<int>* list : {&g.par, &g.strokeIndex, &g.scores}) {
            line += '\t';
            appendList(line, *list);
        }
        w.line(line);
    }
}

void readHoleScores(FileReader& in, HoleScores& out) {
    out.games.clear();
    if (in.remaining() > holeFileBound) {
        in.fail("the file is larger than " + std::to_string(holeFileBound / (1024 * 1024)) + " MB.");
        return;
    }
    auto damage = [&](int line, const std::string& text) { in.fail("line " + std::to_string(line) + ": " + text); };
    HoleScores read;
    std::string_view line;
    int number = 0;
    while (!in.atEnd()) {
        if (!in.line(line)) return;
        ++number;
        if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (line.size() > longestLine) return damage(number, "the line is too long.");
        if (number == 1) {
            if (line == formatLine) continue;
            return damage(number, line.substr(0, formatPrefix.size()) == formatPrefix
                                      ? "the file is of a later version of Scorvale."
                                      : "this is no file of hole scores.");
        }
        if (line.empty()) continue;
        std::array<std::string_view, fieldCount> fields;
        int count = 0;
        for (std::string_view rest = line;; ++count) {
            const std::size_t tab = rest.find('\t');
            if (count == fieldCount) return damage(number, "more than " + std::to_string(fieldCount) + " fields.");
            fields[static_cast<std::size_t>(count)] = rest.substr(0, tab);
            if (tab == std::string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
        if (count + 1 != fieldCount) return damage(number, std::to_string(fieldCount) + " fields are needed.");
        GameHoles g;
        std::string* texts[] = {&g.player, &g.date, nullptr, nullptr, &g.course, &g.tee};
        for (std::size_t i = 0; i < 6; ++i) {
            if (texts[i] == nullptr) continue;
            std::optional<std::string> text = unescaped(fields[i]);
            if (!text) return damage(number, "a backslash that stands for nothing.");
            *texts[i] = std::move(*text);
        }
        float* figures[] = {&g.rating, &g.slope};
        for (std::size_t i = 0; i < 2; ++i) {
            // Only the text the writer makes of a number: it reads back as that number.
            const RealRead r = readDecimalLine(fields[2 + i]);
            if (r.error != NumberError::none || plainText(r.value) != fields[2 + i])
                return damage(number, "a course rating or slope that is no number.");
            *figures[i] = r.value;
        }
        if (fields[6] == "all") {
            g.part = TeePart::all;
        } else if (fields[6] == "front") {
            g.part = TeePart::front;
        } else if (fields[6] == "back") {
            g.part = TeePart::back;
        } else {
            return damage(number, "the part played is not \"all\", \"front\" or \"back\".");
        }
        std::vector<int>* lists[] = {&g.par, &g.strokeIndex, &g.scores};
        for (std::size_t i = 0; i < 3; ++i) {
            std::optional<std::vector<int>> values = listValue(fields[7 + i]);
            if (!values) return damage(number, "a list of holes that is not one number per hole.");
            *lists[i] = std::move(*values);
        }
        if (const Result<> checked = checkGameHoles(g); !checked) return damage(number, checked.failure().reason);
        read.games.push_back(std::move(g));
    }
    if (number == 0) return damage(1, "the file is empty.");
    out = std::move(read);
}

}  // namespace scorvale
