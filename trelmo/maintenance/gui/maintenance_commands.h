// The main menu's file maintenance commands.
#pragma once

namespace scorvale::gui {

struct App;
class MainMenu;

// Connects "File &modification menu" and the "&Files" menu's back-up and
// retrieval.
void wireMaintenance(App& app, MainMenu& menu);

}  // namespace scorvale::gui
