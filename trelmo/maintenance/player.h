// Corrections of a player as a whole, without windows: rename, the maximum
// index and deletion.
#pragma once

#include <string>

#include "league/league_data.h"
#include "league/messages.h"

namespace scorvale {

Message noPlayersMessage();  // "There are no players in the current file!"

std::string renamePrompt(const std::string& selectedName);
// A non-empty answer becomes the name, exactly as typed; false (and the
// "Operation cancelled" message to show) for an empty one. A name with a
// character the league's files cannot keep is not taken either (false): the
// caller shows unkeptCharacterMessage (league/text_encoding.h) first.
bool applyRename(LeagueData& league, Int16 player, const std::string& typed);
Message renameCancelledMessage();

std::string maxIndexQuestion(const std::string& selectedName);
std::string currentMaxIndexText(const LeagueData& league, Int16 player);
bool applyNewMaxIndex(LeagueData& league, Int16 player, const std::string& typed);
Message maxIndexCancelledMessage();

// Clears the slot (name, maximum index and every game) and finds
// highestPlayer again. The records are left as they are.
void deletePlayerSlot(LeagueData& league, Int16 player);

}  // namespace scorvale
