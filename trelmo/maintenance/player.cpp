#include "maintenance/player.h"

#include "league/hole_scores.h"
#include "league/numbers.h"
#include "league/text_encoding.h"

namespace scorvale {

Message noPlayersMessage() { return {"There are no players in the current file!", "Sorry!", Icon::none, Buttons::ok}; }

std::string renamePrompt(const std::string& selectedName) { return "New name for " + selectedName; }

bool applyRename(LeagueData& league, Int16 player, const std::string& typed) {
    if (typed.empty() || !league.validPlayer(player) || firstUnkeptCharacter(typed)) return false;
    league.player(player).name = typed;
    return true;
}

Message renameCancelledMessage() {
    return {"No name entered, so name change cancelled.", "Operation cancelled", Icon::none, Buttons::ok};
}

std::string maxIndexQuestion(const std::string& selectedName) { return "New maximum index for " + selectedName; }

std::string currentMaxIndexText(const LeagueData& league, Int16 player) {
    return generalText(league.validPlayer(player) ? league.player(player).maxIndex : 0.0F,
                       league.regional.decimalSeparator);
}

bool applyNewMaxIndex(LeagueData& league, Int16 player, const std::string& typed) {
    if (typed.empty() || !league.validPlayer(player)) return false;
    // The box shows the regional separator, so it is read back with it too.
    league.player(player).maxIndex = typedReal(toDecimalPoint(typed)).value_or(0.0F);
    return true;
}

Message maxIndexCancelledMessage() {
    return {"No maximum entered, so change cancelled.", "Operation cancelled", Icon::none, Buttons::ok};
}

void deletePlayerSlot(LeagueData& league, Int16 player) {
    if (!league.validPlayer(player)) return;
    Player& p = league.player(player);
    p.name.clear();
    p.maxIndex = 0.0F;
    p.clearGames();
    league.highestPlayer = league.findHighestPlayer();
}

}  // namespace scorvale
