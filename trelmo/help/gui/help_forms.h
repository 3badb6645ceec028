// The title page, the instructions window and the about box.
#pragma once

#include "ui/app.h"

namespace scorvale::gui {

// Shown at the first start only; waits for "&Ok".
void showTitlePage(App& app);
// TRELMO.TXT of the data directory, or the manual shipped with the program.
void showInstructions(App& app);
void showAboutBox(App& app);
// Opens the maker's web address in the user's browser.
void openWebSite(App& app);

}  // namespace scorvale::gui
