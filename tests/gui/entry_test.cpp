// Score entry, the player's menu, the player selection and the player score
// reports, driven through their real forms.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../engine/league_fixture.h"
#include "app/gui/main_menu.h"
#include "entry/gui/player_menu.h"
#include "entry/gui/score_form.h"
#include "gui_harness.h"
#include "league/league_files.h"
#include "reports/gui/report_forms.h"
#include "reports/gui/select_player.h"
#include "reports/report_run.h"
#include "ui/dialogs.h"

using namespace scorvale;
using namespace scorvale::gui;
using namespace scorvale::test;

namespace {

// Builds one game per score in list order, each with course rating 72 and the given slope. A day
// counter starting at 1 gives the dates, so series({85, 90}) yields "Feb 01, 2026" then "Feb 02,
// 2026". The longest list in these tests has 20 scores, which ends on Feb 20.
std::vector<Game> series(std::initializer_list<int> scores, float slope = 113.0F) {
    std::vector<Game> g;
    int day = 1;
    for (int s : scores) {
        char date[32];
        // The %02d pad gives "Feb 05" rather than "Feb 5", the same shape as the dates the forms
        // show, such as "Feb 26, 2026". The 32-byte buffer holds the 12-character date with room
        // to spare.
        std::snprintf(date, sizeof date, "Feb %02d, 2026", day++);
        g.push_back(game(static_cast<Int16>(s), 72.0F, slope, date));
    }
    return g;
}

// A league in a temporary data directory; today is Mar 05, 2026.
struct Fixture {
    // gamesPerPlayer goes straight to makeLeague. The slot test passes 6, so a player with six
    // games is full, and the scroll test passes 40. The messenger pointer is set in the body,
    // after every member has been built.
    explicit Fixture(Int16 gamesPerPlayer = 20) {
        app.messenger = &messenger;
        app.league = makeLeague(8, gamesPerPlayer, 113.0F, 0.8F);
        // The trailing "/" lets path() join a bare file name straight onto the directory.
        app.league.dataDir = fromQ(dir.path()) + "/";
        app.league.pageHeading = "Thursday League";
        // With the printer off, the hard-copy test gets the "No printer is installed." message and
        // finds a Report.pdf in the data directory.
        app.useSystemPrinter = false;
    }
    // dataDir already ends in "/", so path("Report.txt") is the full file name.
    std::string path(const char* name) const { return app.league.dataDir + name; }
    // The league for the reports: gaps in the numbering, a player without
    // games, names that sort differently from their numbers.
    void reportLeague() {
        // Number 4 is left out. Bob has no games, Carl has 7 and Dee has 6. The selection lists
        // "anna, Bob, Carl, Dee", so the listing ignores case.
        addPlayer(app.league, 1, "Carl", series({85, 90, 88, 92, 84, 87, 95}));
        addPlayer(app.league, 2, "anna", series({101, 99, 104}));
        addPlayer(app.league, 3, "Bob");
        addPlayer(app.league, 5, "Dee", series({80, 82, 79, 85, 81, 83}));
    }
    // The declaration order matters. dir is built before app, so dir.path() is valid in the
    // constructor. driver comes last because it is built from app by reference.
    QTemporaryDir dir;
    App app;
    ScriptedMessenger messenger;
    // The tests queue one step per window with then(name, handler). Each handler runs when a
    // window with that object name comes up. done() tells whether every queued step was used, and
    // visited records the window names in the order they appeared.
    Driver driver{app};
};

// The bytes a saved report must hold, kept beside the tests.
std::string expectedReport(const std::string& name) {
    // SCORVALE_GUI_FIXTURES names the fixtures directory at build time. Binary mode keeps the
    // "\r\n" line ends, so the comparison is byte for byte. qFatal stops the whole run instead of
    // failing one case.
    std::ifstream in(std::string(SCORVALE_GUI_FIXTURES) + "/" + name, std::ios::binary);
    if (!in) qFatal("no fixture %s", name.c_str());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Finds the entry by exact, case-sensitive text, so "BOB" and "bob" stay distinct. It makes that
// entry current, then presses Command1 (OK). When the entry is missing, the failure message
// carries its text.
void pick(QWidget* f, const QString& entry) {
    auto* list = child<QListWidget>(f, "List1");
    const auto found = list->findItems(entry, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(entry));
    list->setCurrentItem(found.first());
    click(f, "Command1");
}

// Returns the list's texts in display order, which is how the tests check sorting and the "*** ALL
// ***" row.
QStringList entries(QWidget* f) {
    QStringList out;
    auto* list = child<QListWidget>(f, "List1");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// kind is the object name of a report radio button: Option1 is the short form, Option2 the long
// form and Option3 handicaps only. All three check boxes are set on every call, so options
// remembered from an earlier run cannot carry over into a test.
void chooseOptions(QWidget* f, const char* kind, bool hardCopy, bool toFile, bool alphabetical = false) {
    child<QRadioButton>(f, kind)->setChecked(true);
    child<QCheckBox>(f, "Check1")->setChecked(hardCopy);
    child<QCheckBox>(f, "chkFile")->setChecked(toFile);
    child<QCheckBox>(f, "Check2")->setChecked(alphabetical);
    click(f, "Command1");
}

// The date goes in through setEditText so that dates not in the list, such as "Feb 30, 2026", can
// be entered.
void typeGame(QWidget* f, const QString& score, const QString& rating, const QString& slope, const QString& date) {
    type(f, "Text1", score);
    type(f, "Text2", rating);
    type(f, "Text3", slope);
    child<QComboBox>(f, "Combo1")->setEditText(date);
}

// Short-form cells are labels named txtScores_1, txtScores_2 and so on, numbered from 1 by game.
QString cellText(QWidget* f, int g) { return labelText(f, qPrintable(QString("txtScores_%1").arg(g))); }

// The league is taken by value, so workOutPlayer runs on a copy and the caller's snapshot stays as
// it was.
QString screenHeadingOf(LeagueData league, Int16 p) {
    const PlayerFigures fig = workOutPlayer(league, p);
    return toQ(screenHeading(fig, league.defaultSlope));
}

// The print heading separates its lines with "\r". Turning them into "\n" makes it match the
// multi-line label on the short-form window.
QString printHeadingOf(LeagueData league, Int16 p) {
    const PlayerFigures fig = workOutPlayer(league, p);
    return toQ(printHeading(fig, league.defaultSlope)).replace('\r', '\n');
}

}  // namespace

// Each private slot is one QtTest case. A slot ending in _data supplies the rows for the case of
// the same name, which then runs once per row.
class EntryTest : public QObject {
    Q_OBJECT
private slots:
    void enterScoreChecksThenStoresAndShowsResults();
    void enterScoreCancelStoresNothing();
    void enterScoreFullSlotsDropTheOldest();
    void playerMenuAddScoresThenQuitSaves();
    void playerMenuSeeScoresForOnePlayer();
    void selectionKeepsCaseTwinsApart();
    void screenReportsInEveryForm_data();
    void screenReportsInEveryForm();
    void savedReportsWriteTheReportText_data();
    void savedReportsWriteTheReportText();
    void reportFileThatCannotBeWrittenKeepsTheOldOne();
    void hardCopyWithoutPrinterWritesPdfWithPageBreaks();
    void shortFormGridScrollsInsteadOfRunningUnderTheButtons();
    void optionsPersistAndAlphabeticalIsGreyedForOnePlayer();
    void weekScoresByEnterThenSaveTwice();
};

// Each invalid submission reopens the score form, so one queued handler serves each try. The four
// bad tries show their errors in the same order as the expected message list further down.
void EntryTest::enterScoreChecksThenStoresAndShowsResults() {
    Fixture fx;
    // Five scores of 85 on rating 72 and slope 113. The results shown later agree with an index of
    // 12.4: 12.4 × 118.5 / 113 ≈ 13 for this game, and 88 − 0.8 × 13 ≈ 78 net.
    addPlayer(fx.app.league, 2, "Ann", series({85, 85, 85, 85, 85}));
    fx.app.league.currentPlayer = 2;
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Player: Ann"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString());
        // The rating and slope defaults carry a leading space (" 72", " 113"), the width left for
        // a sign when a number is formatted.
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString(" 72"));
        QCOMPARE(child<QLineEdit>(f, "Text3")->text(), QString(" 113"));
        auto* combo = child<QComboBox>(f, "Combo1");
        // Eight dates, one per day from today back to Feb 26. The list crosses the month end
        // because 2026's February has 28 days.
        QCOMPARE(combo->count(), 8);
        QCOMPARE(combo->itemText(0), QString("Mar 05, 2026"));
        QCOMPARE(combo->itemText(7), QString("Feb 26, 2026"));
        QCOMPARE(combo->currentText(), QString("Mar 05, 2026"));
        QVERIFY(child<QLineEdit>(f, "Text1")->hasFocus() || QApplication::focusWidget() == nullptr);
        // The result labels and the Close button stay hidden until a game has been stored.
        QVERIFY(!child<QLabel>(f, "Label6")->isVisible());
        QVERIFY(!child<QPushButton>(f, "Command3")->isVisible());
        // First bad try: the score is not a number.
        typeGame(f, "abc", " 72", "118.5", "Mar 05, 2026");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("abc"));  // kept as typed
        // Second bad try: the slope is zero.
        typeGame(f, "88", " 72", "0", "Mar 05, 2026");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        // Third bad try: the date does not exist.
        typeGame(f, "88", " 72", "118.5", "Feb 30, 2026");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        // Fourth bad try: the rating is empty, which gets the fill-in-all-fields message rather
        // than a value error.
        typeGame(f, "88", "", "118.5", "Mar 05, 2026");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        typeGame(f, "88", " 72", "118.5", "Mar 05, 2026");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        // The double space before 13 is the same sign slot as in " 72".
        QCOMPARE(labelText(f, "Label6"), QString("Player's handicap for this game is  13"));
        QCOMPARE(labelText(f, "Label7"), QString("Player's net score is 78"));
        QCOMPARE(labelText(f, "Label8"), QString("Player's slope index is 12.4."));
        QCOMPARE(labelText(f, "Label9"), QString("Handicap for next game will be 12 on the default course."));
        // Once the game is stored, OK and Cancel hide and Command3 becomes the default button, so
        // Enter closes the form.
        QVERIFY(!child<QPushButton>(f, "Command1")->isVisible());
        QVERIFY(!child<QPushButton>(f, "Command2")->isVisible());
        QVERIFY(child<QPushButton>(f, "Command3")->isVisible());
        QVERIFY(child<QPushButton>(f, "Command3")->isDefault());
        click(f, "Command3");
    });
    // enterScore returns true only when a game was stored.
    QVERIFY(enterScore(fx.app));
    QVERIFY(fx.driver.done());
    const std::vector<std::string> expected = {"Invalid score value.", "Invalid course slope.", "Invalid date.",
                                               "You must fill in all fields."};
    QCOMPARE(fx.messenger.texts(), expected);
    for (const auto& m : fx.messenger.shown) {
        QCOMPARE(m.title, std::string("Error"));
        QCOMPARE(m.icon, Icon::exclamation);
    }
    const LeagueData& l = fx.app.league;
    // The new game goes into the sixth slot, after Ann's five.
    QCOMPARE(l.gameCount(2), Int16(6));
    QCOMPARE(l.gameScore(2, 6), Int16(88));
    QCOMPARE(l.gameSlope(2, 6), 118.5F);
    QCOMPARE(l.gameDate(2, 6), std::string("Mar 05, 2026"));
    QCOMPARE(l.lastGameDate, std::string("Mar 05, 2026"));
    // addPlayer sets no records (the cancel test shows seasonLowGross still noScore), so this one
    // game sets the season and today lows.
    QCOMPARE(l.seasonLowGross, Int16(88));
    QCOMPARE(l.todayLowNet, Int16(78));
    QCOMPARE(l.todayLowNetPlayer, Int16(2));
    QVERIFY(!fx.app.dialogs.dialogCancelled);
}

// Because lastGameDate is set, the date box starts on that date rather than on today.
void EntryTest::enterScoreCancelStoresNothing() {
    Fixture fx;
    addPlayer(fx.app.league, 1, "Ann", series({85}));
    fx.app.league.lastGameDate = "Mar 01, 2026";
    fx.app.league.currentPlayer = 1;
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        QCOMPARE(child<QComboBox>(f, "Combo1")->currentText(), QString("Mar 01, 2026"));
        typeGame(f, "70", "72", "113", "Mar 05, 2026");
        // Escape cancels the form. The score typed just before must not be stored.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QVERIFY(!enterScore(fx.app));
    QVERIFY(fx.driver.done());
    QCOMPARE(fx.app.league.gameCount(1), Int16(1));
    QCOMPARE(fx.app.league.lastGameDate, std::string("Mar 01, 2026"));
    // noScore shows that neither addPlayer nor the cancelled form touched the records.
    QCOMPARE(fx.app.league.seasonLowGross, noScore);
    // dialogCancelled stays false even after Escape, which the test expects.
    QVERIFY(!fx.app.dialogs.dialogCancelled);
    QVERIFY(fx.messenger.shown.empty());
}

void EntryTest::enterScoreFullSlotsDropTheOldest() {
    // Six slots, and Ann fills them all, with the 120 on Feb 01 as her oldest game.
    Fixture fx(6);
    // The default slope only changes the "next game on the default course" line.
    fx.app.league.defaultSlope = 130.0F;
    addPlayer(fx.app.league, 1, "Ann", series({120, 85, 85, 85, 85, 85}));
    fx.app.league.currentPlayer = 1;
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        // Mar 04 is the day before the fixture's today of Mar 05.
        typeGame(f, "90", "72", "113", "Mar 04, 2026");
        click(f, "Command1");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        // After the 120 drops out, the 14 is worked out from five 85s and the new 90, all at slope
        // 113, with the next game taken at slope 130.
        QCOMPARE(labelText(f, "Label9"), QString("Handicap for next game will be 14 on the default course."));
        click(f, "Command3");
    });
    QVERIFY(enterScore(fx.app));
    const LeagueData& l = fx.app.league;
    QCOMPARE(l.gameCount(1), Int16(6));
    // Slot 1 now holds Feb 02's 85: every game moved down one slot and the 90 went in last.
    QCOMPARE(l.gameScore(1, 1), Int16(85));
    QCOMPARE(l.gameDate(1, 1), std::string("Feb 02, 2026"));
    QCOMPARE(l.gameScore(1, 6), Int16(90));
    // Yesterday's game: the season records move, today's do not.
    QCOMPARE(l.seasonLowGross, Int16(90));
    QCOMPARE(l.todayLowGross, noScore);
}

void EntryTest::playerMenuAddScoresThenQuitSaves() {
    Fixture fx;
    addPlayer(fx.app.league, 1, "Ann", series({85}));
    addPlayer(fx.app.league, 2, "Bob");
    // addPlayer sets no records, so the season lows the menu shows are filled in by hand here.
    fx.app.league.seasonLowGross = 85;
    fx.app.league.seasonLowGrossPlayer = 1;
    fx.app.league.seasonLowNet = 85;
    fx.app.league.seasonLowNetPlayer = 1;
    MainMenu menu(fx.app);
    menu.show();
    showPlayerMenu(fx.app);
    // Opening the player menu hides the main menu. Quitting later shows it again.
    QVERIFY(!menu.isVisible());
    PlayerMenuForm& pm = *fx.app.forms.find<PlayerMenuForm>();
    QVERIFY(pm.isVisible());
    QCOMPARE(pm.windowTitle(), QString("Player's Menu"));
    QCOMPARE(labelText(&pm, "Label1"), QString("Lowest gross score this season= 85, earned by Ann"));
    QCOMPARE(labelText(&pm, "Label3"), QString());

    fx.driver.then("SelectPlayer", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Adding score for player"));
        QVERIFY(!child<QLabel>(f, "Label3")->isVisible());
        // Adding a score offers no "*** ALL ***" row, and its hint label stays hidden.
        QCOMPARE(entries(f), (QStringList{"Ann", "Bob"}));
        pick(f, "Bob");
    });
    fx.driver.then("PlayerScoreInput", [](QWidget* f) {
        typeGame(f, "79", "72", "113", "Mar 05, 2026");
        click(f, "Command1");
    });
    // The second score-form step is the results view. Command3 closes it.
    fx.driver.then("PlayerScoreInput", [](QWidget* f) { click(f, "Command3"); });
    // Command2 is Add Scores. The queued handlers run while this click is handled, so the whole
    // flow has finished by the next line.
    click(&pm, "Command2");
    QVERIFY(fx.driver.done());
    QVERIFY(pm.isVisible());
    // The menu labels are refreshed after the entry. Bob's 79 beats the 85 set above and is also
    // today's lowest net.
    QCOMPARE(labelText(&pm, "Label1"), QString("Lowest gross score this season= 79, earned by Bob"));
    QCOMPARE(labelText(&pm, "Label4"), QString("Lowest net score today= 79, earned by Bob"));

    // Add Scores cancelled in the selection: back in the menu, nothing stored.
    fx.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    click(&pm, "Command2");
    QVERIFY(pm.isVisible());
    QCOMPARE(fx.app.league.gameCount(2), Int16(1));

    // Escape acts as the Quit button. Quitting writes the league's files into the data directory
    // before the main menu comes back.
    QTest::keyClick(&pm, Qt::Key_Escape);  // "&Quit"
    QVERIFY(!pm.isVisible());
    QVERIFY(menu.isVisible());
    QVERIFY(QFile::exists(QString::fromStdString(fx.path("TEST.NAM"))));
    QVERIFY(QFile::exists(QString::fromStdString(fx.path("TEST.SCR"))));
    QVERIFY(fx.messenger.shown.empty());
}

void EntryTest::playerMenuSeeScoresForOnePlayer() {
    Fixture fx;
    fx.reportLeague();
    showPlayerMenu(fx.app);
    PlayerMenuForm& pm = *fx.app.forms.find<PlayerMenuForm>();
    // A snapshot taken before the report, copied into the handler, so the expected heading is
    // worked out independently of the report run.
    const LeagueData league = fx.app.league;
    fx.driver.then("SelectPlayer", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Displaying player scores"));
        QCOMPARE(entries(f), (QStringList{"anna", "Bob", "Carl", "Dee"}));
        pick(f, "Carl");
    });
    fx.driver.then("DisplayFormat", [](QWidget* f) {
        // Alphabetical order means nothing for a single player, so its box is disabled.
        QVERIFY(!child<QCheckBox>(f, "Check2")->isEnabled());
        chooseOptions(f, "Option2", false, false);
    });
    fx.driver.then("PlayerReport", [league](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), screenHeadingOf(league, 1));
        // One row per game: Carl has 7.
        QCOMPARE(child<QListWidget>(f, "List1")->count(), 7);
        click(f, "Command1");
    });
    // Command1 on the player menu shows scores. With "Save to file" unchecked, no Report.txt may
    // appear.
    click(&pm, "Command1");
    QVERIFY(fx.driver.done());
    QVERIFY(pm.isVisible());
    QVERIFY(!fx.app.forms.find<PlayerReportForm>()->isVisible());
    QVERIFY(!QFile::exists(QString::fromStdString(fx.path("Report.txt"))));
}

// "bob" (number 2) and "BOB" (number 5) differ only in case. The selection must keep them apart by
// row, not fold them together by name.
void EntryTest::selectionKeepsCaseTwinsApart() {
    Fixture fx;
    addPlayer(fx.app.league, 1, "Anna");
    addPlayer(fx.app.league, 2, "bob");
    addPlayer(fx.app.league, 3, "Carl");
    addPlayer(fx.app.league, 5, "BOB");
    fx.driver.then("SelectPlayer", [](QWidget* f) {
        // With the third argument of choosePlayer true, the list opens with the "*** ALL ***" row,
        // which is preselected. The label that goes with it is shown too.
        QCOMPARE(entries(f), (QStringList{"*** ALL ***", "Anna", "bob", "BOB", "Carl"}));
        QCOMPARE(child<QListWidget>(f, "List1")->currentRow(), 0);
        QVERIFY(child<QLabel>(f, "Label3")->isVisible());
        pick(f, "BOB");
    });
    // Choosing "BOB" returns 5, not 2, and stores the name as shown.
    QCOMPARE(choosePlayer(fx.app, "Title", true).player, Int16(5));
    QCOMPARE(fx.app.league.selectedPlayerName, std::string("BOB"));

    fx.driver.then("SelectPlayer", [](QWidget* f) {
        auto* list = child<QListWidget>(f, "List1");
        // A real double-click first makes the item current. The signal is then sent by hand.
        list->setCurrentRow(1);  // "bob", as the first click of the two does
        emit list->itemDoubleClicked(list->item(1));
    });
    QCOMPARE(choosePlayer(fx.app, "Title", false).player, Int16(2));

    fx.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command1"); });
    // OK on "*** ALL ***" returns 0.
    QCOMPARE(choosePlayer(fx.app, "Title", true).player, Int16(0));
    QCOMPARE(fx.app.league.selectedPlayerName, std::string("*** ALL ***"));

    fx.driver.then("SelectPlayer", [](QWidget* f) { QTest::keyClick(f, Qt::Key_Escape); });
    // Escape returns −1 and leaves selectedPlayerName at the previous choice.
    QCOMPARE(choosePlayer(fx.app, "Title", true).player, Int16(-1));
    QCOMPARE(fx.app.league.selectedPlayerName, std::string("*** ALL ***"));
    QVERIFY(!fx.app.dialogs.dialogCancelled);
    // The same selection form is reused on every call, and it is hidden again after each one.
    QVERIFY(!selectPlayerForm(fx.app).isVisible());

    // No names at all: OK ends the dialog as Cancel does.
    Fixture empty;
    empty.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command1"); });
    QCOMPARE(choosePlayer(empty.app, "Title", false).player, Int16(-1));
}

void EntryTest::screenReportsInEveryForm_data() {
    QTest::addColumn<QString>("kind");
    // Each row gives the object name of the radio button for that report form.
    QTest::newRow("handicaps only") << "Option3";
    QTest::newRow("short form") << "Option1";
    QTest::newRow("long form") << "Option2";
}

// The handicaps-only and short forms both use the window named ShortForm, and only the long form
// uses PlayerReport. Each queued handler checks one player and presses Command1 to go on to the
// next.
void EntryTest::screenReportsInEveryForm() {
    QFETCH(QString, kind);
    Fixture fx;
    fx.reportLeague();
    const LeagueData league = fx.app.league;
    const bool longForm = kind == "Option2";
    const bool shortForm = kind == "Option1";
    const char* window = longForm ? "PlayerReport" : "ShortForm";
    MainMenu menu(fx.app);
    menu.show();

    fx.driver.then("SelectPlayer", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Displaying player scores"));
        pick(f, "*** ALL ***");
    });
    fx.driver.then("DisplayFormat", [kind](QWidget* f) {
        QVERIFY(child<QCheckBox>(f, "Check2")->isEnabled());
        chooseOptions(f, qPrintable(kind), false, false, true);
    });
    // Alphabetical: anna (2), Bob (3, no games), Carl (1), Dee (5).
    auto checkPlayer = [&](Int16 p) {
        fx.driver.then(window, [=](QWidget* f) {
            // Each handler works out the player on its own fresh copy of the snapshot.
            LeagueData copy = league;
            const PlayerFigures fig = workOutPlayer(copy, p);
            if (longForm) {
                QCOMPARE(labelText(f, "Label1"), screenHeadingOf(league, p));
                auto* list = child<QListWidget>(f, "List1");
                QCOMPARE(list->count(), int(fig.games.size()));
                for (int i = 0; i < list->count(); ++i)
                    QCOMPARE(list->item(i)->text(), toQ(screenRow(fig.games[std::size_t(i)], '.')));
            } else {
                QCOMPARE(labelText(f, "Label1"), printHeadingOf(league, p));
                QCOMPARE(child<QLabel>(f, "Label3")->isVisible(), shortForm);
                QCOMPARE(child<QLabel>(f, "Label4")->isVisible(), shortForm);
                // The short form shows 20 cells, the fixture's default games per player, while
                // handicaps-only keeps a single cell.
                QCOMPARE(f->findChildren<QLabel*>(QRegularExpression("^txtScores_")).size(),
                         qsizetype(shortForm ? 20 : 1));
                for (int g = 1; g <= 20 && shortForm; ++g) {
                    // Cells past the player's game count stay empty. anna's 3 games leave cells 4
                    // to 20 blank.
                    const QString want = g <= fig.gameCount ? toQ(scoreCell(fig.games[std::size_t(g - 1)], false)) : "";
                    QCOMPARE(cellText(f, g), want);
                }
                // In the handicaps-only form, that single cell is always blank.
                if (!shortForm) QCOMPARE(cellText(f, 1), QString());
            }
            click(f, "Command1");
        });
    };
    // The order is anna (2), Bob (3), Carl (1). Dee (5), the last player, gets the Cancel step
    // below.
    checkPlayer(2);
    fx.driver.then(window, [](QWidget* f) {
        // A player without games gets a one-line heading and no grid. The number is padded to
        // width, as in "#  3".
        QCOMPARE(labelText(f, "Label1"), QString("No scores for player #  3: Bob"));
        // Label3 is hidden in both ShortForm variants. Only the long form's window is exempt.
        QVERIFY(!child<QLabel>(f, "Label3")->isVisible() || QString(f->objectName()) == "PlayerReport");
        click(f, "Command1");
    });
    checkPlayer(1);
    // Cancel on the last player ends the report and brings the selection back.
    fx.driver.then(window, [](QWidget* f) { click(f, "Command2"); });
    fx.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    // displayPlayerData runs the whole chain: selection, options, report windows, then the
    // selection again, where Command2 ends it.
    displayPlayerData(fx.app);
    QVERIFY(fx.driver.done());
    QVERIFY(menu.isVisible());
    QVERIFY(fx.messenger.shown.empty());
    QVERIFY(!QFile::exists(QString::fromStdString(fx.path("Report.txt"))));
    // The long-form window may never have been created, so a null result is allowed.
    if (auto* form = fx.app.forms.find<PlayerReportForm>()) QVERIFY(!form->isVisible());
    // The report changes no stored data.
    QCOMPARE(fx.app.league.player(1).games.size(), league.player(1).games.size());
    QCOMPARE(fx.app.league.seasonLowGross, league.seasonLowGross);
}

void EntryTest::savedReportsWriteTheReportText_data() {
    QTest::addColumn<QString>("kind");
    // Each row's expected file is tests/gui/fixtures/report_all_<row>.txt.
    QTest::newRow("handicaps only") << "Option3";
    QTest::newRow("short form") << "Option1";
    QTest::newRow("long form") << "Option2";
}

void EntryTest::savedReportsWriteTheReportText() {
    QFETCH(QString, kind);
    Fixture fx;
    fx.reportLeague();
    {
        // An older, longer Report.txt is left in place. A new file that only overwrote the front
        // of it would keep a stale tail and fail the byte-for-byte match.
        std::ofstream old(fx.path("Report.txt"), std::ios::binary);
        old << "an older report that is much longer than nothing";
    }
    fx.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "*** ALL ***"); });
    fx.driver.then("DisplayFormat", [kind](QWidget* f) { chooseOptions(f, qPrintable(kind), false, true); });
    // "Save to file" alone: the windows go by without a wait; the no-scores
    // player is not shown.
    fx.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    displayPlayerData(fx.app);
    QVERIFY(fx.driver.done());
    // With only "Save to file" checked, no report window is visited.
    QCOMPARE(fx.driver.visited, (QStringList{"SelectPlayer", "DisplayFormat", "SelectPlayer"}));
    const std::string text = readFile(fx.path("Report.txt"));
    // The data tag names the fixture. "short form" becomes report_all_short_form.txt.
    const QString fixture = "report_all_" + QString(QTest::currentDataTag()).replace(' ', '_') + ".txt";
    QCOMPARE(text, expectedReport(fixture.toStdString()));
    // rfind with position 0 checks that the file starts with the page heading and three CRLFs.
    QVERIFY(text.rfind("Thursday League\r\n\r\n\r\n", 0) == 0);
    QVERIFY(text.find("No scores for player #  3: Bob") != std::string::npos);
    // No temporary file may be left in the data directory after the save.
    QVERIFY(!QFile::exists(QString::fromStdString(fx.path("Report.tmp"))));
    QVERIFY(fx.messenger.shown.empty());
}

void EntryTest::reportFileThatCannotBeWrittenKeepsTheOldOne() {
    Fixture fx;
    fx.reportLeague();
    {
        std::ofstream old(fx.path("Report.txt"), std::ios::binary);
        old << "good old report";
    }
    // Something in the way of every name the report could be written into
    // beside Report.txt (the plain one and the unique ones after it).
    QVERIFY(QDir(fx.dir.path()).mkdir("Report.tmp"));
    for (int i = 1; i <= 64; ++i) {
        QVERIFY(QDir(fx.dir.path()).mkdir(QString("Report.tmp-%1-%2").arg(QCoreApplication::applicationPid()).arg(i)));
    }
    fx.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Carl"); });
    fx.driver.then("DisplayFormat", [](QWidget* f) { chooseOptions(f, "Option2", false, true); });
    fx.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    displayPlayerData(fx.app);
    QVERIFY(fx.driver.done());
    // The failed write leaves the old report untouched.
    QCOMPARE(readFile(fx.path("Report.txt")), std::string("good old report"));
    // Exactly one message is shown. It has the stop icon, names Report.txt and says the report
    // stopped.
    QCOMPARE(fx.messenger.shown.size(), std::size_t(1));
    const Message& m = fx.messenger.shown.front();
    QCOMPARE(m.icon, Icon::stop);
    QVERIFY(m.text.find("Report.txt") != std::string::npos);
    QVERIFY(m.text.find("stopped") != std::string::npos);
    // The && only runs isVisible when the form exists.
    QVERIFY(!fx.app.forms.find<PlayerReportForm>() || !fx.app.forms.find<PlayerReportForm>()->isVisible());
}

void EntryTest::hardCopyWithoutPrinterWritesPdfWithPageBreaks() {
    Fixture fx;
    // Enough long blocks that the printout needs several pages.
    for (int p = 1; p <= 8; ++p) {
        // Eight players with 20 games each make enough long-form blocks to fill several pages.
        std::vector<Game> g = series({85, 90, 88, 92, 84, 87, 95, 91, 89, 86, 93, 90, 88, 84, 97, 92, 90, 85, 83, 91});
        addPlayer(fx.app.league, p, "Player" + std::to_string(p), g);
    }
    fx.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "*** ALL ***"); });
    fx.driver.then("DisplayFormat", [](QWidget* f) { chooseOptions(f, "Option2", true, true); });
    fx.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    displayPlayerData(fx.app);
    QVERIFY(fx.driver.done());
    // No report window with "Hard copy".
    QCOMPARE(fx.driver.visited, (QStringList{"SelectPlayer", "DisplayFormat", "SelectPlayer"}));
    QCOMPARE(fx.messenger.shown.size(), std::size_t(2));
    QCOMPARE(fx.messenger.shown[0].text, std::string("Prepare printer, then press ENTER."));
    QCOMPARE(fx.messenger.shown[0].title, std::string("ATTENTION"));
    const std::string pdf = fx.path("Report.pdf");
    QVERIFY(fx.messenger.shown[1].text.find("No printer is installed.") == 0);
    QVERIFY(fx.messenger.shown[1].text.find(pdf) != std::string::npos);

    // This needs the pdftotext tool on the PATH. -layout keeps the column spacing, and "-" sends
    // the text to standard output.
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so splitting on '\f' gives one string per page.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 3, qPrintable(text));
    // Every page opens with the page heading, centred on the line.
    for (int i = 0; i + 1 < pages.size(); ++i) {
        const QString first = pages[i].split('\n', Qt::SkipEmptyParts).first();
        QCOMPARE(first.trimmed(), QString("Thursday League"));
        // Centring shows up as leading spaces in the layout text.
        QVERIFY(first.startsWith("    "));
    }
    for (int p = 1; p <= 8; ++p) QVERIFY(text.contains(QString("Player # %1: Player%1").arg(p)));
    QVERIFY(text.contains(
        QRegularExpression("Date\\s+Score\\s+Handicap\\s+Net Score\\s+Course Rating\\s+Course Slope\\s+Index")));
    // The "#" after the score and the "*" after the net are optional markers.
    QVERIFY(text.contains(QRegularExpression("Feb 01, 2026\\s+85#?\\s+0\\s+85\\*?\\s+72\\.0\\s+113\\.0\\s+0\\.0")));
    // A block never starts on the lower part of a page: each player's heading
    // and column line stand on the same page.
    for (const QString& page : pages) {
        QCOMPARE(page.count("Current Index"), page.count("Course Rating"));
    }
    // The file was written too, the same as without the printer but with the
    // printer's cell filler.
    QCOMPARE(readFile(fx.path("Report.txt")), expectedReport("report_printed_long_form.txt"));
}

void EntryTest::shortFormGridScrollsInsteadOfRunningUnderTheButtons() {
    // Forty slots, filled with 40 games scoring 80 to 88 in turn (80 + i % 9).
    Fixture fx(40);
    std::vector<Game> g;
    for (int i = 0; i < 40; ++i) g.push_back(game(static_cast<Int16>(80 + i % 9), 72.0F, 113.0F, "Mar 01, 2026"));
    addPlayer(fx.app.league, 1, "Ann", g);
    fx.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
    fx.driver.then("DisplayFormat", [](QWidget* f) { chooseOptions(f, "Option1", false, false); });
    fx.driver.then("ShortForm", [](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Short Form"));
        auto* c1 = child<QLabel>(f, "txtScores_1");
        auto* c5 = child<QLabel>(f, "txtScores_5");
        auto* c6 = child<QLabel>(f, "txtScores_6");
        auto* c40 = child<QLabel>(f, "txtScores_40");
        // Cells 1 to 5 share a row and cell 6 starts the next row under cell 1, so the grid is
        // five wide.
        QCOMPARE(c5->y(), c1->y());
        QCOMPARE(c6->x(), c1->x());
        QCOMPARE(c6->y(), c1->y() + c1->height());
        QCOMPARE(c40->y(), c1->y() + 7 * c1->height());  // eight rows
        QVERIFY(!cellText(f, 40).isEmpty());
        auto* area = child<QScrollArea>(f, "gridArea");
        auto* ok = child<QPushButton>(f, "Command1");
        // The grid sits in a scroll area that ends above the OK button. Its content is taller than
        // the view, so the scroll bar shows.
        QVERIFY(area->geometry().bottom() < ok->geometry().top());
        QVERIFY(area->widget()->height() > area->viewport()->height());
        QVERIFY(area->verticalScrollBar()->isVisible());
        area->ensureWidgetVisible(c40);
        // Bringing cell 40 into view moves the scroll bar off zero.
        QVERIFY(area->verticalScrollBar()->value() > 0);
        click(f, "Command1");
    });
    fx.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    displayPlayerData(fx.app);
    QVERIFY(fx.driver.done());
}

void EntryTest::optionsPersistAndAlphabeticalIsGreyedForOnePlayer() {
    Fixture fx;
    fx.reportLeague();
    fx.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "*** ALL ***"); });
    fx.driver.then("DisplayFormat", [](QWidget* f) {
        QCOMPARE(f->windowTitle(), QString("Player Score Display Options"));
        // The first time, the defaults are handicaps only and no hard copy.
        QVERIFY(child<QRadioButton>(f, "Option3")->isChecked());
        QVERIFY(!child<QCheckBox>(f, "Check1")->isChecked());
        child<QRadioButton>(f, "Option2")->setChecked(true);
        child<QCheckBox>(f, "chkFile")->setChecked(true);
        child<QCheckBox>(f, "Check2")->setChecked(true);
        // The changes made before this Cancel must still be kept for the next time the options
        // open.
        click(f, "Command2");  // Cancel: back to the selection, nothing written
    });
    fx.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Dee"); });
    fx.driver.then("DisplayFormat", [](QWidget* f) {
        // The options remembered from the cancelled dialog come back.
        QVERIFY(child<QRadioButton>(f, "Option2")->isChecked());
        QVERIFY(child<QCheckBox>(f, "chkFile")->isChecked());
        QVERIFY(child<QCheckBox>(f, "Check2")->isChecked());
        // Alphabetical stays checked but is greyed for one player.
        QVERIFY(!child<QCheckBox>(f, "Check2")->isEnabled());
        // OK writes Dee's long form to Report.txt, which must match the fixture byte for byte.
        click(f, "Command1");
    });
    fx.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    displayPlayerData(fx.app);
    QVERIFY(fx.driver.done());
    QCOMPARE(readFile(fx.path("Report.txt")), expectedReport("report_dee_long_form.txt"));
}

void EntryTest::weekScoresByEnterThenSaveTwice() {
    Fixture fx;
    addPlayer(fx.app.league, 1, "Ann", series({85, 85, 85, 85, 85}));
    // Players are added out of order, yet the grid lists them by number: Ann (1), Bob (2), then 3.
    addPlayer(fx.app.league, 3, "Cy");
    addPlayer(fx.app.league, 2, "Bob");
    MainMenu menu(fx.app);
    menu.show();
    showPlayerMenu(fx.app);
    PlayerMenuForm& pm = *fx.app.forms.find<PlayerMenuForm>();
    QCOMPARE(child<QPushButton>(&pm, "Command4")->text(), QString("&Week's scores"));

    // fx is captured by reference. That is sound because every handler runs inside the click
    // below, while fx is alive.
    fx.driver.then("WeekScores", [&fx](QWidget* f) {
        QVERIFY(!fx.app.forms.find<PlayerMenuForm>()->isVisible());
        QCOMPARE(child<QComboBox>(f, "Combo1")->currentText(), QString("Mar 05, 2026"));
        // Unlike the score form, the week form shows 72 and 113 with no leading space.
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("72"));
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString("113"));
        auto* grid = child<QTableWidget>(f, "Grid1");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(0, 1)->text(), QString("Ann"));
        QCOMPARE(grid->item(0, 2)->text(), QString("12"));  // 5 games with a differential of 13
        QCOMPARE(grid->item(1, 1)->text(), QString("Bob"));
        QCOMPARE(grid->item(2, 0)->text(), QString("3"));
        // Enter takes each score on to the next player and, after the last,
        // to "&Save"; no button is pressed on the way.
        const char* next[] = {"Score2", "Score3", "Command1"};
        int step = 0;
        for (const char* score : {"88", "abc", "79"}) {
            // Keys go to the current focus, so the loop also checks that focus starts in Score1
            // and moves on each time.
            QTest::keyClicks(f->focusWidget(), score);
            QTest::keyClick(f->focusWidget(), Qt::Key_Return);
            // Enter never closes the dialog. It only moves the focus.
            QVERIFY(!fx.app.dialogs.dialogDone);
            QCOMPARE(f->focusWidget()->objectName(), QString(next[step++]));
        }
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);  // "&Save"
    });
    fx.driver.then("WeekScores", [&fx](QWidget* f) {
        auto* grid = child<QTableWidget>(f, "Grid1");
        // Ann: 12.4 x 113 / 113 = 12 for this game, net 88 - 0.8 x 12 = 78.
        QCOMPARE(grid->item(0, 4)->text(), QString("12.4"));
        QCOMPARE(grid->item(0, 5)->text(), QString("12"));
        QCOMPARE(grid->item(0, 6)->text(), QString("78"));
        // Ann's row was stored, so its box becomes read-only and cannot go in twice.
        QVERIFY(child<QLineEdit>(f, "Score1")->isReadOnly());
        QCOMPARE(child<QLineEdit>(f, "Score2")->text(), QString("abc"));
        // Bob's bad score keeps its text. The reason appears in his row, and one message sums it
        // up.
        QCOMPARE(grid->item(1, 4)->text(), QString("Invalid score value."));
        QCOMPARE(fx.messenger.texts(),
                 std::vector<std::string>{"One score was not entered; the reason is shown in its row."});
        QCOMPARE(fx.messenger.shown[0].title, std::string("Error"));
        // Focus goes back to the rejected score's box, ready for a correction.
        QCOMPARE(f->focusWidget()->objectName(), QString("Score2"));
        child<QLineEdit>(f, "Score2")->setText("95");
        // The second save stores only Bob's corrected score.
        click(f, "Command1");
    });
    fx.driver.then("WeekScores", [&fx](QWidget* f) {
        QCOMPARE(child<QTableWidget>(f, "Grid1")->item(1, 6)->text(), QString("95"));
        // Still one message: the second save had nothing to reject.
        QCOMPARE(fx.messenger.shown.size(), std::size_t{1});
        QTest::keyClick(f, Qt::Key_Escape);  // "&Close"
    });
    // Command4 opens the week's scores. The whole dialog runs before the click returns.
    click(&pm, "Command4");
    QVERIFY(fx.driver.done());
    // Each row went in once, through the same entry as the score form.
    QCOMPARE(fx.app.league.gameCount(1), Int16(6));
    // Bob's first game is 95, stored by the second save.
    QCOMPARE(fx.app.league.gameCount(2), Int16(1));
    QCOMPARE(fx.app.league.gameCount(3), Int16(1));
    // Cy's game takes the date from the form's date box.
    QCOMPARE(fx.app.league.player(3).games[0].date, std::string("Mar 05, 2026"));
    QVERIFY(pm.isVisible());
    // Cy's 79 is the season's lowest gross. Ann's 78 net beats Cy's 79 and Bob's 95 for today's
    // lowest net.
    QCOMPARE(labelText(&pm, "Label1"), QString("Lowest gross score this season= 79, earned by Cy"));
    QCOMPARE(labelText(&pm, "Label4"), QString("Lowest net score today= 78, earned by Ann"));
}

QTEST_MAIN(EntryTest)
#include "entry_test.moc"
