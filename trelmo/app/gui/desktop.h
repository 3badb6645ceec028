// What the desktop program takes from the system it runs on: its
// directories, today's date, the regional settings, starting programs and
// the browser.
#pragma once

#include <string>

#include "startup/startup.h"
#include "ui/app.h"

namespace scorvale::gui {

class MainMenu;

// Start-up's windows: the title page, the league file choice and, when the
// data directory cannot be made, a directory the user picks.
class GuiStartup : public StartupUi {
public:
    explicit GuiStartup(App& app) : app_(app) {}
    void showTitlePage() override;
    bool chooseLeagueFile() override;
    std::optional<std::string> pickDataDirectory() override;

private:
    App& app_;
};

Desktop systemDesktop();
StartupEnv systemStartupEnv();
Regional systemRegional();
// The user manual built into the program.
std::string shippedManual();
// Connects the main menu's commands to the parts of the program that do them.
void wireCommands(App& app, MainMenu& menu);

}  // namespace scorvale::gui
