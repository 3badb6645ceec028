#include "handicap/records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
// distinct date text once (a league's games share few dates). Short texts,
// nearly all of them, are kept by their packed bytes in an open table.
class TodaysGames {
public:
    explicit TodaysGames(const LeagueData& league) : today_(readTodayText(league.today)), regional_(league.regional) {}
    bool operator()(const DateText& date) {
        if (!today_) return false;
        Entry probe;
        if (!date.packed(probe.low, probe.high)) return longText(date.view());
        const std::uint64_t hash = hashOf(probe);
        const std::size_t mask = table_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Entry& slot = table_[at];
            if (!slot.used) break;
            if (slot.low == probe.low && slot.high == probe.high) return slot.todays;
        }
        probe.used = true;
        probe.todays = reads(date.view());
        add(probe);
        return probe.todays;
    }

private:
    struct Entry {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        bool used = false;
        bool todays = false;
    };

    static std::uint64_t hashOf(const Entry& e) {
        const std::uint64_t mixed = (e.low * 0x9E3779B97F4A7C15ULL) ^ (e.high * 0xC2B2AE3D27D4EB4FULL);
        return mixed ^ (mixed >> 29);
    }
    bool reads(std::string_view dateText) const {
        const auto date = readDate(dateText, regional_);
        return date && *date == *today_;
    }
    bool longText(std::string_view dateText) {
        const auto [it, added] = long_.try_emplace(dateText, false);
        if (added) it->second = reads(dateText);
        return it->second;
    }
    // At most half full, so every probe ends soon.
    void add(const Entry& entry) {
        if (2 * (count_ + 1) > table_.size()) {
            std::vector<Entry> old(table_.size() * 2);
            old.swap(table_);
            for (const Entry& e : old) {
                if (e.used) place(e);
            }
        }
        place(entry);
        ++count_;
    }
    void place(const Entry& entry) {
        const std::size_t mask = table_.size() - 1;
        std::size_t at = hashOf(entry) & mask;
        while (table_[at].used) at = (at + 1) & mask;
        table_[at] = entry;
    }

    std::optional<Date> today_;
    const Regional& regional_;
    std::vector<Entry> table_ = std::vector<Entry>(256);
    std::size_t count_ = 0;
    std::unordered_map<std::string_view, bool> long_;  // views into the games' own texts
};

// The lowest gross whose net cannot be below `record` under any classic
// course handicap: the handicap taken moves the net one way as the course
// handicap grows, so its two ends bound every net, and the bound grows with
// the gross. A game at or above it cannot lower the record.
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

// The bar for a record, worked out again only when the record has moved.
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

// Under the classic rules a game's net is worked out only when its gross can
// lower a net record at all (the records as they stand before the player:
// they only fall, so no game that could lower them is passed over); the
// window of earlier games still slides over every game.
void recomputeLowScores(LeagueData& league) {
    resetLowScores(league);
    TodaysGames todays(league);
    const int last = static_cast<int>(league.players.size()) - 1;
    const int top = league.maxPlayers < last ? league.maxPlayers : last;
    const bool classic = !league.whs();
    GrossBar seasonBar(league.handicapFraction);
    GrossBar todayBar(league.handicapFraction);
    constexpr std::uint8_t needed = 1;
    constexpr std::uint8_t today = 2;
    std::vector<std::uint8_t> games;  // per stored game: needed, today
    PlayerHandicaps pass;
    for (int p = 1; p <= top; ++p) {
        const Player& pl = league.player(p);
        if (pl.name.empty()) continue;
        std::size_t stored = 0;
        while (stored < pl.games.size() && pl.games[stored].score != 0) ++stored;
        const std::size_t slots =
            std::min<std::size_t>(stored, static_cast<std::size_t>(std::max<int>(league.gamesPerPlayer, 0)));
        games.assign(stored, 0);
        const int season = seasonBar(league.seasonLowNet);
        const int day = todayBar(league.todayLowNet);
        for (std::size_t g = 0; g < slots; ++g) {
            const Game& game = pl.games[g];
            const bool isToday = todays(game.date);
            const bool need = !classic || game.score < season || (isToday && game.score < day);
            games[g] = static_cast<std::uint8_t>((need ? needed : 0) | (isToday ? today : 0));
        }
        if (slots == 0) continue;
        games[slots - 1] |= needed;  // the working fields end at the last game
        if (classic) {
            classicHandicaps(league, p, pass, PassScope::everyGame, games);
        } else {
            playerHandicaps(league, p, pass);
        }
        for (std::size_t g = 0; g < slots; ++g) {
            const Game& game = pl.games[g];
            const bool isToday = (games[g] & today) != 0;
            if ((games[g] & needed) == 0) {
                lowerGrossRecords(league, p, game.score, isToday);
                continue;
            }
            lowerRecords(league, p, game.score, pass.games[g].net, isToday);
        }
        // The working fields end as computeHandicap would leave them.
        const GameHandicap& h = pass.games[slots - 1];
        league.currentPlayer = static_cast<Int16>(p);
        league.currentGame = static_cast<Int16>(slots);
        league.handicapIndex = h.index;
        league.courseHandicap = h.course;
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
