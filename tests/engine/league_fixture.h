// A small in-memory league for tests: settings, players with their games,
// and a messenger that records what it is shown and answers from a script.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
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

}  // namespace scorvale::test
