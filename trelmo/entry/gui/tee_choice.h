// The course library's tees offered on a score form, so that a game's rating
// and slope are picked rather than typed; typing them still works.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "courses/course_library.h"

class QComboBox;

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
    // The tee picked; nullptr for the default course.
    const Tee* pickedTee() const;
    // Back to the default course, without calling back.
    void reset();

private:
    QComboBox* box_;
    CourseLibrary library_;
    std::vector<TeeChoice> choices_;
};

}  // namespace scorvale::gui
