#include "entry/entry_commands.h"

#include "app/main_menu.h"

namespace scorvale::gui {

void wireEntryAndReports(App& app, MainMenu& menu) {
    (void)app;
    (void)menu;
}

}  // namespace scorvale::gui
