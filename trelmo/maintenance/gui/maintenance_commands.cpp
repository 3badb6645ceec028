#include "maintenance/gui/maintenance_commands.h"

#include "app/gui/main_menu.h"
#include "maintenance/gui/maintenance_forms.h"

namespace scorvale::gui {

void wireMaintenance(App& app, MainMenu& menu) {
    menu.fileModification = [&app] { showFileModification(app); };
    menu.backup = [&app](int mode) { showBackupForm(app, mode); };
}

}  // namespace scorvale::gui
