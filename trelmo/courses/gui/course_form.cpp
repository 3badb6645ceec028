/*
 * Keeps an editable copy of the library as text (courses_, one TypedCourse per course with a
 * TeeFields per tee), built with teeFields when the form opens and turned back with typedTee only
 * on "&Ok". The widgets show one tee at a time, and keepTee writes them back into the copy before
 * any change of course or tee, any add or delete, and typedLibrary, so course_ and tee_ must still
 * name the shown tee when it runs. When the form sets its own list and combo selections, their
 * signals are blocked so chooseCourse and chooseTee are not entered again. editCourses loops on Ok
 * until the library passes libraryProblem and saveCourseLibrary succeeds, or the form is
 * cancelled.
 */
#include "courses/gui/course_form.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

#include "ui_CourseForm.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

// Grid row 0 holds the pars and row 1 the stroke indexes.
enum GridRow { parRow, indexRow };

// A course or tee not named yet still needs a line in its list.
QString listText(const std::string& name) { return name.empty() ? u"(no name)"_s : toQ(name); }

// Combo index 1 is a 9-hole tee; every other index, including -1 for an empty combo, gives a full
// round.
int holesAt(int comboIndex) { return comboIndex == 1 ? nineHoles : roundHoles; }

}  // namespace

CourseForm::CourseForm(App& app, const CourseLibrary& library) : app_(app), ui_(std::make_unique<Ui::CourseForm>()) {
    ui_->setupUi(this);
    connectOkCancel(*this, ui_->cmdOk, ui_->cmdCancel, app.dialogs);

    // The grid gets a column for each hole of a full round once, here. A 9-hole tee only hides the
    // columns past its ninth, so every cell keeps an item and later setText and text calls never
    // meet a null item.
    QTableWidget* grid = ui_->grdHoles;
    grid->setRowCount(2);
    grid->setColumnCount(roundHoles);
    grid->setVerticalHeaderLabels({u"Par"_s, u"Stroke index"_s});
    for (int c = 0; c < roundHoles; ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::number(c + 1)));
        for (int r : {parRow, indexRow}) {
            auto* item = new QTableWidgetItem();
            item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, c, item);
        }
    }
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);

    // The library is copied as text so that a value typed wrong can stay on the form, as typed,
    // until it is corrected.
    for (const Course& course : library.courses) {
        TypedCourse typed{course.name, {}};
        for (const Tee& tee : course.tees) typed.tees.push_back(teeFields(tee));
        courses_.push_back(std::move(typed));
    }

    connect(ui_->lstCourses, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) chooseCourse(row);
    });
    connect(ui_->lstTees, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) chooseTee(row);
    });
    // The course name goes into the copy as it is typed, because keepTee copies only the tee's
    // fields.
    connect(ui_->txtCourseName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (course_ < 0) return;
        courses_[static_cast<std::size_t>(course_)].name = fromQ(text);
        ui_->lstCourses->item(course_)->setText(listText(fromQ(text)));
    });
    // Only the list's line follows the tee name here; keepTee copies the name into the tee.
    connect(ui_->txtTeeName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (tee_ >= 0) ui_->lstTees->item(tee_)->setText(listText(fromQ(text)));
    });
    connect(ui_->cboHoles, &QComboBox::currentIndexChanged, this, [this](int index) { showHoles(holesAt(index)); });
    // itemChanged also fires when showTee fills the grid, so the totals follow a newly shown tee
    // as well as typing.
    connect(ui_->grdHoles, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->row() == parRow) showParTotals();
    });
    connect(ui_->cmdAddCourse, &QPushButton::clicked, this, [this] { addCourse(); });
    connect(ui_->cmdDeleteCourse, &QPushButton::clicked, this, [this] { deleteCourse(); });
    connect(ui_->cmdAddTee, &QPushButton::clicked, this, [this] { addTee(); });
    connect(ui_->cmdDeleteTee, &QPushButton::clicked, this, [this] { deleteTee(); });

    // course_ is still -1 here, so showCourses selects no row, and chooseCourse then picks the
    // first course or blanks the form.
    showCourses();
    chooseCourse(courses_.empty() ? -1 : 0);
    centreForm(this);
}

CourseForm::~CourseForm() = default;

void CourseForm::showCourses() {
    // Without the blocker, clear and setCurrentRow would emit currentRowChanged and run
    // chooseCourse, keeping and reshowing tees in the middle of the rebuild.
    const QSignalBlocker quiet(ui_->lstCourses);
    ui_->lstCourses->clear();
    for (const TypedCourse& c : courses_) ui_->lstCourses->addItem(listText(c.name));
    ui_->lstCourses->setCurrentRow(course_);
}

void CourseForm::chooseCourse(int course) {
    // Must run before course_ and tee_ change: afterwards the shown widgets would be written into
    // the wrong tee or past the end of a course's tees.
    keepTee();
    course_ = course;
    tee_ = -1;
    {
        const QSignalBlocker quiet(ui_->lstCourses);
        ui_->lstCourses->setCurrentRow(course);
    }
    const bool shown = course >= 0;
    ui_->txtCourseName->setText(shown ? toQ(courses_[static_cast<std::size_t>(course)].name) : QString());
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->txtCourseName, ui_->lstTees, ui_->cmdAddTee, ui_->cmdDeleteCourse}) {
        w->setEnabled(shown);
    }
    {
        const QSignalBlocker quiet(ui_->lstTees);
        ui_->lstTees->clear();
        if (shown) {
            for (const TeeFields& t : courses_[static_cast<std::size_t>(course)].tees) {
                ui_->lstTees->addItem(listText(t.name));
            }
        }
    }
    // chooseTee(0) runs keepTee again, but tee_ is -1 by then, so it writes nothing.
    const bool hasTees = shown && !courses_[static_cast<std::size_t>(course)].tees.empty();
    if (hasTees) {
        chooseTee(0);
    } else {
        showTee();
    }
}

void CourseForm::chooseTee(int tee) {
    keepTee();
    tee_ = tee;
    {
        const QSignalBlocker quiet(ui_->lstTees);
        ui_->lstTees->setCurrentRow(tee);
    }
    showTee();
}

void CourseForm::showTee() {
    const bool shown = course_ >= 0 && tee_ >= 0;
    // With no tee shown, a default TeeFields blanks every field and shows the 18 columns.
    const TeeFields blank;
    const TeeFields& t =
        shown ? courses_[static_cast<std::size_t>(course_)].tees[static_cast<std::size_t>(tee_)] : blank;
    ui_->txtTeeName->setText(toQ(t.name));
    {
        // Blocked so the combo's handler does not run showHoles here as well; it runs once, below,
        // with the tee's own count.
        const QSignalBlocker quiet(ui_->cboHoles);
        ui_->cboHoles->setCurrentIndex(t.holes == nineHoles ? 1 : 0);
    }
    ui_->txtRating->setText(toQ(t.rating));
    ui_->txtSlope->setText(toQ(t.slope));
    ui_->txtFrontRating->setText(toQ(t.frontRating));
    ui_->txtFrontSlope->setText(toQ(t.frontSlope));
    ui_->txtBackRating->setText(toQ(t.backRating));
    ui_->txtBackSlope->setText(toQ(t.backSlope));
    for (int c = 0; c < roundHoles; ++c) {
        const auto at = static_cast<std::size_t>(c);
        // A TeeFields holds one text per hole, so a 9-hole tee's later columns are cleared and do
        // not keep the previous tee's values.
        ui_->grdHoles->item(parRow, c)->setText(at < t.par.size() ? toQ(t.par[at]) : QString());
        ui_->grdHoles->item(indexRow, c)->setText(at < t.strokeIndex.size() ? toQ(t.strokeIndex[at]) : QString());
    }
    showHoles(t.holes);
    // Each tee's card is typed from hole 1's par: Tab from the last rating
    // box goes there, not to where the last tee's card ended.
    ui_->grdHoles->setCurrentCell(parRow, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->txtTeeName, ui_->cboHoles, ui_->txtRating, ui_->txtSlope,
                                                      ui_->txtFrontRating, ui_->txtFrontSlope, ui_->txtBackRating,
                                                      ui_->txtBackSlope, ui_->grdHoles, ui_->cmdDeleteTee}) {
        w->setEnabled(shown);
    }
}

// Reads the pars from the grid, not the copy, so the sums follow typing before keepTee runs. The
// label is hidden when no tee is shown.
void CourseForm::showParTotals() {
    const int holes = holesAt(ui_->cboHoles->currentIndex());
    std::vector<std::string> par;
    for (int c = 0; c < holes; ++c) par.push_back(fromQ(ui_->grdHoles->item(parRow, c)->text()));
    ui_->lblParTotals->setText(toQ(parTotalsText(par, holes)));
    ui_->lblParTotals->setVisible(course_ >= 0 && tee_ >= 0);
}

void CourseForm::showHoles(int holes) {
    // For example, 9 holes hides columns 9 to 17, which are holes 10 to 18.
    for (int c = 0; c < roundHoles; ++c) ui_->grdHoles->setColumnHidden(c, c >= holes);
    showParTotals();
    // The front and back nine are an 18-hole tee's only.
    const bool nines = holes == roundHoles;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->txtFrontRating, ui_->txtFrontSlope, ui_->txtBackRating,
                                                      ui_->txtBackSlope}) {
        w->setVisible(nines);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->lblFront, ui_->lblFrontSlope, ui_->lblBack,
                                                      ui_->lblBackSlope, ui_->lblNines}) {
        w->setVisible(nines);
    }
}

void CourseForm::keepTee() {
    if (course_ < 0 || tee_ < 0) return;
    // A cell still being typed in holds its text in its editor until it is
    // left, and "&Ok" by its key does not leave it.
    QTableWidget* grid = ui_->grdHoles;
    // commitData is invoked by name and at once so the open cell editor's text reaches its item
    // before the grid is read. Otherwise the last cell typed would be lost when Ok is pressed by
    // its key.
    if (QWidget* editor = focusWidget(); editor != nullptr && grid->viewport()->isAncestorOf(editor)) {
        QMetaObject::invokeMethod(grid, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    }
    TeeFields& t = courses_[static_cast<std::size_t>(course_)].tees[static_cast<std::size_t>(tee_)];
    t.name = fromQ(ui_->txtTeeName->text());
    t.holes = holesAt(ui_->cboHoles->currentIndex());
    t.rating = fromQ(ui_->txtRating->text());
    t.slope = fromQ(ui_->txtSlope->text());
    // A 9-hole tee has no nines of its own; what was typed for them goes.
    const bool nines = t.holes == roundHoles;
    t.frontRating = nines ? fromQ(ui_->txtFrontRating->text()) : std::string();
    t.frontSlope = nines ? fromQ(ui_->txtFrontSlope->text()) : std::string();
    t.backRating = nines ? fromQ(ui_->txtBackRating->text()) : std::string();
    t.backSlope = nines ? fromQ(ui_->txtBackSlope->text()) : std::string();
    t.par.clear();
    t.strokeIndex.clear();
    // Only the tee's own holes are read: switching a tee from 18 to 9 holes drops what was typed
    // for holes 10 to 18.
    for (int c = 0; c < t.holes; ++c) {
        t.par.push_back(fromQ(ui_->grdHoles->item(parRow, c)->text()));
        t.strokeIndex.push_back(fromQ(ui_->grdHoles->item(indexRow, c)->text()));
    }
}

void CourseForm::addCourse() {
    keepTee();
    // The shown tee is kept already. tee_ = -1 keeps chooseCourse's keepTee from writing the
    // widgets into the new course, which has no tees to index.
    tee_ = -1;
    courses_.push_back({});
    // Set before showCourses so the rebuilt list makes the new row current.
    course_ = courseCount() - 1;
    showCourses();
    chooseCourse(course_);
    ui_->txtCourseName->setFocus();
}

void CourseForm::deleteCourse() {
    if (course_ < 0) return;
    // A reference into courses_, used only before the erase invalidates it.
    const std::string& name = courses_[static_cast<std::size_t>(course_)].name;
    if (!askYesNo(app_.messages(), "Delete the course \"" + name + "\" with its tees")) return;
    courses_.erase(courses_.begin() + course_);
    // Shows the course that moved into the deleted one's place, else the new last one, else none:
    // deleting index 2 of 3 gives min(2, 1) = 1, and deleting the only course gives -1.
    const int next = std::min(course_, courseCount() - 1);
    // Stops chooseCourse's keepTee from writing the deleted course's shown tee into whichever
    // course now has its index.
    tee_ = -1;
    course_ = next;
    showCourses();
    chooseCourse(next);
    ui_->lstCourses->setFocus();
}

void CourseForm::addTee() {
    if (course_ < 0) return;
    keepTee();
    TeeFields t;
    // A new tee has the default 18 holes, so it gets one empty par text and one empty index text
    // for each.
    t.par.assign(roundHoles, {});
    t.strokeIndex.assign(roundHoles, {});
    auto& tees = courses_[static_cast<std::size_t>(course_)].tees;
    tees.push_back(std::move(t));
    ui_->lstTees->addItem(listText({}));
    // The shown tee was kept above, so chooseTee's own keepTee is skipped.
    tee_ = -1;
    chooseTee(static_cast<int>(tees.size()) - 1);
    ui_->txtTeeName->setFocus();
}

void CourseForm::deleteTee() {
    if (course_ < 0 || tee_ < 0) return;
    auto& tees = courses_[static_cast<std::size_t>(course_)].tees;
    // The name is read from the widget, which can be ahead of the copy while it is being typed.
    const std::string name = fromQ(ui_->txtTeeName->text());
    if (!askYesNo(app_.messages(), "Delete the tee \"" + name + "\"")) return;
    tees.erase(tees.begin() + tee_);
    // The erased tee's widgets must not be kept into the tee that now has its index. chooseCourse
    // rebuilds the tee list and shows the first tee, if any.
    tee_ = -1;
    chooseCourse(course_);
    ui_->lstTees->setFocus();
}

std::optional<CourseLibrary> CourseForm::typedLibrary() {
    // Takes in what is typed on the shown tee; without it, the last edits would miss the check and
    // the save.
    keepTee();
    CourseLibrary library;
    for (const TypedCourse& typed : courses_) {
        // Courses and tees are converted in the form's order, so a problem's course and tee
        // indexes are also positions in courses_.
        Course course{typed.name, {}};
        for (const TeeFields& t : typed.tees) course.tees.push_back(typedTee(t));
        library.courses.push_back(std::move(course));
    }
    if (std::optional<CourseProblem> problem = libraryProblem(library)) {
        app_.messages().show(errorMessage(problem->text));
        pointAt(*problem);
        return std::nullopt;
    }
    return library;
}

void CourseForm::pointAt(const CourseProblem& problem) {
    // Indexes are range-checked before use. A course-level problem (tee -1) leaves the course's
    // first tee shown.
    if (problem.course >= 0 && problem.course < courseCount()) {
        chooseCourse(problem.course);
        const auto& tees = courses_[static_cast<std::size_t>(problem.course)].tees;
        if (problem.tee >= 0 && problem.tee < static_cast<int>(tees.size())) chooseTee(problem.tee);
    }
    QWidget* field = nullptr;
    switch (problem.field) {
        case CourseField::courseName:
            field = ui_->txtCourseName;
            break;
        case CourseField::teeName:
            field = ui_->txtTeeName;
            break;
        case CourseField::holes:
            field = ui_->cboHoles;
            break;
        case CourseField::rating:
            field = ui_->txtRating;
            break;
        case CourseField::slope:
            field = ui_->txtSlope;
            break;
        case CourseField::frontRating:
            field = ui_->txtFrontRating;
            break;
        case CourseField::frontSlope:
            field = ui_->txtFrontSlope;
            break;
        case CourseField::backRating:
            field = ui_->txtBackRating;
            break;
        case CourseField::backSlope:
            field = ui_->txtBackSlope;
            break;
        case CourseField::par:
        case CourseField::strokeIndex:
            ui_->grdHoles->setCurrentCell(problem.field == CourseField::par ? parRow : indexRow,
                                          problem.hole > 0 ? problem.hole - 1 : 0);
            field = ui_->grdHoles;
            break;
        case CourseField::tees:
            field = ui_->cmdAddTee;
            break;
        case CourseField::courses:
            field = ui_->lstCourses;
            break;
    }
    if (field != nullptr) field->setFocus();
    // qobject_cast gives null for any widget that is not a line edit. Selecting the whole text
    // lets the new value replace the wrong one.
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
}

bool editCourses(App& app) {
    const std::string& dataDir = app.league.dataDir;
    LoadedCourseLibrary loaded = loadCourseLibrary(dataDir);
    // A file that cannot be read is shown as a message and never opened on the form, so saving
    // cannot write over it.
    if (loaded.damage) {
        app.messages().show(*loaded.damage);
        return false;
    }
    CourseForm form(app, loaded.library);
    form.showCentred();
    // Each pass waits on the form's dialogs. A cancel hides the form with nothing saved; otherwise
    // the typed library is checked and saved.
    for (;;) {
        if (waitCancelled(app.dialogs)) {
            form.hide();
            return false;
        }
        const std::optional<CourseLibrary> typed = form.typedLibrary();
        // On a problem, typedLibrary has already told it and pointed at its field; the loop waits
        // for the next Ok.
        if (!typed) continue;
        const Result<> saved = saveCourseLibrary(dataDir, *typed);
        if (saved) {
            form.hide();
            return true;
        }
        std::string reason = saved.failure().reason;
        // Adds a full stop unless the reason already ends in one, so the sentence after it reads
        // right. An empty reason gets none.
        if (!reason.empty() && reason.back() != '.') reason += '.';
        app.messages().show(errorMessage("The courses could not be saved to " + saved.failure().path + ": " + reason +
                                         " They stay on the form as typed."));
    }
}

void wireCourses(App& app, FileMenuPlace& menu) {
    QMenu* fileMenu = menu.fileMenu();
    // Parented to the file menu, which then owns the action. The lambda captures app by reference,
    // so app must outlive the menu; editCourses' result is not used here.
    auto* action = new QAction(QString::fromUtf8("&Courses\u2026"), fileMenu);
    action->setObjectName("mnuCourses");
    fileMenu->insertAction(menu.fileCommandsEnd(), action);
    QObject::connect(action, &QAction::triggered, fileMenu, [&app] { editCourses(app); });
}

}  // namespace scorvale::gui
