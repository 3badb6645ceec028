// The main menu's score entry and report commands.
#pragma once

namespace scorvale::gui {

struct App;
class MainMenu;

// Connects "&Player's menu" and "&Display player data".
void wireEntryAndReports(App& app, MainMenu& menu);

}  // namespace scorvale::gui
