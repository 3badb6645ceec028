// The player selection every command picks a player through.
#pragma once

#include <memory>

#include <QString>
#include <string>

#include "ui/app.h"
#include "ui/dialogs.h"

class QLabel;
class QListWidget;
namespace Ui {
class SelectPlayer;
}  // namespace Ui

namespace scorvale::gui {

class SelectPlayerForm : public Form {
public:
    explicit SelectPlayerForm(DialogState& state);
    ~SelectPlayerForm() override;
    // Closes up the lines above the list over the hidden ones (the title
    // line, the "*** ALL ***" hint), so no empty band is left.
    void fitLines();
    // The title line above the list; callers set it or hide it.
    QLabel* titleLine() const;
    QListWidget* list() const;
    // The hint that "*** ALL ***" is offered.
    void showAllHint(bool shown);

private:
    Ui::SelectPlayer& ui() const { return *ui_; }
    std::unique_ptr<Ui::SelectPlayer> ui_;
};

// The one SelectPlayer form of the run, loaded at its first use. A caller
// sets its title line (titleLine()) before choosePlayer, or hides it.
SelectPlayerForm& selectPlayerForm(App& app);

// What the user picked in the player selection.
struct PlayerChoice {
    Int16 player = -1;  // -1 cancelled (or no names), 0 all players, else the number
    std::string name;   // the entry as the list shows it; "*** ALL ***" for all
    bool cancelled() const { return player == -1; }
};

// Shows the names of the league (with "*** ALL ***" first when
// app.league.offerAllPlayers) and waits; returns the choice and leaves it
// in app.league (currentPlayer, and selectedPlayerName unless cancelled).
// The form is hidden on return.
PlayerChoice choosePlayer(App& app);

// choosePlayer with the title line and the "*** ALL ***" entry set first.
PlayerChoice choosePlayer(App& app, const QString& title, bool offerAll);

}  // namespace scorvale::gui
