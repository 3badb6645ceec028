// The "Week's Scores" window of the player's menu: one league night's gross
// scores typed in a grid, entered together through the score entry.
#pragma once

#include <memory>
#include <vector>

#include "courses/course_library.h"
#include "entry/week_scores.h"
#include "ui/app.h"
#include "ui/dialogs.h"

class QLineEdit;
namespace Ui {
class WeekScores;
}  // namespace Ui

namespace scorvale::gui {

class TeeChoiceBox;

class WeekScoresForm : public Form {
public:
    explicit WeekScoresForm(App& app);
    ~WeekScoresForm() override;

    // The grid's score box of row `row` (0 for the lowest player number).
    QLineEdit* scoreBox(int row) const;
    // Reads the date, rating, slope and scores into the sheet.
    void readSheet();
    // Shows the sheet: entered rows with their figures and no longer
    // editable, refused rows with their reason.
    void showSheet();
    // The status line empty, as before anything was saved.
    void clearStatus();
    void focusClose();
    // The tee chosen from the course library; nullptr for the default course
    // (or when the data directory has no library).
    const Tee* pickedTee() const;

    WeekSheet sheet;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::WeekScores& ui() const { return *ui_; }
    std::unique_ptr<Ui::WeekScores> ui_;
    std::vector<QLineEdit*> boxes_;
    std::unique_ptr<TeeChoiceBox> tees_;
};

// Shows the window for every player in use and enters the filled rows on
// "&Save" (as often as the user likes) until "&Close" or Esc.
void weekScores(App& app);

}  // namespace scorvale::gui
