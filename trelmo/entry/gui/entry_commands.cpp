#include "entry/gui/entry_commands.h"

#include "app/gui/main_menu.h"
#include "entry/gui/player_menu.h"
#include "reports/gui/report_forms.h"

namespace scorvale::gui {

void wireEntryAndReports(App& app, MainMenu& menu) {
    menu.playerMenu = [&app] { showPlayerMenu(app); };
    menu.displayPlayerData = [&app] { displayPlayerData(app); };
}

}  // namespace scorvale::gui
