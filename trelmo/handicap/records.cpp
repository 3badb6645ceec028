#include "handicap/records.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "handicap/engine.h"
#include "league/dates.h"
#include "league/hole_scores.h"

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
    if (setsRecords(league, holesOfGame(league, player, game))) {
        lowerRecords(league, player, gross, net, todaysGame(league, league.gameDate(player, game)));
    }
    return net;
}

namespace {

// Today's game test for many games at once: today is read once, and each
// distinct date text once (a league's games share few dates).
class TodaysGames {
public:
    explicit TodaysGames(const LeagueData& league) : today_(readTodayText(league.today)), dates_(league.regional) {}
    bool operator()(const DateText& date) { return today_ && dates_.read(date) == today_; }

private:
    std::optional<Date> today_;
    DateReader dates_;
};

// The lowest gross whose net cannot be below `record` whatever the course
// handicap (-3..40): the net moves one way as the handicap grows, so its
// two ends bound it, and the bound grows with the gross.
int grossThatCannotLower(Int16 record, float fraction) {
    auto lowestNet = [&](int gross) {
        const auto g = static_cast<Int16>(gross);
        return std::min(netScoreFor(g, classicHighestCourse, fraction), netScoreFor(g, classicLowestCourse, fraction));
    };
    int low = -32768;
    int high = 32768;  // none: every gross may lower it
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (lowestNet(mid) >= record) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

// That bar for a record, worked out again only when the record has moved.
class GrossBar {
public:
    explicit GrossBar(float fraction) : fraction_(fraction) {}
    int operator()(Int16 record) {
        if (!known_ || record != record_) {
            bar_ = grossThatCannotLower(record, fraction_);
            record_ = record;
            known_ = true;
        }
        return bar_;
    }

private:
    float fraction_;
    bool known_ = false;
    Int16 record_ = 0;
    int bar_ = 0;
};

void lowerGrossRecords(LeagueData& league, int player, Int16 gross, bool todays) {
    lower(league.seasonLowGross, league.seasonLowGrossPlayer, gross, player);
    if (todays) lower(league.todayLowGross, league.todayLowGrossPlayer, gross, player);
}

}  // namespace

// Under the classic rules a game's handicap is worked out only when the
// lowest net it could have would lower a net record (first against any
// course handicap at all, then against the bound from its earlier games),
// and its date is read only when a record of today's could move; the
// records only fall, in the same order of games as one by one, so each
// comes out the same.
void recomputeLowScores(LeagueData& league) {
    resetLowScores(league);
    TodaysGames todays(league);
    const int last = static_cast<int>(league.players.size()) - 1;
    const int top = league.maxPlayers < last ? league.maxPlayers : last;
    const auto slotLimit = static_cast<std::size_t>(league.gamesPerPlayer < 0 ? 0 : league.gamesPerPlayer);
    const float fraction = league.handicapFraction;
    ClassicNetFloor floor;
    GrossBar seasonBar(fraction);
    GrossBar todayBar(fraction);
    // Below these a game's net may lower a record; they move with the records.
    int seasonNetBar = seasonBar(league.seasonLowNet);
    int todayNetBar = todayBar(league.todayLowNet);
    PlayerHandicaps pass;
    int lastPlayer = 0;
    int lastGame = 0;
    for (int p = 1; p <= top; ++p) {
        const Player& pl = league.player(p);
        if (pl.name.empty()) continue;
        const auto slots = std::min(static_cast<std::size_t>(storedGameCount(league, p)), slotLimit);
        if (slots == 0) continue;
        lastPlayer = p;
        lastGame = static_cast<int>(slots);

        // Games played hole by hole count their adjusted gross, which the
        // floor below does not follow: such a player takes the pass.
        if (league.whs() || !pl.cards.empty()) {
            playerHandicaps(league, p, pass);
            for (std::size_t g = 0; g < slots; ++g) {
                if (!setsRecords(league, pass.line(g))) continue;
                lowerRecords(league, p, pl.games[g].score, pass.games[g].net, todays(pl.games[g].date));
            }
            continue;
        }
        const bool bounded = floor.start(league, p, static_cast<int>(slots));
        for (std::size_t g = 0; g < slots; ++g) {
            const Game& game = pl.games[g];
            const int k = static_cast<int>(g) + 1;
            const bool seasonNetMayMove = game.score < seasonNetBar;
            const bool todayNetMayMove = game.score < todayNetBar;
            const bool isToday = (game.score < league.todayLowGross || todayNetMayMove) && todays(game.date);
            lowerGrossRecords(league, p, game.score, isToday);
            if (!seasonNetMayMove && !(isToday && todayNetMayMove)) continue;
            const Int16 lowest = bounded ? floor.lowestNet(k) : Int16{-32768};
            if (lowest >= league.seasonLowNet && (!isToday || lowest >= league.todayLowNet)) continue;
            const Handicap h = handicapFor(league, p, k);
            lowerNetRecords(league, p, netScoreFor(game.score, h.course, fraction), isToday);
            seasonNetBar = seasonBar(league.seasonLowNet);
            todayNetBar = todayBar(league.todayLowNet);
        }
    }
    if (lastPlayer == 0) return;
    // The working fields end as computeHandicap leaves them for the last game.
    league.currentPlayer = static_cast<Int16>(lastPlayer);
    league.currentGame = static_cast<Int16>(lastGame);
    const Handicap h = handicapFor(league, lastPlayer, lastGame);
    league.handicapIndex = h.index;
    league.courseHandicap = h.course;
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

Result<> sortGameDates(LeagueData& league) {
    const int last = static_cast<int>(league.players.size()) - 1;
    int top = league.highestPlayer;
    if (top > league.maxPlayers) top = league.maxPlayers;
    if (top > last) top = last;

    // Each date is read once; the read dates travel with their games.
    std::vector<std::optional<Date>> dates;
    DateReader reader(league.regional);
    for (int p = 1; p <= top; ++p) {
        Player& pl = league.player(p);
        int n = 0;
        const int slots = static_cast<int>(pl.games.size());
        while (n < slots && n < league.gamesPerPlayer && pl.games[static_cast<std::size_t>(n)].score != 0) ++n;
        if (n < 2) continue;

        dates.clear();
        for (int g = 0; g < n; ++g) dates.push_back(reader.read(pl.games[static_cast<std::size_t>(g)].date));
        auto game = [&](int slot) -> Game& { return pl.games[static_cast<std::size_t>(slot - 1)]; };
        auto date = [&](int slot) -> std::optional<Date>& { return dates[static_cast<std::size_t>(slot - 1)]; };
        auto abort = [&](int slot) {
            return Failure::because("Player " + pl.name + " has an invalid date: " + game(slot).date.str() +
                                    ". Please correct this date.");
        };

        for (int i = 1; i <= n - 1; ++i) {
            if (!date(i)) return abort(i);
            for (int j = n; j >= i + 1; --j) {
                if (!date(j)) return abort(j);
                if (*date(j) < *date(i)) {
                    pl.swapGames(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(j - 1));
                    std::swap(date(i), date(j));
                }
            }
        }
    }
    return {};
}

Message dateSortAbortMessage(const Failure& failure) {
    return {failure.reason, "Error! Date sort aborting!", Icon::stop, Buttons::ok};
}

}  // namespace scorvale
