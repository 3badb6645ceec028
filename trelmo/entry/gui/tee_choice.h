// The course library's tees offered on a score form, so that a game's rating
// and slope are picked rather than typed; typing them still works.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "courses/course_library.h"
#include "entry/score_entry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace scorvale::gui {

class TeeChoiceBox {
public:
    // Fills `box` with a first entry for the league's default course, then
    // the data directory's tees as "Course – Tee". Without a tee to offer
    // (no library, or one that does not read: the course form tells why) the
    // box's row is hidden and the form closes up, as it was before there were
    // tees. A user's pick calls `picked` with the tee's choice, or nullptr
    // for the default course.
    TeeChoiceBox(QComboBox* box, const std::string& dataDir, std::function<void(const TeeChoice*)> picked);
    TeeChoiceBox(const TeeChoiceBox&) = delete;
    TeeChoiceBox& operator=(const TeeChoiceBox&) = delete;

    bool offered() const { return !choices_.empty(); }
    // The picked tee's course; nullptr for the default course.
    const Course* pickedCourse() const;
    // The tee picked; nullptr for the default course.
    const Tee* pickedTee() const;
    // Back to the default course, without calling back.
    void reset();

private:
    const TeeChoice* pickedChoice() const;

    QComboBox* box_;
    CourseLibrary library_;
    std::vector<TeeChoice> choices_;
};

// A round typed hole by hole on a score form: under the tee's row, a box
// per hole of the picked tee (txtHole_1 ..), with the hole's number and par
// above it. Opening the row moves the controls below it down and makes the
// form as much taller; closing it puts them back, so a form whose row is
// never opened is as it was. Enter in a hole moves to the next; after the
// last it goes to `pastLast`, or when that declines, to the form as Enter
// in any field does.
class HoleRow : public QObject {
public:
    // `tees` is the tee box the row opens under, Tab reaching the holes from
    // `tabFrom`; `changed` is called when the user changes a hole's text.
    HoleRow(QWidget* tees, QWidget* tabFrom, std::function<void()> changed, std::function<bool()> pastLast = {});
    HoleRow(const HoleRow&) = delete;
    HoleRow& operator=(const HoleRow&) = delete;

    // Opens the row with a box per hole of `tee`, all empty; the caption,
    // when given, stands left of the boxes.
    void open(const Course& course, const Tee& tee);
    void close();
    bool isOpen() const { return holes_ > 0; }
    void setCaption(const QString& caption);

    // The row's tee and texts as the engine reads them.
    HoleFields fields() const;
    std::vector<std::string> texts() const;
    void setTexts(const std::vector<std::string>& texts);
    // The total so far as the score field shows it: empty while no hole reads.
    QString totalText() const;
    QLineEdit* box(int hole) const;  // from 1
    // Holes that are shown but no longer typed (an entered game's).
    void setReadOnly(bool readOnly);
    void focusHole(int hole);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setOpenHeight(int height);

    QWidget* tees_;
    QWidget* tabFrom_;
    QWidget* form_;
    QWidget* row_;
    QLabel* caption_;
    std::array<QLineEdit*, roundHoles> boxes_{};
    std::array<QLabel*, roundHoles> numbers_{};
    std::array<QLabel*, roundHoles> pars_{};
    std::function<void()> changed_;
    std::function<bool()> pastLast_;
    HoleFields tee_;
    int holes_ = 0;
    int step_ = 0;  // how far the controls below were moved down
};

}  // namespace scorvale::gui
