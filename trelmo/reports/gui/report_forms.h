// The report options dialog, the report windows ShortForm and PlayerReport,
// and the report commands that run the engine's report on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reports/report_run.h"
#include "ui/app.h"
#include "ui/dialogs.h"

class QLabel;

namespace Ui {
class DisplayFormat;
class ShortForm;
class PlayerReport;
}  // namespace Ui

namespace scorvale::gui {

// Kept for the whole run so its choices stay set for the next report.
class DisplayFormatForm : public Form {
public:
    explicit DisplayFormatForm(DialogState& state);
    ReportOptions options() const;
    // The alphabetical order is a choice only for all players.
    void offerAlphabetical(bool offered);
    void focusOk();
    ~DisplayFormatForm() override;

private:
    Ui::DisplayFormat& ui() const { return *ui_; }
    std::unique_ptr<Ui::DisplayFormat> ui_;
};

// The short flow's window, filled afresh for each player.
class ShortFormForm : public Form {
public:
    explicit ShortFormForm(DialogState& state);
    // The print heading (its carriage return shown as a line break), the
    // explanation lines and the grid: cell 1 and its copies, five to a row;
    // more rows than the window holds scroll.
    void fill(const ShortFormView& view);
    void fillNoScores(const std::string& text);
    // Cell g (1..count), nullptr beyond.
    QLabel* cell(int g) const;
    int cellCount() const { return static_cast<int>(cells_.size()); }
    void focusOk();
    ~ShortFormForm() override;

private:
    Ui::ShortForm& ui() const { return *ui_; }
    std::unique_ptr<Ui::ShortForm> ui_;
    std::vector<QLabel*> cells_;
};

// Stays loaded for the run; emptied for each player.
class PlayerReportForm : public Form {
public:
    explicit PlayerReportForm(DialogState& state);
    // The screen heading and the rows, in place of what was there.
    void fill(const LongFormView& view);
    // No rows, the text in the heading's place.
    void fillNoScores(const std::string& text);
    void focusOk();
    ~PlayerReportForm() override;

private:
    Ui::PlayerReport& ui() const { return *ui_; }
    std::unique_ptr<Ui::PlayerReport> ui_;
};

// The report options for the selection (0: all players), then the
// report to the screen, Report.txt in the data directory and the printer as
// chosen. Cancel in the options ends it with nothing shown or written.
void reportPlayerScores(App& app, Int16 selection);

// The main menu's "&Display player data": the player selection (with
// "*** ALL ***") and a report, again and again until the selection is
// cancelled.
void displayPlayerData(App& app);

}  // namespace scorvale::gui
