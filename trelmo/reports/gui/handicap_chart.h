// The handicap chart window, from the player's menu.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "reports/handicap_history.h"
#include "ui/app.h"
#include "ui/dialogs.h"

namespace Ui {
class HandicapChart;
}  // namespace Ui

namespace scorvale::gui {

class HandicapChartForm : public Form {
public:
    HandicapChartForm(App& app, HandicapHistory history);
    ~HandicapChartForm() override;
    // Writes the chart as PNG; false (after telling the user) when it cannot.
    bool saveAs(const std::string& path);
    // Where "Save as PNG..." writes; empty when the user cancelled.
    std::function<QString()> pickFile;

private:
    std::unique_ptr<Ui::HandicapChart> ui_;
    App& app_;
};

// Chooses a player and shows the chart until "Close".
void showHandicapChart(App& app);

}  // namespace scorvale::gui
