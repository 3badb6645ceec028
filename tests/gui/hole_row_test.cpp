// Rounds typed hole by hole on the score form and the week's scores, by
// keys, through to the league's saved hole scores.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <string>
#include <vector>

#include "app/gui/main_menu.h"
#include "course_league.h"
#include "courses/course_library.h"
#include "entry/gui/player_menu.h"
#include "entry/gui/score_form.h"
#include "entry/gui/week_form.h"
#include "entry/score_entry.h"
#include "gui_harness.h"
#include "league/league_files.h"
#include "maintenance/gui/maintenance_forms.h"

using namespace scorvale;
using namespace scorvale::gui;
using namespace scorvale::test;

namespace {

// The sample course library beside the league; today is Mar 05, 2026.
struct Fixture : CourseLeague {
    Fixture() { writeLibrary(sampleLibrary()); }
};

// Moves the tee box to `index` by keys, as a user picks.
void pickTee(QWidget* f, int index) {
    auto* box = child<QComboBox>(f, "cboTee");
    box->setFocus();
    while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

// Ticks "Hole by hole" with the space bar.
void tickHoles(QWidget* f) {
    auto* check = child<QCheckBox>(f, "chkHoles");
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
}

QString focusName(QWidget* f) { return f->focusWidget() ? f->focusWidget()->objectName() : QString(); }

// Types each score into the box that has the focus, then Enter.
void typeHoles(QWidget* f, const std::vector<int>& scores) {
    for (const int s : scores) {
        QTest::keyClicks(f->focusWidget(), QString::number(s));
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    }
}

QString hole(int h) { return QStringLiteral("txtHole_%1").arg(h); }

int visibleHoles(QWidget* f) {
    int n = 0;
    for (int h = 1; h <= 18; ++h) n += child<QLineEdit>(f, hole(h).toUtf8().constData())->isVisible() ? 1 : 0;
    return n;
}

// Par on the White tee but a 9 on hole 7: 78.
std::vector<int> whiteRound() {
    std::vector<int> s = whiteTee().par;
    s[6] = 9;
    return s;
}

}  // namespace

class HoleRowTest : public QObject {
    Q_OBJECT
private slots:
    void scoreFormRoundByKeys();
    void scoreFormRefusedHoleIsNamedAndFocused();
    void rowFollowsTheTeeAndClosesBackToTheFormAsItWas();
    void weekScoresRoundsByKeysThenSavedWithTheLeague();
    void newPlayersEarlierGamesAreNotOfferedHoles();
    void aTotalOnANineHoleTeeIsRefusedOnBothForms();
};

void HoleRowTest::scoreFormRoundByKeys() {
    Fixture fx;
    addPlayer(fx.app.league, 2, "Ann", fiveGames());
    fx.app.league.currentPlayer = 2;
    fx.driver.then("PlayerScoreInput", [&fx](QWidget* f) {
        auto* check = child<QCheckBox>(f, "chkHoles");
        QVERIFY(!check->isVisible());  // the default course has no holes
        QCOMPARE(check->text(), QString("Hole by hole"));
        pickTee(f, 1);
        QVERIFY(check->isVisible());
        QTest::keyClick(child<QComboBox>(f, "cboTee"), Qt::Key_Tab);
        QCOMPARE(focusName(f), QString("chkHoles"));
        QTest::keyClick(f->focusWidget(), Qt::Key_Space);
        QCOMPARE(visibleHoles(f), 18);
        QCOMPARE(focusName(f), hole(1));
        auto* score = child<QLineEdit>(f, "Text1");
        QVERIFY(score->isReadOnly());
        QCOMPARE(score->text(), QString());
        // Enter moves along the row, the score adding up; nothing is pressed.
        const std::vector<int> round = whiteRound();
        int total = 0;
        for (int h = 1; h <= 17; ++h) {
            total += round[static_cast<std::size_t>(h - 1)];
            QTest::keyClicks(f->focusWidget(), QString::number(round[static_cast<std::size_t>(h - 1)]));
            QCOMPARE(score->text(), QString::number(total));
            QTest::keyClick(f->focusWidget(), Qt::Key_Return);
            QCOMPARE(focusName(f), hole(h + 1));
            QVERIFY(!fx.app.dialogs.dialogDone);
        }
        // After the last hole Enter is the form's: "&Ok".
        typeHoles(f, {round[17]});
        QCOMPARE(score->text(), QString("78"));
        QVERIFY(fx.app.dialogs.dialogDone);
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        // The results stand below the row, the form grown to hold them.
        QVERIFY(child<QLabel>(f, "Label9")->geometry().bottom() < child<QPushButton>(f, "Command3")->y());
        QVERIFY(child<QPushButton>(f, "Command3")->geometry().bottom() < f->height());
        QVERIFY(child<QLabel>(f, "Label6")->y() > child<QWidget>(f, "txtHole_1")->mapTo(f, QPoint(0, 0)).y());
        click(f, "Command3");
    });
    QVERIFY(enterScore(fx.app));
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.messenger.shown.size(), std::size_t{0});
    const Game& g = fx.app.league.player(2).games.at(5);
    QCOMPARE(g.score, Int16(78));
    QCOMPARE(g.rating, 71.2F);
    QVERIFY(fx.app.league.player(2).card(5) != nullptr);  // on the new game
    const GameHoles& line = *fx.app.league.player(2).card(5);
    QCOMPARE(line.course, std::string("Pine Hills"));
    QCOMPARE(line.tee, std::string("White"));
    QVERIFY(line.scores == whiteRound());
    QVERIFY(line.strokeIndex == whiteTee().strokeIndex);
}

void HoleRowTest::scoreFormRefusedHoleIsNamedAndFocused() {
    Fixture fx;
    addPlayer(fx.app.league, 2, "Ann");
    fx.app.league.currentPlayer = 2;
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        pickTee(f, 3);  // the 9-hole tee
        tickHoles(f);
        QCOMPARE(visibleHoles(f), 9);
        typeHoles(f, {5, 3, 4, 6, 4, 3});
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);  // hole 7 left empty
        typeHoles(f, {31});
        QCOMPARE(focusName(f), hole(9));
        QTest::keyClicks(f->focusWidget(), "5");
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("30"));  // the holes that read
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    });
    fx.driver.then("PlayerScoreInput", [&fx](QWidget* f) {
        QCOMPARE(fx.messenger.texts(), std::vector<std::string>{"Hole 7: fill in its score."});
        QCOMPARE(fx.messenger.shown[0].title, std::string("Error"));
        QCOMPARE(focusName(f), hole(7));
        QTest::keyClicks(f->focusWidget(), "4");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [&fx](QWidget* f) {
        QCOMPARE(fx.messenger.shown.back().text, std::string("Hole 8: the score must be from 1 to 30."));
        QCOMPARE(focusName(f), hole(8));
        QCOMPARE(child<QLineEdit>(f, hole(8).toUtf8().constData())->selectedText(), QString("31"));
        QTest::keyClicks(f->focusWidget(), "4");
        // A long date is kept with the holes as without them.
        child<QComboBox>(f, "Combo1")->setEditText(QString("Mar 05, 2026") + QString(64, QChar(' ')));
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) { click(f, "Command3"); });
    QVERIFY(enterScore(fx.app));
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.app.league.player(2).games.at(0).score, Int16(38));
    QCOMPARE(fx.app.league.gameDate(2, 1), std::string_view("Mar 05, 2026" + std::string(64, ' ')));
    const GameHoles* line = holesOfGame(fx.app.league, 2, 1);
    QVERIFY(line != nullptr);
    QCOMPARE(line->tee, std::string("Red"));
    QCOMPARE(line->gross(), 38);
}

void HoleRowTest::rowFollowsTheTeeAndClosesBackToTheFormAsItWas() {
    Fixture fx;
    addPlayer(fx.app.league, 2, "Ann");
    fx.app.league.currentPlayer = 2;
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        const int height = f->height();
        const int rating = child<QLineEdit>(f, "Text2")->y();
        const int ok = child<QPushButton>(f, "Command1")->y();
        pickTee(f, 1);
        tickHoles(f);
        QVERIFY(f->height() > height);
        QVERIFY(child<QLineEdit>(f, "Text2")->y() > rating);
        QCOMPARE(child<QLineEdit>(f, "Text2")->y() - rating, f->height() - height);
        typeHoles(f, {4, 5});
        // Another tee: its own row, empty.
        pickTee(f, 3);
        QCOMPARE(visibleHoles(f), 9);
        QCOMPARE(child<QLineEdit>(f, "txtHole_1")->text(), QString());
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString());
        QCOMPARE(child<QLineEdit>(f, "Text2")->y() - rating, f->height() - height);
        // Unticked: the score is typed again, the form as it was.
        tickHoles(f);
        QVERIFY(!child<QLineEdit>(f, "Text1")->isReadOnly());
        QCOMPARE(f->height(), height);
        QCOMPARE(child<QLineEdit>(f, "Text2")->y(), rating);
        QCOMPARE(child<QPushButton>(f, "Command1")->y(), ok);
        // The default course closes the row and takes the box away.
        tickHoles(f);
        pickTee(f, 0);
        QVERIFY(!child<QCheckBox>(f, "chkHoles")->isVisible());
        QVERIFY(!child<QCheckBox>(f, "chkHoles")->isChecked());
        QCOMPARE(visibleHoles(f), 0);
        QCOMPARE(f->height(), height);
        QCOMPARE(child<QPushButton>(f, "Command1")->y(), ok);
        type(f, "Text1", "88");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) { click(f, "Command3"); });
    QVERIFY(enterScore(fx.app));
    QVERIFY(fx.driver.done());
    // A total as before: no holes kept.
    QCOMPARE(fx.app.league.player(2).games.at(0).score, Int16(88));
    QVERIFY(!fx.app.league.hasCards());
}

void HoleRowTest::weekScoresRoundsByKeysThenSavedWithTheLeague() {
    Fixture fx;
    addPlayer(fx.app.league, 1, "Ann", fiveGames());
    addPlayer(fx.app.league, 2, "Bob");
    addPlayer(fx.app.league, 3, "Cy");
    MainMenu menu(fx.app);
    menu.show();
    showPlayerMenu(fx.app);
    PlayerMenuForm& pm = *fx.app.forms.find<PlayerMenuForm>();

    fx.driver.then("WeekScores", [&fx](QWidget* f) {
        auto* week = static_cast<WeekScoresForm*>(f);
        // The hole row follows the focus, which moves only in an active window.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QVERIFY(!child<QCheckBox>(f, "chkHoles")->isVisible());
        pickTee(f, 3);  // the 9-hole tee
        // Bob's score box had the focus: his holes come first.
        child<QLineEdit>(f, "Score2")->setFocus();
        // Tab from the tee reaches the box.
        child<QComboBox>(f, "cboTee")->setFocus();
        QTest::keyClick(child<QComboBox>(f, "cboTee"), Qt::Key_Tab);
        QCOMPARE(focusName(f), QString("chkHoles"));
        QTest::keyClick(f->focusWidget(), Qt::Key_Space);
        QCOMPARE(week->holesShownFor(), 1);
        QCOMPARE(focusName(f), hole(1));
        for (const char* s : {"Score1", "Score2", "Score3"}) QVERIFY(child<QLineEdit>(f, s)->isReadOnly());
        typeHoles(f, {5, 3, 4, 6, 4, 3, 5, 4, 5});
        QCOMPARE(child<QLineEdit>(f, "Score2")->text(), QString("39"));
        // After Bob's last hole: Cy's first.
        QCOMPARE(week->holesShownFor(), 2);
        QCOMPARE(focusName(f), hole(1));
        QCOMPARE(child<QLineEdit>(f, "txtHole_1")->text(), QString());
        typeHoles(f, {4, 3, 4, 5, 4, 3, 4, 4, 5});
        QCOMPARE(child<QLineEdit>(f, "Score3")->text(), QString("36"));
        // After the last player: "&Save", nothing pressed yet.
        QCOMPARE(focusName(f), QString("Command1"));
        QVERIFY(!fx.app.dialogs.dialogDone);
        // Ann's score box taken: the row shows her (empty) holes; Bob's kept.
        child<QLineEdit>(f, "Score1")->setFocus();
        QCOMPARE(week->holesShownFor(), 0);
        child<QLineEdit>(f, "Score2")->setFocus();
        QCOMPARE(child<QLineEdit>(f, "txtHole_9")->text(), QString("5"));
        child<QPushButton>(f, "Command1")->setFocus();
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    });
    fx.driver.then("WeekScores", [&fx](QWidget* f) {
        QCOMPARE(fx.messenger.shown.size(), std::size_t{0});
        auto* grid = child<QTableWidget>(f, "Grid1");
        QCOMPARE(grid->item(1, 6)->text(), QString("39"));
        QCOMPARE(grid->item(2, 6)->text(), QString("36"));
        QCOMPARE(grid->item(0, 6)->text(), QString());  // Ann's row left empty
        QTest::keyClick(f, Qt::Key_Escape);
    });
    click(&pm, "Command4");
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.app.league.gameCount(1), Int16(5));
    QCOMPARE(fx.app.league.gameScore(2, 1), Int16(39));
    QVERIFY(holesOfGame(fx.app.league, 2, 1) != nullptr);
    QCOMPARE(fx.app.league.gameScore(3, 1), Int16(36));
    QVERIFY(holesOfGame(fx.app.league, 3, 1) != nullptr);

    QTest::keyClick(&pm, Qt::Key_Escape);  // "&Quit" saves the league
    const QString holes = QString::fromStdString(fx.path("TEST.HOL"));
    QVERIFY(QFile::exists(holes));
    QFile file(holes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("Scorvale hole scores 2"));
    // Bob's and Cy's first games.
    QVERIFY(text.contains("\n2\t1\t33.1\t112\tLakeside Nine\tRed\tall\t"));
    QVERIFY(text.contains("\n3\t1\t33.1\t112\tLakeside Nine\tRed\tall\t"));
}

void HoleRowTest::newPlayersEarlierGamesAreNotOfferedHoles() {
    Fixture fx;
    addPlayer(fx.app.league, 1, "Ann");
    // Number, name, maximum index; then the earlier games on the score form,
    // stored without their holes, so the row is not offered there.
    for (const char* answer : {"2", "Bob", "36.4"}) {
        fx.driver.then("InputForm", [answer](QWidget* f) {
            type(f, "Text1", answer);
            click(f, "Command1");
        });
    }
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        pickTee(f, 1);
        QVERIFY(!child<QCheckBox>(f, "chkHoles")->isVisible());
        QCOMPARE(visibleHoles(f), 0);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    scorvale::gui::addPlayer(fx.app);
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.app.league.playerName(2), std::string("Bob"));
}

// A total typed on the 9-hole tee would count as an 18-hole score: both
// forms refuse it and say how to enter the round.
void HoleRowTest::aTotalOnANineHoleTeeIsRefusedOnBothForms() {
    Fixture fx;
    addPlayer(fx.app.league, 1, "Ann", fiveGames());
    addPlayer(fx.app.league, 2, "Bob");
    fx.app.league.currentPlayer = 2;
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        pickTee(f, 3);  // the 9-hole tee
        child<QLineEdit>(f, "Text1")->setFocus();
        QTest::keyClicks(f->focusWidget(), "40");
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    });
    fx.driver.then("PlayerScoreInput", [&fx](QWidget* f) {
        QCOMPARE(fx.messenger.texts(), std::vector<std::string>{std::string(nineHoleTotalText)});
        QCOMPARE(focusName(f), QString("Text1"));
        QVERIFY(fx.app.league.player(2).games.empty());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QVERIFY(!enterScore(fx.app));
    QVERIFY(fx.driver.done());

    MainMenu menu(fx.app);
    menu.show();
    showPlayerMenu(fx.app);
    PlayerMenuForm& pm = *fx.app.forms.find<PlayerMenuForm>();
    fx.driver.then("WeekScores", [](QWidget* f) {
        pickTee(f, 3);
        child<QLineEdit>(f, "Score2")->setText("40");
        click(f, "Command1");
    });
    fx.driver.then("WeekScores", [&fx](QWidget* f) {
        QCOMPARE(fx.messenger.texts().back(),
                 std::string("One score was not entered; the reason is shown in its row."));
        QCOMPARE(child<QTableWidget>(f, "Grid1")->item(1, 4)->text(), QString::fromUtf8(nineHoleTotalText));
        QCOMPARE(child<QLineEdit>(f, "Score2")->text(), QString("40"));  // kept to be put right
        QVERIFY(fx.app.league.player(2).games.empty());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    click(&pm, "Command4");
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.app.league.seasonLowGross, noScore);
}

QTEST_MAIN(HoleRowTest)
#include "hole_row_test.moc"
