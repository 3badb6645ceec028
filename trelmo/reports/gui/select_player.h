// The player selection every command picks a player through.
#pragma once

#include <QString>

#include "app/gui/app.h"
#include "app/gui/dialogs.h"
#include "ui_SelectPlayer.h"

namespace scorvale::gui {

class SelectPlayerForm : public Form {
public:
    explicit SelectPlayerForm(DialogState& state);
    Ui::SelectPlayer ui;
};

// The one SelectPlayer form of the run, loaded at its first use. A caller
// sets its title line (ui.Label1) before choosePlayer, or hides it.
SelectPlayerForm& selectPlayerForm(App& app);

// Shows the names of the league (with "*** ALL ***" first when
// app.league.offerAllPlayers) and waits. Sets and returns
// app.league.currentPlayer: -1 cancelled (or no names), 0 all players,
// otherwise the number of the player whose entry was chosen; sets
// selectedPlayerName unless cancelled. The form is hidden on return.
Int16 choosePlayer(App& app);

// choosePlayer with the title line and the "*** ALL ***" entry set first.
Int16 choosePlayer(App& app, const QString& title, bool offerAll);

}  // namespace scorvale::gui
