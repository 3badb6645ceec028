// A long seeded random walk over the engine: games entered by the entry
// rules, corrections, deletions, new players, date sorts, more player slots,
// record resets and recomputations, saves and loads. After every step the
// record's invariants hold and a save followed by a load gives back the same
// league; at the end the recomputed records are the lowest of all games.
// SCORVALE_SOAK_STEPS and SCORVALE_SOAK_SEED change the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "handicap/engine.h"
#include "handicap/records.h"
#include "league/dates.h"
#include "league/league_files.h"
#include "reliability_support.h"

namespace scorvale::reliability {
namespace {

struct Lowest {
    Int16 seasonGross = noScore, seasonNet = noScore, todayGross = noScore, todayNet = noScore;
};

// The lowest gross and net scores of all stored games, each net score from
// the game's own handicap.
Lowest lowestOfAllGames(const LeagueData& league) {
    Lowest low;
    for (int p = 1; p <= league.highestPlayer; ++p) {
        if (!league.inUse(p)) continue;
        for (int g = 1; g <= league.gameCount(p); ++g) {
            const Int16 gross = league.gameScore(p, g);
            const Int16 net = netScoreFor(gross, handicapFor(league, p, g).course, league.handicapFraction);
            low.seasonGross = std::min(low.seasonGross, gross);
            low.seasonNet = std::min(low.seasonNet, net);
            if (todaysGame(league, league.gameDate(p, g))) {
                low.todayGross = std::min(low.todayGross, gross);
                low.todayNet = std::min(low.todayNet, net);
            }
        }
    }
    return low;
}

void expectRecordsAreLowest(const LeagueData& league) {
    const Lowest low = lowestOfAllGames(league);
    EXPECT_EQ(league.seasonLowGross, low.seasonGross);
    EXPECT_EQ(league.seasonLowNet, low.seasonNet);
    EXPECT_EQ(league.todayLowGross, low.todayGross);
    EXPECT_EQ(league.todayLowNet, low.todayNet);
    // A holder is a player who has such a game.
    auto holds = [&](Int16 record, Int16 holder, bool net, bool today) {
        if (record == noScore) return true;
        for (int g = 1; g <= league.gameCount(holder); ++g) {
            if (today && !todaysGame(league, league.gameDate(holder, g))) continue;
            const Int16 gross = league.gameScore(holder, g);
            const Int16 value =
                net ? netScoreFor(gross, handicapFor(league, holder, g).course, league.handicapFraction) : gross;
            if (value == record) return true;
        }
        return false;
    };
    EXPECT_TRUE(holds(league.seasonLowGross, league.seasonLowGrossPlayer, false, false));
    EXPECT_TRUE(holds(league.seasonLowNet, league.seasonLowNetPlayer, true, false));
    EXPECT_TRUE(holds(league.todayLowGross, league.todayLowGrossPlayer, false, true));
    EXPECT_TRUE(holds(league.todayLowNet, league.todayLowNetPlayer, true, true));
}

class Walk {
public:
    Walk(const ScratchDir& dir, std::uint64_t seed) : dir_(dir), rng_(seed) {
        league_ = blank();
        league_.maxPlayers = 4;
        league_.gamesPerPlayer = static_cast<Int16>(pick(6, 24));
        league_.reservedValue = 0.0F;
        league_.defaultRating = 71.5F;
        league_.defaultSlope = 125.0F;
        league_.pageHeading = "Soak League";
        league_.handicapFraction = 0.85F;
        league_.createLists();
        league_.clearRecords();
        league_.highestPlayer = 0;
    }

    // One random step; its name for the failure trace.
    std::string step() {
        const int r = pick(0, 999);
        if (r < 330) return enterGame();
        if (r < 380) return dropOldest();
        if (r < 560) return correctGame();
        if (r < 610) return deleteGame();
        if (r < 640) return deletePlayer();
        if (r < 720) return addPlayer();
        if (r < 740) return renamePlayer();
        if (r < 800) return sortByDate();
        if (r < 815) return raisePlayers();
        if (r < 850) {
            resetLowScores(league_);
            return "reset records";
        }
        if (r < 900) {
            recomputeLowScores(league_);
            expectRecordsAreLowest(league_);
            return "recompute records";
        }
        return saveAndLoad();
    }

    // The invariants of the record, and a save and load that change nothing.
    void check() {
        expectModelHolds(league_);
        ASSERT_EQ(league_.highestPlayer, league_.findHighestPlayer());
        LeagueData loaded = roundTrip();
        EXPECT_EQ(test::stored(loaded), test::stored(league_));
    }

    LeagueData& league() { return league_; }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float oneDecimal(int lo, int hi) { return static_cast<float>(pick(lo * 10, hi * 10)) / 10.0F; }

    LeagueData blank() const {
        LeagueData l;
        l.leagueName = "SOAK";
        l.dataDir = dir_.dataDir();
        l.today = "06-15-2026";
        return l;
    }

    // A date near today, in one of the forms users type or pick.
    std::string date() {
        const Date d = civilFromDays(daysFromCivil(Date{2026, 6, 15}) + pick(-4, 1));
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const std::string m = std::to_string(d.month), day = std::to_string(d.day), y = std::to_string(d.year);
        switch (pick(0, 4)) {
            case 0:
                return scoreFormDate(d);
            case 1:
                return todayText(d);
            case 2:
                return m + "/" + day + "/" + y;
            case 3:
                return y + "-" + (d.month < 10 ? "0" : "") + m + "-" + (d.day < 10 ? "0" : "") + day;
            default:
                return std::string(months[d.month - 1]) + " " + day + " " + y;
        }
    }

    // A player in use, 0 when there is none.
    int playerInUse() {
        std::vector<int> in;
        for (int p = 1; p <= league_.highestPlayer; ++p) {
            if (league_.inUse(p)) in.push_back(p);
        }
        return in.empty() ? 0 : in[static_cast<std::size_t>(pick(0, static_cast<int>(in.size()) - 1))];
    }
    int playerWithGames() {
        const int p = playerInUse();
        return p != 0 && league_.gameCount(p) > 0 ? p : 0;
    }

    // The entry rules: the game goes into the first empty slot, or the
    // oldest is dropped when all are full; records move only strictly down.
    std::string enterGame() {
        const int p = playerInUse();
        if (p == 0) return addPlayer();
        std::vector<Game>& games = league_.player(p).games;
        const std::vector<Game> before = games;
        const LeagueData records = league_;
        const Game game{.score = static_cast<Int16>(pick(55, 140)),
                        .date = date(),
                        .rating = oneDecimal(65, 78),
                        .slope = static_cast<float>(pick(55, 155))};
        const bool full = static_cast<int>(games.size()) == league_.gamesPerPlayer;
        if (full) games.erase(games.begin());
        games.push_back(game);
        const Int16 net = lowerRecordsForGame(league_, p, league_.gameCount(p));

        EXPECT_EQ(league_.gameCount(p), std::min<int>(static_cast<int>(before.size()) + 1, league_.gamesPerPlayer));
        // The oldest went, the rest moved down one slot, the new one is last.
        const std::size_t kept = full ? 1 : 0;
        for (std::size_t g = kept; g < before.size(); ++g) {
            EXPECT_EQ(games[g - kept].score, before[g].score);
            EXPECT_EQ(games[g - kept].date, before[g].date);
        }
        EXPECT_EQ(games.back().score, game.score);
        const bool today = todaysGame(league_, game.date);
        auto moved = [&](Int16 old, Int16 oldHolder, Int16 now, Int16 holder, Int16 value, bool applies) {
            if (applies && value < old) {
                EXPECT_EQ(now, value);
                EXPECT_EQ(holder, p);
            } else {
                EXPECT_EQ(now, old);
                EXPECT_EQ(holder, oldHolder);
            }
        };
        moved(records.seasonLowGross, records.seasonLowGrossPlayer, league_.seasonLowGross,
              league_.seasonLowGrossPlayer, game.score, true);
        moved(records.seasonLowNet, records.seasonLowNetPlayer, league_.seasonLowNet, league_.seasonLowNetPlayer, net,
              true);
        moved(records.todayLowGross, records.todayLowGrossPlayer, league_.todayLowGross, league_.todayLowGrossPlayer,
              game.score, today);
        moved(records.todayLowNet, records.todayLowNetPlayer, league_.todayLowNet, league_.todayLowNetPlayer, net,
              today);
        return full ? "enter a game with all slots full" : "enter a game";
    }

    std::string dropOldest() {
        const int p = playerWithGames();
        if (p == 0) return "drop the oldest (none)";
        std::vector<Game>& games = league_.player(p).games;
        games.erase(games.begin());
        return "drop the oldest game";
    }

    std::string correctGame() {
        const int p = playerWithGames();
        if (p == 0) return "correct a game (none)";
        Game& g = league_.player(p).games[static_cast<std::size_t>(pick(0, league_.gameCount(p) - 1))];
        switch (pick(0, 3)) {
            case 0:
                g.score = static_cast<Int16>(pick(55, 140));
                return "correct a score";
            case 1:
                g.rating = oneDecimal(65, 78);
                return "correct a rating";
            case 2:
                g.slope = static_cast<float>(pick(55, 155));
                return "correct a slope";
            default:
                g.date = date();
                return "correct a date";
        }
    }

    std::string deleteGame() {
        const int p = playerWithGames();
        if (p == 0) return "delete a game (none)";
        std::vector<Game>& games = league_.player(p).games;
        games.erase(games.begin() + pick(0, static_cast<int>(games.size()) - 1));
        return "delete a game";
    }

    std::string deletePlayer() {
        const int p = playerInUse();
        if (p == 0) return "delete a player (none)";
        Player& pl = league_.player(p);
        pl.name.clear();
        pl.games.clear();
        pl.maxIndex = 0.0F;
        league_.highestPlayer = league_.findHighestPlayer();
        return "delete a player";
    }

    std::string addPlayer() {
        for (int p = 1; p <= league_.maxPlayers; ++p) {
            if (league_.inUse(p)) continue;
            Player& pl = league_.player(p);
            pl.name = "Player " + std::to_string(++names_);
            pl.maxIndex = pick(0, 2) == 0 ? oneDecimal(5, 36) : 0.0F;
            league_.highestPlayer = league_.findHighestPlayer();
            return "add a player";
        }
        return "add a player (no free slot)";
    }

    std::string renamePlayer() {
        const int p = playerInUse();
        if (p == 0) return "rename (none)";
        league_.player(p).name = "Renamed " + std::to_string(++names_);
        return "rename a player";
    }

    std::string sortByDate() {
        std::vector<std::vector<Game>> before;
        for (const Player& pl : league_.players) before.push_back(pl.games);
        EXPECT_TRUE(sortGameDates(league_));
        for (std::size_t p = 1; p < league_.players.size(); ++p) {
            const std::vector<Game>& games = league_.players[p].games;
            for (std::size_t g = 1; g < games.size(); ++g) {
                EXPECT_LE(*readDate(games[g - 1].date), *readDate(games[g].date)) << "player " << p;
            }
            auto key = [](const Game& g) { return std::make_tuple(g.score, g.date.str(), g.rating, g.slope); };
            std::vector<std::tuple<Int16, std::string, float, float>> a, b;
            for (const Game& g : games) a.push_back(key(g));
            for (const Game& g : before[p]) b.push_back(key(g));
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b) << "the sort lost or made up games of player " << p;
        }
        return "sort by date";
    }

    // More player slots: the league is written and read back at the new size.
    std::string raisePlayers() {
        if (league_.maxPlayers > 40) return "raise the number of players (at the limit)";
        league_.maxPlayers = static_cast<Int16>(league_.maxPlayers + pick(1, 5));
        LeagueData loaded = roundTrip();
        EXPECT_EQ(loaded.players.size(), static_cast<std::size_t>(league_.maxPlayers) + 1);
        league_ = std::move(loaded);
        return "raise the number of players";
    }

    std::string saveAndLoad() {
        league_ = roundTrip();
        return "save and load";
    }

    LeagueData roundTrip() {
        EXPECT_TRUE(saveLeagueFile(league_, ops_));
        LeagueData loaded = blank();
        const std::vector<Message> messages = loadLeagueFileCollect(loaded);
        EXPECT_TRUE(messages.empty()) << messages.front().text;
        return loaded;
    }

    const ScratchDir& dir_;
    std::mt19937_64 rng_;
    LeagueData league_;
    UnsyncedOps ops_;
    int names_ = 0;
};

TEST(SoakTest, ARandomWalkKeepsTheLeagueWholeAndTheRecordsRight) {
    const long steps = settingFromEnvironment("SCORVALE_SOAK_STEPS", 300000 / sanitizerSlowdown);
    const auto seed = static_cast<std::uint64_t>(settingFromEnvironment("SCORVALE_SOAK_SEED", 20260615));
    ScratchDir dir(true);
    Walk walk(dir, seed);
    for (long i = 0; i < steps; ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + " of the walk with seed " + std::to_string(seed));
        const std::string what = walk.step();
        SCOPED_TRACE(what);
        walk.check();
        if (HasFailure()) return;
    }
    recomputeLowScores(walk.league());
    expectRecordsAreLowest(walk.league());
}

}  // namespace
}  // namespace scorvale::reliability
