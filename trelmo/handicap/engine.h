// The handicap engine: handicap index, course handicap and net score of any
// game, computed afresh from the games before it. Keeps no data of its own.
#pragma once

#include <string>
#include <vector>

#include "league/league_data.h"

namespace scorvale {

struct Handicap {
    float index = 0.0F;    // handicapIndex
    Int16 course = 0;      // courseHandicap, -3..40
};

// Handicap of game slot `game` (1..gamesPerPlayer + 1) of `player`, from the
// latest up to 20 games in the slots before it.
Handicap handicapFor(const LeagueData& league, int player, int game);

// Handicaps of games 1..gameCount + 1 of `player` into `out` (element g - 1
// for game g), each exactly as handicapFor gives it, but with every game's
// differential worked out once and the earlier games kept in order as they
// slide: for listing all of a player's games. Empty for an invalid player.
void handicapsOfPlayer(const LeagueData& league, int player, std::vector<Handicap>& out);

// The record-based form: reads currentPlayer and currentGame, writes
// handicapIndex and courseHandicap.
void computeHandicap(LeagueData& league);

// Net score from a gross score and a course handicap.
Int16 netScoreFor(Int16 gross, Int16 courseHandicap, float handicapFraction);
// Net score with the record's current courseHandicap.
Int16 netScore(const LeagueData& league, Int16 gross);

// Clears usedForIndex, then marks the games counted in the index of game
// n + 1 of currentPlayer.
void markIndexGames(LeagueData& league, Int16 n);

// The use-all-games switch lives in the data directory as UseAll.dat.
inline constexpr const char* useAllFileName = "UseAll.dat";
bool useAllGamesFlag(const std::string& dataDir);
// Creates (one line "X") or deletes the flag file; a missing file on delete
// is no error. Returns false when the file could not be written.
bool setUseAllGamesFlag(const std::string& dataDir, bool on);

}  // namespace scorvale
