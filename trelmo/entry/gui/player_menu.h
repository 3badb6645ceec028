// The player's menu: the season's and today's records, and the way to a
// player's scores and to the score form.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "ui/app.h"
#include "ui/dialogs.h"

namespace Ui {
class PlayerMenu;
}  // namespace Ui

namespace scorvale::gui {

class PlayerMenuForm : public Form {
public:
    explicit PlayerMenuForm(App& app);
    ~PlayerMenuForm() override;
    // The season's and today's records, one line each.
    void setRecordLines(const std::array<std::string, 4>& lines);

private:
    Ui::PlayerMenu& ui() const { return *ui_; }
    std::unique_ptr<Ui::PlayerMenu> ui_;
    void seeScores();
    void addScores();
    void weekScores();
    void quit();
    App& app_;
};

// Shows the player's menu with its four record lines and hides the main menu.
// The menu's buttons do the rest; "&Quit" saves and returns to the main menu.
void showPlayerMenu(App& app);

}  // namespace scorvale::gui
