#include "maintenance/maintenance_commands.h"

#include "app/main_menu.h"

namespace scorvale::gui {

void wireMaintenance(App& app, MainMenu& menu) {
    (void)app;
    (void)menu;
}

}  // namespace scorvale::gui
