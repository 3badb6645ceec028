// Opening an existing league file or setting up a new one.
#pragma once

#include <string>

#include "ui/app.h"

namespace scorvale::gui {

// Repeats the choice until a league file is open. False only when the user
// cancelled while no league file was open (the program then ends).
bool chooseLeagueFile(App& app);

// The setup form for a new league of that name; false when cancelled.
bool newLeagueSetup(App& app, const std::string& name);

}  // namespace scorvale::gui
