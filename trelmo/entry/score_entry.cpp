#include "entry/score_entry.h"

#include <utility>

#include "handicap/adjusted_gross.h"
#include "handicap/engine.h"
#include "handicap/records.h"
#include "league/dates.h"
#include "league/numbers.h"

namespace scorvale {
namespace {

std::string recordLine(const LeagueData& league, const char* lead, Int16 score, Int16 holder) {
    return lead + signedText(score) + ", earned by " + league.playerName(holder);
}

}  // namespace

std::array<std::string, 4> playerMenuLines(const LeagueData& league) {
    std::array<std::string, 4> lines;
    if (league.seasonLowGross != noScore) {
        lines[0] =
            recordLine(league, "Lowest gross score this season=", league.seasonLowGross, league.seasonLowGrossPlayer);
        lines[1] = recordLine(league, "Lowest net score this season=", league.seasonLowNet, league.seasonLowNetPlayer);
    }
    if (league.todayLowGross != noScore) {
        lines[2] = recordLine(league, "Lowest gross score today=", league.todayLowGross, league.todayLowGrossPlayer);
        lines[3] = recordLine(league, "Lowest net score today=", league.todayLowNet, league.todayLowNetPlayer);
    }
    return lines;
}

std::vector<std::string> scoreFormDates(const LeagueData& league) {
    std::vector<std::string> dates;
    const auto today = readTodayText(league.today);
    if (!today) return dates;
    const long day = daysFromCivil(*today);
    for (long back = 0; back <= 7; ++back) dates.push_back(scoreFormDate(civilFromDays(day - back), league.regional));
    return dates;
}

void startLastGameDate(LeagueData& league) {
    if (!league.lastGameDate.empty()) return;
    if (const auto today = readTodayText(league.today)) league.lastGameDate = scoreFormDate(*today, league.regional);
}

std::optional<ScoreProblem> checkScoreFields(const ScoreFields& f, const Regional& regional) {
    if (f.score.empty() || f.rating.empty() || f.slope.empty() || f.date.empty())
        return ScoreProblem{"You must fill in all fields.", f.score.empty()    ? 1
                                                            : f.rating.empty() ? 2
                                                            : f.slope.empty()  ? 3
                                                                               : 4};
    // A score beyond 16 bits cannot be stored; it is as invalid as 0.
    const auto score = typedWhole(f.score);
    if (!score || *score <= 0) return ScoreProblem{"Invalid score value.", 1};
    if (!readDate(f.date, regional)) return ScoreProblem{"Invalid date.", 4};
    if (!typedReal(f.rating)) return ScoreProblem{"Invalid course rating.", 2};
    // A slope of 0 or less has no handicap; every later game of the player
    // would count it.
    const auto slope = typedReal(f.slope);
    if (!slope || !(*slope > 0.0F)) return ScoreProblem{"Invalid course slope.", 3};
    return std::nullopt;
}

TypedGame readScoreFields(const ScoreFields& f) {
    TypedGame g;
    g.score = typedWhole(f.score).value_or(0);
    g.rating = typedReal(f.rating).value_or(0.0F);
    g.slope = typedReal(f.slope).value_or(0.0F);
    g.date = f.date;
    return g;
}

std::optional<int> typedHoleScore(const std::string& text) {
    const auto score = typedWhole(text);
    if (!score || *score < 1 || *score > maxHoleScore) return std::nullopt;
    return *score;
}

std::string holeScoreRangeText(int hole) {
    return "Hole " + std::to_string(hole) + ": the score must be from 1 to " + std::to_string(maxHoleScore) + ".";
}

std::optional<int> typedHolesTotal(const std::vector<std::string>& scores) {
    std::optional<int> total;
    for (const std::string& s : scores) {
        if (const auto hole = typedHoleScore(s)) total = total.value_or(0) + *hole;
    }
    return total;
}

int firstUnreadHole(const std::vector<std::string>& scores) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (!typedHoleScore(scores[i])) return static_cast<int>(i) + 1;
    }
    return 0;
}

Result<GameHoles> readHoleFields(const HoleFields& f) {
    // The tee comes from the library, which checked it; a row of another
    // length is the form's fault, refused all the same.
    const std::size_t n = f.par.size();
    if ((n != static_cast<std::size_t>(nineHoles) && n != static_cast<std::size_t>(roundHoles)) ||
        f.strokeIndex.size() != n || f.scores.size() != n) {
        return Failure::because("A score is needed for each of the " + std::to_string(n) + " holes.");
    }
    if (const int bad = firstUnreadHole(f.scores); bad != 0) {
        const std::string& text = f.scores[static_cast<std::size_t>(bad - 1)];
        return Failure::because(text.find_first_not_of(" \t") == std::string::npos
                                    ? "Hole " + std::to_string(bad) + ": fill in its score."
                                    : holeScoreRangeText(bad));
    }
    GameHoles holes;
    holes.course = f.course;
    holes.tee = f.tee;
    holes.part = TeePart::all;
    holes.par = f.par;
    holes.strokeIndex = f.strokeIndex;
    for (const std::string& s : f.scores) holes.scores.push_back(typedHoleScore(s).value_or(0));
    return holes;
}

std::optional<std::string> nineHoleTotalProblem(const LeagueData& league, int teeHoles) {
    if (teeHoles != nineHoles) return std::nullopt;
    if (league.nineHoleLeague) return std::nullopt;  // every game a nine, as before
    return std::string(nineHoleTotalText);
}

StoredGame storeGame(LeagueData& league, int player, const TypedGame& typed) {
    StoredGame out;
    const int slots = league.gamesPerPlayer;
    Player& pl = league.player(player);
    // All slots full: the oldest game goes, with its card, and the new one
    // takes the last slot.
    if (slots > 0 && static_cast<int>(pl.games.size()) >= slots) {
        pl.eraseGame(0);
        pl.keepGames(static_cast<std::size_t>(slots - 1));
    }
    Game g;
    g.score = typed.score;
    g.rating = typed.rating;
    g.slope = typed.slope;
    g.date = typed.date;
    // In before the handicap is worked out: the game counts its adjusted gross.
    const bool carded = typed.holes && typed.holes->gross() == typed.score && checkGameHoles(*typed.holes);
    pl.addGame(std::move(g), carded ? &*typed.holes : nullptr);
    out.slot = static_cast<Int16>(pl.games.size());
    league.lastGameDate = typed.date;
    const GameHoles* line = pl.card(pl.games.size() - 1);

    league.currentPlayer = static_cast<Int16>(player);
    league.currentGame = out.slot;
    computeHandicap(league);
    out.courseHandicap = league.courseHandicap;
    out.net = netScore(league, typed.score);
    if (setsRecords(league, line)) lowerRecords(league, player, typed.score, out.net, todaysGame(league, typed.date));

    league.currentGame = static_cast<Int16>(out.slot + 1);
    computeHandicap(league);
    out.nextIndex = league.handicapIndex;
    out.nextHandicap = league.courseHandicap;

    const char sep = league.regional.decimalSeparator;
    out.lines[0] = "Player's handicap for this game is " + signedText(out.courseHandicap);
    out.lines[1] = "Player's net score is" + signedText(out.net);
    if (!league.whs()) {
        out.lines[2] = "Player's slope index is " + generalText(out.nextIndex, sep) + ".";
    } else if (league.noHandicapIndex) {
        out.lines[2] = "Player has no handicap index yet (it takes 3 scores).";
    } else {
        out.lines[2] = "Player's handicap index is " + oneDecimalText(out.nextIndex, sep) + ".";
    }
    out.lines[3] = "Handicap for next game will be " + generalText(out.nextHandicap, sep) + " on the default course.";
    return out;
}

}  // namespace scorvale
