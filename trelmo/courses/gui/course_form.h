// The course library's form, CourseForm: the data directory's courses and
// their tees added, corrected and deleted, saved together on "&Ok".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "courses/course_library.h"
#include "ui/app.h"
#include "ui/dialogs.h"
#include "ui/file_menu.h"

namespace Ui {
class CourseForm;
}  // namespace Ui

namespace scorvale::gui {

class CourseForm : public Form {
public:
    // Shows `library`, its first course and tee chosen.
    CourseForm(App& app, const CourseLibrary& library);
    ~CourseForm() override;

    // The library as typed, checked by the engine; the first problem is told
    // and the form points at its field. Nothing when it has a problem.
    std::optional<CourseLibrary> typedLibrary();
    // The courses shown (the form's own copy, kept until saved).
    int courseCount() const { return static_cast<int>(courses_.size()); }

private:
    struct TypedCourse {
        std::string name;
        std::vector<TeeFields> tees;
    };

    void showCourses();
    void chooseCourse(int course);
    void chooseTee(int tee);
    // The shown tee's fields into the copy.
    void keepTee();
    void showTee();
    void showHoles(int holes);
    void showParTotals();
    void addCourse();
    void deleteCourse();
    void addTee();
    void deleteTee();
    void pointAt(const CourseProblem& problem);

    App& app_;
    std::unique_ptr<Ui::CourseForm> ui_;
    std::vector<TypedCourse> courses_;
    int course_ = -1;  // shown, or -1
    int tee_ = -1;
};

// Shows the data directory's library until it is saved (true) or the form
// is cancelled. A library file this program cannot read is told and left
// alone: the form is not shown.
bool editCourses(App& app);

// Adds "&Courses…" to the main menu's file menu.
void wireCourses(App& app, FileMenuPlace& menu);

}  // namespace scorvale::gui
