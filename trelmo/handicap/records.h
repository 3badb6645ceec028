// Low-score records: the season's and today's lowest gross and net scores.
// A record moves only to a strictly lower value.
#pragma once

#include "league/league_data.h"
#include "league/messages.h"
#include "league/result.h"

namespace scorvale {

// Sets the four records against a game of `player`, each only when strictly
// lower; today's two only when `todays`.
void lowerRecords(LeagueData& league, int player, Int16 gross, Int16 net, bool todays);

// Only the two net records (a corrected rating changes no gross score).
void lowerNetRecords(LeagueData& league, int player, Int16 net, bool todays);

// The usual sequence for a stored game: sets currentPlayer and currentGame,
// computes its handicap (left in the working fields) and net score, and sets
// gross and net against the records, today's two only for today's game.
// Returns the net score.
Int16 lowerRecordsForGame(LeagueData& league, int player, int game);

// All four records afresh from every stored game.
void recomputeLowScores(LeagueData& league);

// All four records to none; holders stay as they were.
void resetLowScores(LeagueData& league);

// The game is today's game of the open league (its date reads as the
// calendar day of league.today).
bool todaysGame(const LeagueData& league, std::string_view dateText);

// Puts every player's games into date order with the exchange sort. On a
// date that does not read, stops there (the exchanges made stay); the
// failure's reason is the abort message's text.
Result<> sortGameDates(LeagueData& league);
// The message that tells why the sort stopped.
Message dateSortAbortMessage(const Failure& failure);

}  // namespace scorvale
