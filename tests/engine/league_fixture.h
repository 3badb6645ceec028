// A small in-memory league for tests: settings, players with their games,
// and a messenger that records what it is shown and answers from a script.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fake_disk.h"
#include "league/file_system.h"
#include "league/league_data.h"
#include "league/messages.h"

namespace scorvale::test {

inline Game game(Int16 score, float rating = 72.0F, float slope = 113.0F, std::string date = "Mar 05, 2026") {
    Game g;
    g.score = score;
    g.rating = rating;
    g.slope = slope;
    g.date = std::move(date);
    return g;
}

// Five games with a differential of 13 each: the sixth game's index is 12.4.
inline std::vector<Game> fiveGames() {
    std::vector<Game> g;
    for (int k = 0; k < 5; ++k) g.push_back(game(85, 72.0F, 113.0F, "Mar 01, 2026"));
    return g;
}

// Games with only a date; score, rating and slope are plain defaults.
inline std::vector<Game> gamesDated(const std::vector<std::string>& dates, Int16 score = 90) {
    std::vector<Game> out;
    for (const auto& d : dates) out.push_back(game(score, 72.0F, 113.0F, d));
    return out;
}

// An empty league with its lists created and no low scores on record.
inline LeagueData makeLeague(Int16 maxPlayers = 5, Int16 gamesPerPlayer = 20, float defaultSlope = 113.0F,
                             float handicapFraction = 1.0F) {
    LeagueData league;
    league.leagueName = "TEST";
    league.maxPlayers = maxPlayers;
    league.gamesPerPlayer = gamesPerPlayer;
    league.defaultRating = 72.0F;
    league.defaultSlope = defaultSlope;
    league.handicapFraction = handicapFraction;
    league.pageHeading = "Test League";
    league.today = "03-05-2026";
    league.dataDir = "./";
    league.createLists();
    league.clearRecords();
    return league;
}

// Puts a player into slot `number`; keeps highestPlayer right.
inline Player& addPlayer(LeagueData& league, int number, std::string name, std::vector<Game> games = {},
                         float maxIndex = 0.0F) {
    Player& p = league.player(number);
    p.name = std::move(name);
    p.games = std::move(games);
    p.maxIndex = maxIndex;
    league.highestPlayer = league.findHighestPlayer();
    return p;
}

// Every stored game's card, player by player in slot order.
inline std::vector<const GameHoles*> allCards(const LeagueData& league) {
    std::vector<const GameHoles*> out;
    for (const Player& p : league.players) {
        for (std::size_t g = 0; g < p.games.size(); ++g) {
            if (p.card(g) != nullptr) out.push_back(p.card(g));
        }
    }
    return out;
}

// Records every message; answers from `answers` in order, then `fallback`.
class RecordingMessenger : public Messenger {
public:
    Answer show(const Message& message) override {
        shown.push_back(message);
        if (answers.empty()) return fallback;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<Message> shown;
    std::deque<Answer> answers;
    Answer fallback = Answer::ok;
};

// Real files without waiting for the disk, for tests that save often.
struct UnsyncedOps : FakeDisk {
    UnsyncedOps() { sync = false; }
};

// What a league's names, scores and today files hold, as one value: two
// leagues compare equal when those files would, and gtest prints both when
// they do not. (Tests of the settings file check rules and par themselves.)
struct StoredLeague {
    Int16 maxPlayers = 0, gamesPerPlayer = 0;
    float reservedValue = 0.0F;
    Int16 highestPlayer = 0;
    float defaultRating = 0.0F, defaultSlope = 0.0F;
    std::string pageHeading;
    float handicapFraction = 0.0F;
    Int16 seasonLowGross = 0, seasonLowGrossPlayer = 0, seasonLowNet = 0, seasonLowNetPlayer = 0;
    Int16 todayLowGross = 0, todayLowGrossPlayer = 0, todayLowNet = 0, todayLowNetPlayer = 0;
    std::vector<Player> players;

    bool operator==(const StoredLeague&) const = default;
};

inline StoredLeague stored(const LeagueData& l) {
    return {l.maxPlayers,     l.gamesPerPlayer,       l.reservedValue, l.highestPlayer,
            l.defaultRating,  l.defaultSlope,         l.pageHeading,   l.handicapFraction,
            l.seasonLowGross, l.seasonLowGrossPlayer, l.seasonLowNet,  l.seasonLowNetPlayer,
            l.todayLowGross,  l.todayLowGrossPlayer,  l.todayLowNet,   l.todayLowNetPlayer,
            l.players};
}

inline void PrintTo(const StoredLeague& l, std::ostream* os) {
    *os << "\n  settings " << l.maxPlayers << " x " << l.gamesPerPlayer << ", reserved " << l.reservedValue
        << ", highest " << l.highestPlayer << ", rating " << l.defaultRating << ", slope " << l.defaultSlope
        << ", heading \"" << l.pageHeading << "\", fraction " << l.handicapFraction;
    *os << "\n  season lows " << l.seasonLowGross << " (" << l.seasonLowGrossPlayer << ") " << l.seasonLowNet << " ("
        << l.seasonLowNetPlayer << "), today's " << l.todayLowGross << " (" << l.todayLowGrossPlayer << ") "
        << l.todayLowNet << " (" << l.todayLowNetPlayer << ")";
    *os << "\n  " << l.players.size() << " player slots";
    for (std::size_t p = 0; p < l.players.size(); ++p) {
        const Player& pl = l.players[p];
        if (pl.name.empty() && pl.games.empty() && pl.maxIndex == 0.0F) continue;
        *os << "\n  " << p << " \"" << pl.name << "\" max " << pl.maxIndex << ":";
        for (const Game& g : pl.games) *os << " " << g.score << "/" << g.rating << "/" << g.slope << "/" << g.date;
    }
}

}  // namespace scorvale::test
