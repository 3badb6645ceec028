// Adding a player, without windows: the free number, the questions' texts
// and the tests of every answer, and the storing of his earlier games.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "entry/score_entry.h"
#include "league/league_data.h"
#include "league/messages.h"

namespace scorvale {

// Lowest player number whose name is empty; nullopt when every slot is used.
std::optional<Int16> firstFreePlayer(const LeagueData& league);
// "All 20 slots in use. Cannot add new players." (title "Sorry!").
Message noFreeSlotMessage(const LeagueData& league);

std::string playerNumberPrompt(const LeagueData& league);
// A non-empty answer to the number question: the new player number, or the
// message that refuses it.
std::variant<Int16, Message> checkPlayerNumber(const LeagueData& league, const std::string& typed);

// A name passes when its first character, in upper case, has a code above
// 64 (letters and every character above 127) and the league's files can
// keep every character of it.
bool acceptablePlayerName(const std::string& name);
Message invalidNameMessage();
// Why a typed name is refused (a character the files cannot keep, named, or
// the invalid name); nullopt when it is acceptable.
std::optional<Message> playerNameRefusal(const std::string& name);

// Names the player at `number`; highestPlayer follows.
void nameNewPlayer(LeagueData& league, Int16 number, const std::string& name);

std::string maxIndexPrompt(const std::string& name);
// What the maximum index question starts with: the classic rule's 36.4, the
// World Handicap System's highest index, 54.0.
std::string_view maxIndexStartText(const LeagueData& league);
// The leading number of a non-empty answer; not tested for range.
void applyMaxIndex(LeagueData& league, Int16 number, const std::string& typed);

Message scoresInfoMessage(const std::string& name);
// "Player's score number 3?"
std::string earlierGameHeading(int gameNumber);

// The fields' tests in order, stopping at the first failure. A score below 1
// is refused too: a game with score 0 would end the player's games at the
// next save and lose the games typed after it.
std::variant<Game, Message> checkEarlierGame(const ScoreFields& fields, const Regional& regional);

// Stores `game` as the player's next game and lowers the records with it.
void storeEarlierGame(LeagueData& league, Int16 number, const Game& game);

}  // namespace scorvale
