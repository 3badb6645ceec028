#include "maintenance/maintenance_commands.h"

#include "app/main_menu.h"
#include "maintenance/maintenance_forms.h"

namespace scorvale::gui {

void wireMaintenance(App& app, MainMenu& menu) {
    menu.fileModification = [&app] { showFileModification(app); };
    menu.backup = [&app](int mode) { showBackupForm(app, mode); };
}

}  // namespace scorvale::gui
