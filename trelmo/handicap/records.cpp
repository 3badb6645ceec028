#include "handicap/records.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "handicap/engine.h"
#include "league/dates.h"

namespace scorvale {
namespace {

// Strictly lower only: whoever reached a value first keeps it.
void lower(Int16& record, Int16& holder, Int16 value, int player) {
    if (value < record) {
        record = value;
        holder = static_cast<Int16>(player);
    }
}

}  // namespace

void lowerRecords(LeagueData& league, int player, Int16 gross, Int16 net, bool todays) {
    lower(league.seasonLowGross, league.seasonLowGrossPlayer, gross, player);
    lower(league.seasonLowNet, league.seasonLowNetPlayer, net, player);
    if (todays) {
        lower(league.todayLowGross, league.todayLowGrossPlayer, gross, player);
        lower(league.todayLowNet, league.todayLowNetPlayer, net, player);
    }
}

void lowerNetRecords(LeagueData& league, int player, Int16 net, bool todays) {
    lower(league.seasonLowNet, league.seasonLowNetPlayer, net, player);
    if (todays) lower(league.todayLowNet, league.todayLowNetPlayer, net, player);
}

Int16 lowerRecordsForGame(LeagueData& league, int player, int game) {
    league.currentPlayer = static_cast<Int16>(player);
    league.currentGame = static_cast<Int16>(game);
    computeHandicap(league);
    const Int16 gross = league.gameScore(player, game);
    const Int16 net = netScore(league, gross);
    lowerRecords(league, player, gross, net, todaysGame(league, league.gameDate(player, game)));
    return net;
}

namespace {

// Today's game test for many games at once: today is read once, and each
// distinct date text once (a league's games share few dates).
class TodaysGames {
public:
    explicit TodaysGames(const LeagueData& league) : today_(readTodayText(league.today)), regional_(league.regional) {}
    bool operator()(std::string_view dateText) {
        if (!today_) return false;
        const auto [it, added] = seen_.try_emplace(dateText, false);
        if (added) {
            const auto date = readDate(dateText, regional_);
            it->second = date && *date == *today_;
        }
        return it->second;
    }

private:
    std::optional<Date> today_;
    const Regional& regional_;
    std::unordered_map<std::string_view, bool> seen_;  // views into the games' own texts
};

}  // namespace

void recomputeLowScores(LeagueData& league) {
    resetLowScores(league);
    TodaysGames todays(league);
    const int last = static_cast<int>(league.players.size()) - 1;
    const int top = league.maxPlayers < last ? league.maxPlayers : last;
    PlayerHandicaps pass;
    for (int p = 1; p <= top; ++p) {
        const Player& pl = league.player(p);
        if (pl.name.empty()) continue;
        playerHandicaps(league, p, pass);
        const int slots = pass.gameCount < league.gamesPerPlayer ? pass.gameCount : league.gamesPerPlayer;
        for (int g = 1; g <= slots; ++g) {
            const Game& game = pl.games[static_cast<std::size_t>(g - 1)];
            const GameHandicap& h = pass.games[static_cast<std::size_t>(g - 1)];
            // The working fields end as computeHandicap would leave them.
            league.currentPlayer = static_cast<Int16>(p);
            league.currentGame = static_cast<Int16>(g);
            league.handicapIndex = h.index;
            league.courseHandicap = h.course;
            lowerRecords(league, p, game.score, h.net, todays(game.date));
        }
    }
}

void resetLowScores(LeagueData& league) {
    league.seasonLowGross = noScore;
    league.seasonLowNet = noScore;
    league.todayLowGross = noScore;
    league.todayLowNet = noScore;
}

bool todaysGame(const LeagueData& league, std::string_view dateText) {
    return isTodaysGame(dateText, league.today, league.regional);
}

bool sortGameDates(LeagueData& league, Messenger& messenger) {
    const int last = static_cast<int>(league.players.size()) - 1;
    int top = league.highestPlayer;
    if (top > league.maxPlayers) top = league.maxPlayers;
    if (top > last) top = last;

    // Each date is read once; the read dates travel with their games.
    std::vector<std::optional<Date>> dates;
    for (int p = 1; p <= top; ++p) {
        Player& pl = league.player(p);
        int n = 0;
        const int slots = static_cast<int>(pl.games.size());
        while (n < slots && n < league.gamesPerPlayer && pl.games[static_cast<std::size_t>(n)].score != 0) ++n;
        if (n < 2) continue;

        dates.clear();
        for (int g = 0; g < n; ++g)
            dates.push_back(readDate(pl.games[static_cast<std::size_t>(g)].date, league.regional));
        auto game = [&](int slot) -> Game& { return pl.games[static_cast<std::size_t>(slot - 1)]; };
        auto date = [&](int slot) -> std::optional<Date>& { return dates[static_cast<std::size_t>(slot - 1)]; };
        auto abort = [&](int slot) {
            messenger.show(
                {"Player " + pl.name + " has an invalid date: " + game(slot).date.str() + ". Please correct this date.",
                 "Error! Date sort aborting!", Icon::stop, Buttons::ok});
            return false;
        };

        for (int i = 1; i <= n - 1; ++i) {
            if (!date(i)) return abort(i);
            for (int j = n; j >= i + 1; --j) {
                if (!date(j)) return abort(j);
                if (*date(j) < *date(i)) {
                    std::swap(game(i), game(j));
                    std::swap(date(i), date(j));
                }
            }
        }
    }
    return true;
}

}  // namespace scorvale
