// The course library's form and the tee choice of the score forms, driven
// through their real forms.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "course_league.h"
#include "courses/course_library.h"
#include "courses/gui/course_form.h"
#include "entry/gui/score_form.h"
#include "entry/gui/week_form.h"
#include "gui_harness.h"
#include "ui/file_menu.h"

using namespace scorvale;
using namespace scorvale::gui;
using namespace scorvale::test;

namespace {

using Fixture = CourseLeague;

QTableWidget* holesGrid(QWidget* f) { return child<QTableWidget>(f, "grdHoles"); }

void typeHoles(QWidget* f, const std::vector<int>& par, const std::vector<int>& index) {
    for (std::size_t h = 0; h < par.size(); ++h) {
        holesGrid(f)->item(0, static_cast<int>(h))->setText(QString::number(par[h]));
        holesGrid(f)->item(1, static_cast<int>(h))->setText(QString::number(index[h]));
    }
}

void typeTee(QWidget* f, const Tee& tee) {
    type(f, "txtTeeName", toQ(tee.name));
    child<QComboBox>(f, "cboHoles")->setCurrentIndex(tee.holes == 9 ? 1 : 0);
    type(f, "txtRating", toQ(ratingText(tee.ratingTenths)));
    type(f, "txtSlope", QString::number(tee.slope));
    if (tee.front) {
        type(f, "txtFrontRating", toQ(ratingText(tee.front->ratingTenths)));
        type(f, "txtFrontSlope", QString::number(tee.front->slope));
    }
    if (tee.back) {
        type(f, "txtBackRating", toQ(ratingText(tee.back->ratingTenths)));
        type(f, "txtBackSlope", QString::number(tee.back->slope));
    }
    typeHoles(f, tee.par, tee.strokeIndex);
}

// The course name typed as a user types it, so the list follows.
void typeCourseName(QWidget* f, const QString& name) {
    auto* box = child<QLineEdit>(f, "txtCourseName");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, name);
}

QStringList listed(QWidget* f, const char* list) {
    QStringList out;
    auto* w = child<QListWidget>(f, list);
    for (int i = 0; i < w->count(); ++i) out << w->item(i)->text();
    return out;
}

// Moves the tee box to `index` by keys, as a user picks.
void pickTee(QWidget* f, int index) {
    auto* box = child<QComboBox>(f, "cboTee");
    box->setFocus();
    while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

class TestMenu : public FileMenuPlace {
public:
    QMenu* fileMenu() const override { return menu.get(); }
    QAction* fileCommandsEnd() const override { return end; }
    std::unique_ptr<QMenu> menu = std::make_unique<QMenu>();
    QAction* end = menu->addSeparator();
};

}  // namespace

class CoursesTest : public QObject {
    Q_OBJECT
private slots:
    void addCourseAndTeeFromTheFileMenu();
    void correctAndDeleteKeepTheRest();
    void refusedValueNamesItsFieldAndPointsAtIt_data();
    void refusedValueNamesItsFieldAndPointsAtIt();
    void failedSaveKeepsTheTypedCourses();
    void unreadableLibraryIsToldAndLeftAlone();
    void scoreFormPickFillsRatingAndSlope();
    void scoreFormTypingByHandStillWorks();
    void withoutTeesTheFormsAreAsBefore_data();
    void withoutTeesTheFormsAreAsBefore();
    void weekScoresPickFillsTheSharedFields();
    void longestNamesShowWholeInTheTeeList();
};

void CoursesTest::addCourseAndTeeFromTheFileMenu() {
    Fixture fx;
    TestMenu menu;
    wireCourses(fx.app, menu);
    QAction* courses = menu.menu->findChild<QAction*>("mnuCourses");
    QVERIFY(courses != nullptr);
    QCOMPARE(courses->text(), QString::fromUtf8("&Courses\u2026"));
    QCOMPARE(menu.menu->actions().indexOf(courses), menu.menu->actions().indexOf(menu.end) - 1);

    fx.driver.then("CourseForm", [](QWidget* f) {
        QCOMPARE(listed(f, "lstCourses"), QStringList());
        QVERIFY(!child<QLineEdit>(f, "txtTeeName")->isEnabled());
        QVERIFY(!child<QPushButton>(f, "cmdAddTee")->isEnabled());
        click(f, "cmdAddCourse");
        QCOMPARE(f->focusWidget()->objectName(), QString("txtCourseName"));
        typeCourseName(f, "Lakeside");
        QCOMPARE(listed(f, "lstCourses"), QStringList{"Lakeside"});
        click(f, "cmdAddTee");
        QVERIFY(child<QLineEdit>(f, "txtTeeName")->isEnabled());
        typeTee(f, nineHoleTee());
        // A 9-hole tee has no nines and nine holes.
        QVERIFY(!child<QLineEdit>(f, "txtFrontRating")->isVisible());
        QVERIFY(holesGrid(f)->isColumnHidden(9));
        QVERIFY(!holesGrid(f)->isColumnHidden(8));
        click(f, "cmdOk");
    });
    courses->trigger();
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.messenger.shown.size(), std::size_t{0});
    QVERIFY(fx.savedLibrary() == (CourseLibrary{{Course{"Lakeside", {nineHoleTee()}}}}));
}

void CoursesTest::correctAndDeleteKeepTheRest() {
    Fixture fx;
    fx.writeLibrary(sampleLibrary());
    fx.messenger.answers = {Answer::yes, Answer::no, Answer::yes};
    fx.driver.then("CourseForm", [](QWidget* f) {
        QCOMPARE(listed(f, "lstCourses"), (QStringList{"Pine Hills", "Lakeside Nine"}));
        QCOMPARE(listed(f, "lstTees"), (QStringList{"White", "Blue"}));
        // The first tee as stored.
        QCOMPARE(child<QLineEdit>(f, "txtRating")->text(), QString("71.2"));
        QCOMPARE(child<QLineEdit>(f, "txtFrontSlope")->text(), QString("126"));
        QCOMPARE(holesGrid(f)->item(1, 3)->text(), QString("1"));
        // The pars added up as typed.
        QCOMPARE(child<QLabel>(f, "lblParTotals")->text(), QString("Out 36   In 36   Total 72"));
        holesGrid(f)->item(0, 17)->setText(QString("4"));
        QCOMPARE(child<QLabel>(f, "lblParTotals")->text(), QString("Out 36   In 35   Total 71"));
        holesGrid(f)->item(0, 17)->setText(QString("5"));
        // Correct White's rating and back nine, then look at Blue and back:
        // the correction is kept while another tee is shown.
        type(f, "txtRating", "71.5");
        type(f, "txtBackRating", "");
        type(f, "txtBackSlope", "");
        holesGrid(f)->setCurrentCell(1, 17);  // where typing White's card ended
        child<QListWidget>(f, "lstTees")->setCurrentRow(1);
        QCOMPARE(child<QLineEdit>(f, "txtTeeName")->text(), QString("Blue"));
        QCOMPARE(child<QLineEdit>(f, "txtFrontRating")->text(), QString());
        // Tab from the last rating box: hole 1's par, not White's last cell.
        child<QLineEdit>(f, "txtBackSlope")->setFocus();
        QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        QCOMPARE(f->focusWidget()->objectName(), QString("grdHoles"));
        QCOMPARE(holesGrid(f)->currentRow(), 0);
        QCOMPARE(holesGrid(f)->currentColumn(), 0);
        child<QListWidget>(f, "lstTees")->setCurrentRow(0);
        QCOMPARE(child<QLineEdit>(f, "txtRating")->text(), QString("71.5"));
        // Delete Blue (yes), then refuse to delete Lakeside Nine (no), then delete it (yes).
        child<QListWidget>(f, "lstTees")->setCurrentRow(1);
        click(f, "cmdDeleteTee");
        QCOMPARE(listed(f, "lstTees"), QStringList{"White"});
        child<QListWidget>(f, "lstCourses")->setCurrentRow(1);
        QCOMPARE(child<QLineEdit>(f, "txtTeeName")->text(), QString("Red"));
        QCOMPARE(child<QLabel>(f, "lblParTotals")->text(), QString("Total 36"));
        click(f, "cmdDeleteCourse");
        QCOMPARE(listed(f, "lstCourses"), (QStringList{"Pine Hills", "Lakeside Nine"}));
        click(f, "cmdDeleteCourse");
        QCOMPARE(listed(f, "lstCourses"), QStringList{"Pine Hills"});
        QCOMPARE(child<QLineEdit>(f, "txtCourseName")->text(), QString("Pine Hills"));
        click(f, "cmdOk");
    });
    QVERIFY(editCourses(fx.app));
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.messenger.texts(),
             (std::vector<std::string>{"Delete the tee \"Blue\"?", "Delete the course \"Lakeside Nine\" with its tees?",
                                       "Delete the course \"Lakeside Nine\" with its tees?"}));
    Tee white = whiteTee();
    white.ratingTenths = 715;
    white.back.reset();
    QVERIFY(fx.savedLibrary() == (CourseLibrary{{Course{"Pine Hills", {white}}}}));
}

void CoursesTest::refusedValueNamesItsFieldAndPointsAtIt_data() {
    QTest::addColumn<std::function<void(QWidget*)>>("typeIt");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("courseShown");
    QTest::addColumn<int>("holeColumn");

    QTest::newRow("rating not a number") << std::function<void(QWidget*)>([](QWidget* f) {
        type(f, "txtRating", "7l.2");
    }) << "Course \"Pine Hills\": Tee \"White\": Course rating must be from 40.0 to 90.0."
                                         << "txtRating"
                                         << "Pine Hills" << -1;
    QTest::newRow("front slope missing") << std::function<void(QWidget*)>([](QWidget* f) {
        type(f, "txtFrontSlope", "");
    }) << "Course \"Pine Hills\": Tee \"White\": Front-nine slope rating must be from 55 to 155."
                                         << "txtFrontSlope"
                                         << "Pine Hills" << -1;
    // A problem in a course not shown brings that course up.
    QTest::newRow("stroke index twice, other course") << std::function<void(QWidget*)>([](QWidget* f) {
        child<QListWidget>(f, "lstCourses")->setCurrentRow(1);
        holesGrid(f)->item(1, 6)->setText("5");
        child<QListWidget>(f, "lstCourses")->setCurrentRow(0);
    }) << "Course \"Lakeside Nine\": Tee \"Red\": Stroke index 5 is given to holes 1 and 7."
                                                      << "grdHoles"
                                                      << "Lakeside Nine" << 6;
    QTest::newRow("par out of range") << std::function<void(QWidget*)>([](QWidget* f) {
        holesGrid(f)->item(0, 11)->setText("7");
    }) << "Course \"Pine Hills\": Tee \"White\": Par of hole 12 must be from 3 to 6."
                                      << "grdHoles"
                                      << "Pine Hills" << 11;
    // "&Ok" by its key while a cell is still being typed in.
    QTest::newRow("par still being typed") << std::function<void(QWidget*)>([](QWidget* f) {
        QTableWidget* grid = holesGrid(f);
        grid->setFocus();
        grid->setCurrentCell(0, 1);
        grid->editItem(grid->item(0, 1));
        QLineEdit* editor = qobject_cast<QLineEdit*>(f->focusWidget());
        QVERIFY(editor != nullptr && grid->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, "7");
        QCOMPARE(grid->item(0, 1)->text(), QString("4"));
    }) << "Course \"Pine Hills\": Tee \"White\": Par of hole 2 must be from 3 to 6."
                                           << "grdHoles"
                                           << "Pine Hills" << 1;
    QTest::newRow("course name empty") << std::function<void(QWidget*)>([](QWidget* f) {
        typeCourseName(f, "");
        QTest::keyClick(child<QLineEdit>(f, "txtCourseName"), Qt::Key_Backspace);
    }) << "Course \"\": Course name is empty."
                                       << "txtCourseName"
                                       << "(no name)" << -1;
    QTest::newRow("course name twice") << std::function<void(QWidget*)>([](QWidget* f) {
        child<QListWidget>(f, "lstCourses")->setCurrentRow(1);
        typeCourseName(f, "pine hills");
        child<QListWidget>(f, "lstCourses")->setCurrentRow(0);
    }) << "Course name \"pine hills\" is given to two courses."
                                       << "txtCourseName"
                                       << "pine hills" << -1;
    QTest::newRow("course without tees") << std::function<void(QWidget*)>([](QWidget* f) {
        click(f, "cmdAddCourse");
        typeCourseName(f, "Old Mill");
        child<QListWidget>(f, "lstCourses")->setCurrentRow(0);
    }) << "Course \"Old Mill\": A course needs at least one tee."
                                         << "cmdAddTee"
                                         << "Old Mill" << -1;
}

void CoursesTest::refusedValueNamesItsFieldAndPointsAtIt() {
    QFETCH(std::function<void(QWidget*)>, typeIt);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, courseShown);
    QFETCH(int, holeColumn);
    Fixture fx;
    fx.writeLibrary(sampleLibrary());
    const std::string before = readFile(fx.libraryPath());
    fx.driver.then("CourseForm", [&](QWidget* f) {
        typeIt(f);
        click(f, "cmdOk");
    });
    fx.driver.then("CourseForm", [&](QWidget* f) {
        QCOMPARE(fx.messenger.texts(), std::vector<std::string>{fromQ(message)});
        QCOMPARE(fx.messenger.shown[0].title, std::string("Error"));
        QVERIFY(f->focusWidget() != nullptr);
        QCOMPARE(f->focusWidget()->objectName(), focus);
        auto* courses = child<QListWidget>(f, "lstCourses");
        QCOMPARE(courses->currentItem()->text(), courseShown);
        if (holeColumn >= 0) QCOMPARE(holesGrid(f)->currentColumn(), holeColumn);
        click(f, "cmdCancel");
    });
    QVERIFY(!editCourses(fx.app));
    QVERIFY(fx.driver.done());
    QCOMPARE(readFile(fx.libraryPath()), before);
}

void CoursesTest::failedSaveKeepsTheTypedCourses() {
    Fixture fx;
    const std::string dataDir = fx.app.league.dataDir;
    // A data directory that cannot be written to: it is not there.
    fx.app.league.dataDir = dataDir + "gone/";
    fx.driver.then("CourseForm", [&](QWidget* f) {
        click(f, "cmdAddCourse");
        typeCourseName(f, "Pine Hills");
        click(f, "cmdAddTee");
        typeTee(f, whiteTee());
        click(f, "cmdOk");
    });
    fx.driver.then("CourseForm", [&](QWidget* f) {
        QCOMPARE(fx.messenger.shown.size(), std::size_t{1});
        const QString told = toQ(fx.messenger.shown[0].text);
        QVERIFY2(told.startsWith(toQ("The courses could not be saved to " + dataDir + "gone/COURSES.DAT: ")),
                 qPrintable(told));
        QVERIFY2(told.endsWith(" They stay on the form as typed."), qPrintable(told));
        // Everything typed is still there; saved once the directory is right.
        QCOMPARE(listed(f, "lstCourses"), QStringList{"Pine Hills"});
        QCOMPARE(child<QLineEdit>(f, "txtRating")->text(), QString("71.2"));
        QCOMPARE(holesGrid(f)->item(1, 17)->text(), QString("4"));
        fx.app.league.dataDir = dataDir;
        click(f, "cmdOk");
    });
    QVERIFY(editCourses(fx.app));
    QVERIFY(fx.driver.done());
    QVERIFY(fx.savedLibrary() == (CourseLibrary{{Course{"Pine Hills", {whiteTee()}}}}));
}

void CoursesTest::unreadableLibraryIsToldAndLeftAlone() {
    Fixture fx;
    const std::string damaged = "Scorvale courses 1\r\ncourse Pine Hills\r\ntee White\r\nholes 12\r\n";
    std::ofstream(fx.libraryPath(), std::ios::binary) << damaged;
    QVERIFY(!editCourses(fx.app));
    QVERIFY(fx.driver.visited.isEmpty());
    QCOMPARE(fx.messenger.shown.size(), std::size_t{1});
    QVERIFY(fx.messenger.shown[0].text.find("could not be read") != std::string::npos);
    QCOMPARE(readFile(fx.libraryPath()), damaged);
}

void CoursesTest::longestNamesShowWholeInTheTeeList() {
    Fixture fx;
    CourseLibrary library = sampleLibrary();
    library.courses[0].name = std::string(maxCourseNameLength, 'W');
    library.courses[0].tees[1].name = std::string(maxTeeNameLength, 'M');
    fx.writeLibrary(library);
    addPlayer(fx.app.league, 2, "Ann");
    fx.app.league.currentPlayer = 2;
    QString longest, tip;
    int listWidth = 0;
    int textWidth = 0;
    fx.driver.then("PlayerScoreInput", [&](QWidget* f) {
        auto* tees = child<QComboBox>(f, "cboTee");
        longest = tees->itemText(2);
        tip = tees->itemData(2, Qt::ToolTipRole).toString();
        listWidth = tees->view()->minimumWidth();
        textWidth = tees->view()->fontMetrics().horizontalAdvance(longest);
        click(f, "Command3");
    });
    enterScore(fx.app);
    QVERIFY(fx.driver.done());
    QCOMPARE(longest.size(), maxCourseNameLength + 3 + maxTeeNameLength);
    QVERIFY(listWidth > textWidth);
    QCOMPARE(tip, longest);
}

void CoursesTest::scoreFormPickFillsRatingAndSlope() {
    Fixture fx;
    fx.writeLibrary(sampleLibrary());
    addPlayer(fx.app.league, 2, "Ann");
    fx.app.league.currentPlayer = 2;
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        auto* tees = child<QComboBox>(f, "cboTee");
        QVERIFY(tees->isVisible());
        QCOMPARE(tees->count(), 4);
        QCOMPARE(tees->itemText(0), QString("Default course"));
        QCOMPARE(tees->itemText(1), QString::fromUtf8("Pine Hills \u2013 White"));
        QCOMPARE(tees->itemText(3), QString::fromUtf8("Lakeside Nine \u2013 Red"));
        QCOMPARE(tees->currentIndex(), 0);
        auto* form = static_cast<PlayerScoreInputForm*>(f);
        QVERIFY(form->pickedTee() == nullptr);
        pickTee(f, 2);
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString(" 73.4"));
        QCOMPARE(child<QLineEdit>(f, "Text3")->text(), QString(" 135"));
        QCOMPARE(form->pickedTee()->name, std::string("Blue"));
        // A 9-hole tee gives its own rating and slope.
        pickTee(f, 3);
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString(" 33.1"));
        QCOMPARE(child<QLineEdit>(f, "Text3")->text(), QString(" 112"));
        QVERIFY(*form->pickedTee() == nineHoleTee());
        // The default course puts the league's values back.
        pickTee(f, 0);
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString(" 72"));
        QCOMPARE(child<QLineEdit>(f, "Text3")->text(), QString(" 113"));
        pickTee(f, 1);
        type(f, "Text1", "88");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) { click(f, "Command3"); });
    QVERIFY(enterScore(fx.app));
    QVERIFY(fx.driver.done());
    const Game& g = fx.app.league.player(2).games.at(0);
    QCOMPARE(g.rating, 71.2F);
    QCOMPARE(g.slope, 128.0F);
    // The league's defaults are not changed by a pick.
    QCOMPARE(fx.app.league.defaultRating, 72.0F);
    QCOMPARE(fx.app.league.defaultSlope, 113.0F);
}

void CoursesTest::scoreFormTypingByHandStillWorks() {
    Fixture fx;
    fx.writeLibrary(sampleLibrary());
    addPlayer(fx.app.league, 2, "Ann");
    fx.app.league.currentPlayer = 2;
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        pickTee(f, 1);
        // An away course not in the library: typed over the tee's values.
        auto* rating = child<QLineEdit>(f, "Text2");
        rating->setFocus();
        rating->selectAll();
        QTest::keyClicks(rating, "69.8");
        type(f, "Text1", "91");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) { click(f, "Command3"); });
    QVERIFY(enterScore(fx.app));
    QVERIFY(fx.driver.done());
    const Game& g = fx.app.league.player(2).games.at(0);
    QCOMPARE(g.rating, 69.8F);
    QCOMPARE(g.slope, 128.0F);
}

void CoursesTest::withoutTeesTheFormsAreAsBefore_data() {
    QTest::addColumn<QByteArray>("library");
    QTest::newRow("no library") << QByteArray();
    QTest::newRow("library without courses") << QByteArray("Scorvale courses 1\r\n");
    QTest::newRow("damaged library") << QByteArray("Scorvale courses 1\r\ncourse Pine Hills\r\n");
}

void CoursesTest::withoutTeesTheFormsAreAsBefore() {
    QFETCH(QByteArray, library);
    Fixture fx;
    if (!library.isEmpty()) {
        std::ofstream(fx.libraryPath(), std::ios::binary) << library.toStdString();
    }
    addPlayer(fx.app.league, 2, "Ann");
    fx.app.league.currentPlayer = 2;
    // The places the forms had before there were tees.
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        QVERIFY(!child<QComboBox>(f, "cboTee")->isVisible());
        QVERIFY(!child<QLabel>(f, "Label10")->isVisible());
        QCOMPARE(child<QLineEdit>(f, "Text1")->y(), 46);
        QCOMPARE(child<QLineEdit>(f, "Text2")->y(), 80);
        QCOMPARE(child<QLineEdit>(f, "Text3")->y(), 114);
        QCOMPARE(child<QComboBox>(f, "Combo1")->y(), 148);
        QCOMPARE(child<QPushButton>(f, "Command1")->y(), 192);
        QCOMPARE(child<QPushButton>(f, "Command3")->y(), 290);
        QCOMPARE(child<QLabel>(f, "Label9")->y(), 262);
        QCOMPARE(f->height(), 192 + 32 + 14);
        QVERIFY(static_cast<PlayerScoreInputForm*>(f)->pickedTee() == nullptr);
        type(f, "Text1", "88");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        QCOMPARE(f->height(), 290 + 32 + 8);
        click(f, "Command3");
    });
    QVERIFY(enterScore(fx.app));
    fx.driver.then("WeekScores", [](QWidget* f) {
        QVERIFY(!child<QComboBox>(f, "cboTee")->isVisible());
        QCOMPARE(child<QLineEdit>(f, "Text1")->y(), 78);
        QCOMPARE(child<QTableWidget>(f, "Grid1")->y(), 114);
        QCOMPARE(child<QLabel>(f, "Label5")->y(), 398);
        QCOMPARE(child<QPushButton>(f, "Command2")->y(), 424);
        QCOMPARE(f->height(), 460);
        click(f, "Command2");
    });
    weekScores(fx.app);
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.messenger.shown.size(), std::size_t{0});
    QCOMPARE(fx.app.league.player(2).games.at(0).rating, 72.0F);
}

void CoursesTest::weekScoresPickFillsTheSharedFields() {
    Fixture fx;
    fx.writeLibrary(sampleLibrary());
    addPlayer(fx.app.league, 1, "Ann");
    addPlayer(fx.app.league, 2, "Bob");
    fx.driver.then("WeekScores", [](QWidget* f) {
        auto* tees = child<QComboBox>(f, "cboTee");
        QVERIFY(tees->isVisible());
        QCOMPARE(child<QLineEdit>(f, "Text1")->y(), tees->y() + 34);
        pickTee(f, 3);
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("33.1"));
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString("112"));
        QVERIFY(*static_cast<WeekScoresForm*>(f)->pickedTee() == nineHoleTee());
        pickTee(f, 0);
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("72"));
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString("113"));
        pickTee(f, 2);
        type(f, "Score1", "88");
        type(f, "Score2", "92");
        click(f, "Command1");
    });
    fx.driver.then("WeekScores", [](QWidget* f) { click(f, "Command2"); });
    weekScores(fx.app);
    QVERIFY(fx.driver.done());
    for (int p : {1, 2}) {
        const Game& g = fx.app.league.player(p).games.at(0);
        QCOMPARE(g.rating, 73.4F);
        QCOMPARE(g.slope, 135.0F);
    }
}

QTEST_MAIN(CoursesTest)
#include "courses_test.moc"
