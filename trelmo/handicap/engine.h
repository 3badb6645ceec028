// The handicap engine: handicap index, course handicap and net score of any
// game, computed afresh from the games before it. Keeps no data of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "league/dates.h"
#include "league/file_system.h"
#include "league/league_data.h"
#include "league/result.h"

namespace scorvale {

// The classic rule's course handicaps lie in this range, whatever the games.
inline constexpr Int16 classicLowestCourse = -3;
inline constexpr Int16 classicHighestCourse = 40;
// Differentials are scaled to a course of this slope, and a course handicap
// scales the index from it.
inline constexpr float standardSlope = 113.0F;
// The classic rule weighs only the latest this many earlier games, and its
// index is this share of the average of the differentials that count.
inline constexpr int classicWindowGames = 20;
inline constexpr double classicIndexShare = 0.96;

struct Handicap {
    float index = 0.0F;    // handicapIndex
    Int16 course = 0;      // courseHandicap: -3..40 by the classic rule, the playing handicap by WHS
    bool noIndex = false;  // WHS: too few scores for an index yet (index and handicap 0)
};

// Nine-hole games under the classic rule. A player's games played hole by
// hole over nine holes (a 9-hole tee, or the front or back nine of an
// 18-hole tee) pair in slot order, the order played: his first and second
// nines, his third and fourth, and so on. A pair is one 18-hole score,
// placed at its second nine's slot: the two nines' adjusted gross added
// (each held by the 9-hole bands at a 9-hole course handicap, half the
// index it was played off to the tenth, a half up, at the nine's slope), the
// two ratings added and the two slopes averaged with a half up
// (combineNines; a nine's rating counts to the tenth, its slope to the
// whole). The first nine of a pair, and a last nine still without its
// second, give no differential of their own.
// For such a player the window of a game is the latest up to 20 scores
// before it, not slots: every other slot gives one score as before (an
// 18-hole game, or an empty slot past the stored games), a pair one at its
// second nine, a lone nine none. So a pair counts in the window of a game
// only once its second nine is before that game, and a window may reach
// back past 20 slots; how many count follows from the number of scores in
// it. When a pair counts, both its nines are marked as counted. A nine is
// played off a 9-hole course handicap (half the index, as above): the
// course handicap shown with it and its net score are the 9-hole ones, and
// it sets no low-score record, which are 18-hole scores (setsRecords). A
// player without 9-hole games computes as he always has.
// In a nine-hole league (its setting) the nines do not pair: each counts on
// its own like any game, held by the 9-hole bands at the course handicap of
// its own index, which there is a 9-hole one.
// Under the World Handicap System nines pair by that system's own method
// (handicap/whs.h), in a nine-hole league too, where a game entered by its
// total is a nine as well.
//
// Handicap of game slot `game` (1..gamesPerPlayer + 1) of `player`, from the
// latest up to 20 games in the slots before it, under the league's rules.
// The classic rule's plain way, its exchange sort on every call: the pass
// below is held to it.
Handicap handicapFor(const LeagueData& league, int player, int game);

// Whether a stored game, with its hole line (or nullptr), can lower the
// low-score records, which are 18-hole scores: every game but a nine,
// except in a nine-hole league, under either rule.
bool setsRecords(const LeagueData& league, const GameHoles* line);

// A player's stored games: slots 1, 2, ... before the first whose gross is
// 0. None for an invalid player.
int storedGameCount(const LeagueData& league, int player);

// A nine's place among the scores its player's handicap is made of.
enum class NineState {
    none,       // no nine, or one that counts on its own (a nine-hole league under the classic rule)
    paired,     // paired with another nine
    waiting,    // still without a partner: counts nowhere yet
    discarded,  // no partner came before it was too old to count
};

// One stored game as a player's pass gives it.
struct GameHandicap {
    float index = 0.0F;    // the index in force for the game, from the games before it
    Int16 course = 0;      // the course handicap for the game
    Int16 net = 0;         // netScoreFor(gross, course, handicapFraction); WHS: gross - course
    bool counted = false;  // counts in the current index (the reports' "#")
    bool noIndex = false;  // WHS: played before the player had an index
    Int16 adjusted = 0;    // what its differential counts: the adjusted gross if played hole by hole, else the gross
    NineState nine = NineState::none;
};

// Everything the reports, the command line and the records need of one
// player, worked out in one pass over the games.
struct PlayerHandicaps {
    Int16 gameCount = 0;                  // stored games: slots 1..gameCount
    std::vector<GameHandicap> games;      // game g at g - 1; empty for PassScope::current
    Handicap current;                     // game gameCount + 1: the current index and handicap
    std::optional<DateReader> dates;      // World Handicap System: each date read once over the players
    std::vector<const GameHoles*> holes;  // each game's holes (holesOfPlayerGames); storage reused
    // Game g's line (from 0), or nullptr; none at all for a league without holes.
    const GameHoles* line(std::size_t g) const { return g < holes.size() ? holes[g] : nullptr; }
};

// The first game with the lowest net among those that set records (the
// reports' "*"); none when no game does.
std::optional<std::size_t> lowestNetGame(const LeagueData& league, const PlayerHandicaps& pass);

enum class PassScope {
    everyGame,  // every game, its net score and marks, and the current handicap
    current,    // only the current handicap
};

// The pass under the league's rules. `out` is refilled (its storage is
// reused from player to player). An invalid player gives no games.
void playerHandicaps(const LeagueData& league, int player, PlayerHandicaps& out,
                     PassScope scope = PassScope::everyGame);

// The classic rules' pass: each figure exactly as handicapFor, netScoreFor
// and markIndexGames give it, with every game's differential worked out once
// and the earlier games kept in key order as the window slides; the rule's
// exchange sort only where equal keys could make a difference.
void classicHandicaps(const LeagueData& league, int player, PlayerHandicaps& out, PassScope scope);

// For the records under the classic rules: a net score that a stored game's
// net is never below, from running sums of the differentials instead of the
// sorted earlier games. The differentials that count are the lowest m of the
// window, so their sum is at most that of the latest m, and a net falls as
// the course handicap grows; engine.cpp shows why the room it leaves for
// the rounding suffices. Working out every game's handicap instead (the
// pass) costs the records about eight times as much.
class ClassicNetFloor {
public:
    // Takes the player's first `games` stored games (the caller has counted
    // them); false when they cannot be bounded (a differential that is not a
    // finite number).
    bool start(const LeagueData& league, int player, int games);
    // Stored game k of the player (1-based): its net is at least this.
    Int16 lowestNet(int k) const;

private:
    const LeagueData* league_ = nullptr;
    const std::vector<Game>* games_ = nullptr;
    float maxIndex_ = 0.0F;
    int counted_[classicWindowGames + 1] = {};   // how many count of b earlier games, from 20 on the same
    double share_[classicWindowGames + 1] = {};  // 0.96 / m, the index's share of a sum of m
    std::vector<double> sums_;                   // element j: the differentials of games 1..j
    std::vector<double> magnitude_;              // the same of their magnitudes
};

// The World Handicap System's pass: each game played off the index after the
// game before it, its handicap the playing handicap at its own rating and
// slope, its net gross minus that; the current handicap at the league's
// default rating and slope; "counted" marks the differentials of the
// current index.
void whsHandicaps(const LeagueData& league, int player, PlayerHandicaps& out, PassScope scope);

// Handicaps of games 1..gameCount + 1 of `player` into `out` (element g - 1
// for game g), from the pass. Empty for an invalid player.
void handicapsOfPlayer(const LeagueData& league, int player, std::vector<Handicap>& out);

// The record-based form: reads currentPlayer and currentGame, writes
// handicapIndex, courseHandicap and noHandicapIndex.
void computeHandicap(LeagueData& league);

// Net score from a gross score and a course handicap.
Int16 netScoreFor(Int16 gross, Int16 courseHandicap, float handicapFraction);
// Net score with the record's current courseHandicap, under the league's
// rules (by WHS the handicap already holds the percentage).
Int16 netScore(const LeagueData& league, Int16 gross);

// Clears usedForIndex, then marks the games counted in the index of game
// n + 1 of currentPlayer.
void markIndexGames(LeagueData& league, Int16 n);

// The use-all-games switch lives in the data directory as UseAll.dat.
inline constexpr const char* useAllFileName = "UseAll.dat";
bool useAllGamesFlag(const std::string& dataDir);
// Creates (one line "X") or deletes the flag file; a missing file on delete
// is no error. Fails when the file could not be written or stays behind.
Result<> setUseAllGamesFlag(const std::string& dataDir, bool on, FileOps& ops = realFileOps());

}  // namespace scorvale
