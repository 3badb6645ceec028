#include "exchange/league_csv.h"

#include <cctype>
#include <cstdio>

#include "exchange/csv.h"
#include "league/dates.h"
#include "league/numbers.h"
#include "league/text_compare.h"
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

// The player a row names, or the problem with it.
int findPlayer(const LeagueData& league, const std::string& text, std::string& problem) {
    const std::string t = trimmed(text);
    if (t.empty()) {
        problem = "no player given";
        return 0;
    }
    if (allDigits(t)) {
        const int n = t.size() <= 5 ? std::stoi(t) : -1;
        if (n < 1 || !league.inUse(n)) {
            problem = "no player number " + t;
            return 0;
        }
        return n;
    }
    std::vector<int> found;
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (league.inUse(p) && equalsIgnoringAsciiCase(toUtf8(trimmed(league.playerName(p))), toUtf8(t)))
            found.push_back(p);
    }
    if (found.empty()) {
        problem = "unknown player " + t;
        return 0;
    }
    if (found.size() > 1) {
        problem = "the name " + t + " belongs to players";
        for (std::size_t i = 0; i < found.size(); ++i) problem += (i ? ", " : " ") + std::to_string(found[i]);
        problem += "; give the number";
        return 0;
    }
    return found.front();
}

}  // namespace

std::string csvNumber(float value) { return generalText(value, '.'); }

void exportGamesCsv(const LeagueData& league, std::ostream& out) {
    writeCsvRecord(out, {"player", "name", "slot", "date", "iso_date", "gross", "rating", "slope", "index", "handicap",
                         "net", "counted", "lowest_net"});
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p)) continue;
        const PlayerFigures figures = workOutPlayer(league, static_cast<Int16>(p));
        const std::string name = toUtf8(figures.name);
        for (const GameFigures& g : figures.games) {
            writeCsvRecord(out, {std::to_string(p), name, std::to_string(g.slot), toUtf8(g.date),
                                 isoDate(g.date, league.regional), std::to_string(g.gross), csvNumber(g.rating),
                                 csvNumber(g.slope), csvNumber(g.index), std::to_string(g.courseHandicap),
                                 std::to_string(g.net), g.counted ? "1" : "0", g.lowMark ? "1" : "0"});
        }
    }
}

void exportHandicapsCsv(const LeagueData& league, std::ostream& out) {
    writeCsvRecord(out, {"player", "name", "games", "index", "handicap", "max_index"});
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p)) continue;
        const PlayerFigures figures = workOutPlayer(league, static_cast<Int16>(p));
        writeCsvRecord(out, {std::to_string(p), toUtf8(figures.name), std::to_string(figures.gameCount),
                             csvNumber(figures.currentIndex), std::to_string(figures.currentHandicap),
                             csvNumber(league.player(p).maxIndex)});
    }
}

ImportPlan planImport(const LeagueData& league, std::string_view csvText) {
    ImportPlan plan;
    const CsvRead read = readCsv(csvText);
    if (read.problem) {
        plan.problems.push_back({0, "the file is not readable as CSV: " + *read.problem});
        return plan;
    }
    bool first = true;
    for (const CsvRecord& record : read.records) {
        const bool header =
            first && !record.fields.empty() && equalsIgnoringAsciiCase(trimmed(record.fields[0]), "player");
        first = false;
        if (header) continue;
        const std::size_t n = record.fields.size();
        if (n != 3 && n != 5) {
            plan.problems.push_back({record.line, std::to_string(n) + (n == 1 ? " column" : " columns") +
                                                      "; a row has 3 (player,date,gross) or 5 "
                                                      "(player,date,gross,rating,slope)"});
            continue;
        }
        std::string problem;
        const int player = findPlayer(league, record.fields[0], problem);
        if (player == 0) {
            plan.problems.push_back({record.line, problem});
            continue;
        }
        ScoreFields fields;
        fields.date = trimmed(record.fields[1]);
        fields.score = trimmed(record.fields[2]);
        fields.rating = n == 5 ? trimmed(record.fields[3]) : std::string();
        fields.slope = n == 5 ? trimmed(record.fields[4]) : std::string();
        // What the score form starts with.
        if (fields.rating.empty()) fields.rating = signedText(league.defaultRating);
        if (fields.slope.empty()) fields.slope = signedText(league.defaultSlope);
        if (const auto refused = checkScoreFields(fields, league.regional)) {
            plan.problems.push_back({record.line, refused->message});
            continue;
        }
        plan.rows.push_back({record.line, player, readScoreFields(fields)});
    }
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
