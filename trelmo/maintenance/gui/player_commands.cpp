// Adding, renaming and deleting players and changing a player's maximum
// index.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <optional>

#include "entry/gui/score_form.h"
#include "league/numbers.h"
#include "league/text_encoding.h"
#include "maintenance/add_player.h"
#include "maintenance/gui/maintenance_forms.h"
#include "maintenance/player.h"
#include "reports/gui/select_player.h"

namespace scorvale::gui {

void addPlayer(App& app) {
    LeagueData& league = app.league;
    const std::optional<Int16> free = firstFreePlayer(league);
    if (!free) {
        app.messages().show(noFreeSlotMessage(league));
        return;
    }

    Int16 number = 0;
    for (;;) {
        const InputResult r = inputText(app.dialogs, playerNumberPrompt(league), plainText(*free));
        if (r.outcome == 2) return;
        if (r.text.empty()) continue;
        const auto checked = checkPlayerNumber(league, r.text);
        if (const auto* refusal = std::get_if<Message>(&checked)) {
            app.messages().show(*refusal);
            continue;
        }
        number = std::get<Int16>(checked);
        break;
    }
    league.currentPlayer = number;

    std::string name;
    for (;;) {
        const InputResult r = inputText(app.dialogs, "Player's name?", "");
        if (r.outcome == 2) return;
        if (r.text.empty()) {
            QApplication::beep();
            continue;
        }
        if (const std::optional<Message> refusal = playerNameRefusal(r.text)) {
            app.messages().show(*refusal);
            continue;
        }
        name = r.text;
        break;
    }
    nameNewPlayer(league, number, name);

    for (;;) {
        const InputResult r = inputText(app.dialogs, maxIndexPrompt(name), std::string(maxIndexStartText(league)));
        // The player stays, without a maximum and without games; the next
        // save point writes him.
        if (r.outcome == 2) return;
        if (r.text.empty()) continue;
        applyMaxIndex(league, number, r.text);
        break;
    }

    app.messages().show(scoresInfoMessage(name));

    // The earlier games, oldest first, each handicapped from those before it.
    PlayerScoreInputForm form(app);
    for (int g = 1; g <= league.gamesPerPlayer; ++g) {
        form.resetFields(league);
        form.setHeading(earlierGameHeading(g));
        form.showCentred();
        form.focusField(1);
        for (;;) {
            if (waitCancelled(app.dialogs)) {
                form.hide();
                saveLeague(app);
                return;
            }
            const ScoreFields typed = form.fields();
            const auto checked = checkEarlierGame(typed, league.regional);
            if (const auto* refusal = std::get_if<Message>(&checked)) {
                app.messages().show(*refusal);
                continue;
            }
            storeEarlierGame(league, number, std::get<Game>(checked));
            break;
        }
    }
    form.hide();
    saveLeague(app);
}

namespace {

// The player selection without "*** ALL ***"; the title line hidden while it
// is open when asked. Nothing when no player was chosen.
std::optional<PlayerChoice> chooseOnePlayer(App& app, bool hideTitle) {
    QLabel* title = selectPlayerForm(app).titleLine();
    if (hideTitle) title->hide();
    app.league.offerAllPlayers = false;
    PlayerChoice choice = choosePlayer(app);
    if (hideTitle) title->show();
    if (choice.player <= 0 || choice.name.empty()) return std::nullopt;
    return choice;
}

}  // namespace

void renamePlayer(App& app) {
    const auto choice = chooseOnePlayer(app, true);
    if (!choice) return;
    LeagueData& league = app.league;
    const Int16 player = choice->player;
    const InputResult r = inputText(app.dialogs, renamePrompt(choice->name), choice->name);
    if (r.outcome == 1) {
        if (const std::optional<Message> refusal = unkeptCharacterMessage(r.text)) {
            app.messages().show(*refusal);
            return;
        }
    }
    if (r.outcome == 1 && applyRename(league, player, r.text)) {
        saveLeague(app);
    } else {
        app.messages().show(renameCancelledMessage());
    }
}

void setPlayerMaxIndex(App& app) {
    const auto choice = chooseOnePlayer(app, true);
    if (!choice) return;
    LeagueData& league = app.league;
    const Int16 player = choice->player;
    const InputResult r = inputText(app.dialogs, maxIndexQuestion(choice->name), currentMaxIndexText(league, player));
    if (r.outcome == 1 && applyNewMaxIndex(league, player, r.text)) {
        saveLeague(app);
    } else {
        app.messages().show(maxIndexCancelledMessage());
    }
}

void deletePlayer(App& app) {
    LeagueData& league = app.league;
    for (;;) {
        const auto choice = chooseOnePlayer(app, false);
        if (!choice) return;
        const Int16 player = choice->player;
        if (!askYesNo(app.messages(), "Delete " + league.playerName(player))) continue;
        // The records and the disk are brought up to date when the menu is
        // left.
        deletePlayerSlot(league, player);
        return;
    }
}

}  // namespace scorvale::gui
