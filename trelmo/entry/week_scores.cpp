#include "entry/week_scores.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "entry/score_entry.h"
#include "handicap/engine.h"
#include "league/dates.h"
#include "league/numbers.h"

namespace scorvale {
namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

WeekSheet startWeekSheet(const LeagueData& league) {
    WeekSheet sheet;
    if (const auto today = readTodayText(league.today)) sheet.date = scoreFormDate(*today, league.regional);
    sheet.rating = plainText(league.defaultRating);
    sheet.slope = plainText(league.defaultSlope);
    const char sep = league.regional.decimalSeparator;
    const int top = std::min<int>(league.maxPlayers, static_cast<int>(league.players.size()) - 1);
    for (int p = 1; p <= top; ++p) {
        if (!league.inUse(p)) continue;
        WeekRow row;
        row.player = static_cast<Int16>(p);
        row.name = league.playerName(p);
        row.handicap = generalText(handicapFor(league, p, league.gameCount(p) + 1).course, sep);
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

WeekSaved saveWeekSheet(LeagueData& league, WeekSheet& sheet) {
    WeekSaved saved;
    const char sep = league.regional.decimalSeparator;
    for (WeekRow& row : sheet.rows) {
        if (row.state == WeekRow::State::entered || (trimmed(row.score).empty() && row.holes.empty())) continue;
        auto refuse = [&](std::string reason) {
            row.state = WeekRow::State::refused;
            row.reason = std::move(reason);
            ++saved.refused;
        };
        std::optional<GameHoles> holes;
        if (!row.holes.empty()) {
            HoleFields typed = sheet.holeTee;
            typed.scores = row.holes;
            Result<GameHoles> read = readHoleFields(typed);
            if (!read) {
                refuse(read.failure().reason);
                continue;
            }
            // The score is the holes' total, whatever the row showed.
            row.score = std::to_string(read.value().gross());
            holes = std::move(read).value();
        } else if (auto problem = nineHoleTotalProblem(league, sheet.teeHoles)) {
            refuse(std::move(*problem));
            continue;
        }
        const ScoreFields fields{row.score, sheet.rating, sheet.slope, sheet.date};
        if (const auto problem = checkScoreFields(fields, league.regional)) {
            refuse(problem->message);
            continue;
        }
        TypedGame game = readScoreFields(fields);
        game.holes = std::move(holes);
        const StoredGame stored = storeGame(league, row.player, game);
        row.state = WeekRow::State::entered;
        row.reason.clear();
        // The index as the score form words it under the league's rules.
        if (!league.whs()) {
            row.index = generalText(stored.nextIndex, sep);
        } else {
            row.index = league.noHandicapIndex ? std::string("none yet") : oneDecimalText(stored.nextIndex, sep);
        }
        row.courseHandicap = plainText(stored.courseHandicap);
        row.net = plainText(stored.net);
        ++saved.entered;
    }
    return saved;
}

}  // namespace scorvale
