// The handicap chart window, from the player's menu.
#pragma once

#include <functional>
#include <string>

#include "app/gui/app.h"
#include "app/gui/dialogs.h"
#include "ui_HandicapChart.h"

namespace scorvale::gui {

class HandicapChartForm : public Form {
public:
    HandicapChartForm(App& app, HandicapHistory history);
    Ui::HandicapChart ui;
    // Writes the chart as PNG; false (after telling the user) when it cannot.
    bool saveAs(const std::string& path);
    // Where "Save as PNG..." writes; empty when the user cancelled.
    std::function<QString()> pickFile;

private:
    App& app_;
};

// Chooses a player and shows the chart until "Close".
void showHandicapChart(App& app);

}  // namespace scorvale::gui
