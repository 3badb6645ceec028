// The file modification menu and its commands, and the backup form.
#pragma once

#include <QWidget>

#include "maintenance/backup.h"
#include "ui/app.h"

namespace scorvale::gui {

// Places and shows the file modification menu and hides the main menu.
void showFileModification(App& app);
// The menu's form (created on first use).
QWidget* fileModForm(App& app);

// The commands of the menu, in its order.
void askCourseRating(App& app);
void askCourseSlope(App& app);
void addPlayer(App& app);
void renamePlayer(App& app);
void setPlayerMaxIndex(App& app);
void deletePlayer(App& app);
void correctPlayerGames(App& app);
void sortAllGameDates(App& app);
void changePageHeading(App& app);
void askHandicapPercentage(App& app);
// The league's handicap rules, the par for WHS, and the offer of 20 game
// slots to a WHS league with fewer.
void askHandicapRules(App& app);
// The two forms that finish their work by their own buttons.
void showUseAllForm(App& app);
void showMaxPlayersForm(App& app);
// Records afresh, save, history, and back to the main menu.
void exitFileModification(App& app);

// "Back up data" and "Retrieve data".
void showBackupForm(App& app, BackupMode mode);

}  // namespace scorvale::gui
