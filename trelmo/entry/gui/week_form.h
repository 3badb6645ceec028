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
class HoleRow;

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
    // The player's row whose holes the hole row shows; -1 while it is closed.
    int holesShownFor() const { return holeRow_; }

    WeekSheet sheet;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::WeekScores& ui() const { return *ui_; }
    std::unique_ptr<Ui::WeekScores> ui_;
    std::vector<QLineEdit*> boxes_;
    std::unique_ptr<TeeChoiceBox> tees_;
    std::unique_ptr<HoleRow> holes_;
    int holeRow_ = -1;
    int scoreRow_ = -1;  // the player's row whose score box last had the focus

    // The next (or, `up`, the previous) row after `row` not yet entered; -1 for none.
    int openRow(int row, bool up) const;
    // "Hole by hole" offered while a tee of the library is picked.
    void teePicked(bool picked);
    // Opens the row for every player not yet entered, the scores then their
    // holes' totals; closed, the scores are typed again.
    void useHoles(bool on);
    // The hole row shows (and takes) the holes of `row`.
    void showHolesOf(int row);
    // Enter after the last hole: the next player's first hole, or "&Save".
    bool holesDone();
};

// Shows the window for every player in use and enters the filled rows on
// "&Save" (as often as the user likes) until "&Close" or Esc.
void weekScores(App& app);

}  // namespace scorvale::gui
