// The file modification menu and its commands, and backup and retrieval,
// driven through their real forms.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <fstream>

#include "app/gui/desktop.h"
#include "app/gui/main_menu.h"
#include "entry/gui/player_menu.h"
#include "gui_harness.h"
#include "handicap/records.h"
#include "league/league_files.h"
#include "maintenance/backup.h"
#include "maintenance/gui/maintenance_forms.h"
#include "maintenance/settings.h"
#include "reports/gui/select_player.h"
#include "ui/dialogs.h"

using namespace scorvale;
using namespace scorvale::gui;
using namespace scorvale::test;

namespace {

// Builds one Game from the fields the tests set. The default rating 72 and slope 113 equal the
// Session league's defaults, so a game counts as played on the default course unless other values
// are given.
Game makeGame(Int16 score, const std::string& date = "Mar 01, 2026", float rating = 72.0F, float slope = 113.0F) {
    Game g;
    g.score = score;
    g.rating = rating;
    g.slope = slope;
    g.date = date;
    return g;
}

// A league GOLF in a temporary data directory, with the main menu wired.
struct Session {
    // Every member is built before this body runs: the temporary directory, the App, the
    // messenger, then the menu and driver that take the App. The messenger is hooked in first, so
    // each message box goes to it and never blocks. dataDir points into the temporary directory,
    // so saves land there. The sizes are assigned before createLists and clearRecords run. today,
    // "03-05-2026", is the date that games dated "Mar 05, 2026" or "03-05-2026" are matched
    // against as today's games.
    explicit Session(Int16 maxPlayers = 20, Int16 gamesPerPlayer = 20) {
        app.messenger = &messenger;
        LeagueData& l = app.league;
        l.dataDir = slashed(dir.path());
        l.leagueName = "GOLF";
        l.maxPlayers = maxPlayers;
        l.gamesPerPlayer = gamesPerPlayer;
        l.defaultRating = 72.0F;
        l.defaultSlope = 113.0F;
        l.handicapFraction = 1.0F;
        l.pageHeading = "Thursday League";
        l.today = "03-05-2026";
        l.createLists();
        l.clearRecords();
        wireCommands(app, menu);
        menu.show();
    }
    // Writes the name and games into the slot of that number and recomputes highestPlayer, so a
    // player added at slot 20 makes 20 the highest. It does not recompute the low-score records;
    // tests that need them call recomputeLowScores themselves. The returned reference lets a test
    // set further fields such as maxIndex.
    Player& add(int number, const std::string& name, std::vector<Game> games = {}) {
        Player& p = app.league.player(number);
        p.name = name;
        p.games = std::move(games);
        app.league.highestPlayer = app.league.findHighestPlayer();
        return p;
    }
    // Fetched from the App on each call rather than kept, so it always names the form the App
    // currently holds.
    QWidget* fileMod() { return fileModForm(app); }
    void press(const char* button) { click(fileMod(), button); }
    // A file's presence in the temporary directory, such as "GOLF.NAM", shows whether a command
    // has saved the league.
    bool onDisk(const char* name) const { return QFile::exists(dir.filePath(name)); }
    // A league read back from the disk.
    LeagueData reloaded() const {
        // Only the location, the league name and today are copied. Every other value compared
        // afterwards comes from the files that loadLeagueFileCollect reads, not from memory.
        LeagueData l;
        l.dataDir = app.league.dataDir;
        l.leagueName = app.league.leagueName;
        l.today = app.league.today;
        loadLeagueFileCollect(l);
        return l;
    }

    // Members are declared in this order so that App exists before menu and driver take it. The
    // temporary directory is destroyed last, after everything that could still write into it.
    QTemporaryDir dir;
    App app;
    ScriptedMessenger messenger;
    MainMenu menu{app};
    Driver driver{app};
};

// The visible top-level form of that name (forms that are not waited for).
QWidget* shownForm(const char* name) {
    // Returns the first visible top-level widget whose objectName matches, or nullptr. Forms that
    // press returns from while they are still open (MaxPlayersForm, UseAllForm, BackupForm) are
    // reached this way rather than through the driver's queue.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == name) return w;
    }
    return nullptr;
}

// Fills the single text field and presses its accept button. The forms answered this way take
// Text1 as input and Command1 as OK.
void answer(QWidget* f, const QString& text) {
    type(f, "Text1", text);
    click(f, "Command1");
}

// Picks the entry of that text in the player selection.
void pick(QWidget* f, const QString& name) {
    // QVERIFY returns from pick when the name is missing. The test then fails without the accept
    // button being clicked.
    auto* list = child<QListWidget>(f, "List1");
    const auto found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
    click(f, "Command1");
}

// Collects the rows' texts top to bottom; List1 is the default because most forms here use that
// name.
QStringList listLines(QWidget* f, const char* name = "List1") {
    QStringList lines;
    auto* list = child<QListWidget>(f, name);
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

}  // namespace

// QTEST_MAIN runs each private slot as a separate test. Every slot builds its own Session, so no
// league data passes from one slot to the next.
class MaintenanceTest : public QObject {
    Q_OBJECT
private slots:
    void menuOpensAndExitSaves();
    void settingQuestions();
    void pageHeading();
    void increaseMaximumPlayers();
    void useAllGamesSwitch();
    void sortGameDates();
    void addPlayerWithEarlierGames();
    void addPlayerQuestions();
    void addPlayerFillsEveryGame();
    void renameAndMaximumIndex();
    void deletePlayer();
    void correctGamesStates();
    void correctGamesDeleteAndRefusals();
    void raisedScoreGivesRecordBackOnExit();
    void backupAndRetrieveRoundTrip();
    void retrieveOverOpenLeagueReloadsIt();
    void whsLeaguePlayedThroughScoreEntry();
};

void MaintenanceTest::menuOpensAndExitSaves() {
    Session s;
    s.add(1, "Ann", {makeGame(80, "Mar 05, 2026"), makeGame(75)});
    // Command2 of the main menu opens the file modification menu and hides the main menu.
    click(&s.menu, "Command2");
    QVERIFY(s.fileMod()->isVisible());
    QVERIFY(!s.menu.isVisible());
    QCOMPARE(s.fileMod()->windowTitle(), QString("File modification menu"));
    const QStringList captions = {"Change course &rating and slope",
                                  "&Add player",
                                  "Correct Player's &Name",
                                  "Correct Player's &Maximum Index",
                                  "&Delete player",
                                  "&Correct a player's data",
                                  "&Sort all game dates",
                                  "Change &page heading",
                                  "Change &Handicap percentage",
                                  "&Use All Games",
                                  "&Increase maximum number of players",
                                  "E&xit to main menu"};
    // Button i+1 must carry caption i and sit lower than button i. On-screen order therefore
    // follows the numbering from Command1 down to Command12.
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = child<QPushButton>(s.fileMod(), qPrintable(QString("Command%1").arg(i + 1)));
        QCOMPARE(b->text(), captions[i]);
        if (i > 0) {
            auto* above = child<QPushButton>(s.fileMod(), qPrintable(QString("Command%1").arg(i)));
            QVERIFY(b->y() > above->y());
        }
    }
    // The rule choice stands above the exit.
    auto* rules = child<QPushButton>(s.fileMod(), "Command13");
    QCOMPARE(rules->text(), QString("Handicap rules: classic or &WHS"));
    // Command13 is numbered last but placed between Command11 and Command12 by its y position.
    QVERIFY(rules->y() > child<QPushButton>(s.fileMod(), "Command11")->y());
    QVERIFY(rules->y() < child<QPushButton>(s.fileMod(), "Command12")->y());
    // Esc does not leave the menu.
    QTest::keyClick(s.fileMod(), Qt::Key_Escape);
    QVERIFY(s.fileMod()->isVisible());

    // Command12 is the exit. With one game dated Mar 05, 2026 and today 03-05-2026, the season low
    // is min(80, 75) = 75. Only the 80 is today's, so today's low is 80. Dates in different forms
    // are matched by their meaning, not by their text.
    s.press("Command12");
    QVERIFY(!s.fileMod()->isVisible());
    QVERIFY(s.menu.isVisible());
    QVERIFY(s.messenger.shown.empty());
    // The records were computed afresh, then saved with the history.
    QCOMPARE(s.app.league.seasonLowGross, Int16(75));
    QCOMPARE(s.app.league.todayLowGross, Int16(80));
    QVERIFY(s.onDisk("GOLF.NAM") && s.onDisk("GOLF.SCR") && s.onDisk("GOLF.HLD") && s.onDisk("GOLF.LSD"));
    // The reloaded league carries 75, so the recomputed records reached the saved files.
    QCOMPARE(s.reloaded().seasonLowGross, Int16(75));
}

void MaintenanceTest::settingQuestions() {
    Session s;
    // Set before the menu opens, so the percentage question later shows it as " 80".
    s.app.league.handicapFraction = 0.8F;
    click(&s.menu, "Command2");
    QStringList prompts;
    // Wrong answers keep the question open with the text as typed.
    for (const char* wrong : {"0.5", "0", "abc"}) {
        // wrong is captured by value because the loop variable is gone by the time the driver runs
        // the handler. prompts is captured by reference so the test can read it afterwards.
        s.driver.then("InputForm", [&prompts, wrong](QWidget* f) {
            prompts << labelText(f, "Label1");
            answer(f, wrong);
        });
    }
    // The fourth rating question still shows the last refused text "abc". Answering 1 is accepted
    // even though 0.5 and 0 were not.
    s.driver.then("InputForm", [&](QWidget* f) {
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("abc"));
        answer(f, "1");
    });
    // The slope is prefilled from the league's 113 with a leading space. The menu stays hidden
    // while the questions are open.
    s.driver.then("InputForm", [&](QWidget* f) {
        prompts << labelText(f, "Label1");
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString(" 113"));
        QVERIFY(!s.fileMod()->isVisible());
        answer(f, "125");
    });
    s.press("Command1");
    QVERIFY(s.driver.done());
    QVERIFY(s.fileMod()->isVisible());
    // Only three prompts are recorded for the rating, because the fourth rating form is answered
    // without reading its label.
    QCOMPARE(prompts, (QStringList{"Course rating?", "Course rating?", "Course rating?", "Course slope?"}));
    QCOMPARE(s.messenger.texts(), std::vector<std::string>(3, "An answer is required unless you cancel."));
    QCOMPARE(s.messenger.shown[0].title, std::string("Error"));
    QCOMPARE(s.messenger.shown[0].icon, Icon::exclamation);
    QCOMPARE(s.app.league.defaultRating, 1.0F);
    QCOMPARE(s.app.league.defaultSlope, 125.0F);

    // Cancelling the rating still asks the slope.
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString(" 1"));
        click(f, "Command2");
    });
    s.driver.then("InputForm", [](QWidget* f) { QTest::keyClick(f, Qt::Key_Escape); });
    s.press("Command1");
    QVERIFY(s.driver.done());
    QCOMPARE(s.app.league.defaultRating, 1.0F);
    QCOMPARE(s.app.league.defaultSlope, 125.0F);
    // Cancelling these questions does not leave dialogCancelled set.
    QVERIFY(!s.app.dialogs.dialogCancelled);

    // The percentage, shown and stored as a fraction.
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Percentage of handicap to use?"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString(" 80"));
        answer(f, "85");
    });
    s.press("Command9");
    QCOMPARE(s.app.league.handicapFraction, 0.85F);
    // Cancelling the percentage keeps the fraction that was stored before.
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString(" 85"));
        click(f, "Command2");
    });
    s.press("Command9");
    QCOMPARE(s.app.league.handicapFraction, 0.85F);
    // Nothing was written by the questions.
    QVERIFY(!s.onDisk("GOLF.NAM"));
}

void MaintenanceTest::pageHeading() {
    Session s;
    click(&s.menu, "Command2");
    // The heading question is prefilled with the current heading. An empty answer keeps it and
    // shows no message, unlike the rating question.
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("New page heading label?"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("Thursday League"));
        answer(f, "");
    });
    s.press("Command8");
    QCOMPARE(s.app.league.pageHeading, std::string("Thursday League"));
    // Text typed and then cancelled is discarded.
    s.driver.then("InputForm", [](QWidget* f) {
        type(f, "Text1", "Other");
        click(f, "Command2");
    });
    s.press("Command8");
    QCOMPARE(s.app.league.pageHeading, std::string("Thursday League"));
    s.driver.then("InputForm", [](QWidget* f) { answer(f, "Friday League"); });
    s.press("Command8");
    QCOMPARE(s.app.league.pageHeading, std::string("Friday League"));
    QVERIFY(s.fileMod()->isVisible());
    QVERIFY(s.messenger.shown.empty());
}

void MaintenanceTest::increaseMaximumPlayers() {
    // Twenty players with six game slots each. Zed takes the last slot, 20, so growth must keep
    // the last player and his maxIndex.
    Session s(20, 6);
    s.add(1, "Ann", {makeGame(80), makeGame(82)});
    s.add(20, "Zed", {makeGame(90)});
    s.app.league.player(20).maxIndex = 18.4F;
    click(&s.menu, "Command2");
    s.press("Command11");
    // press returns while this form is open, so the test finds it among the top-level widgets.
    QWidget* f = shownForm("MaxPlayersForm");
    QVERIFY(f != nullptr);
    QVERIFY(!s.fileMod()->isVisible());
    QCOMPARE(f->windowTitle(), QString("Increase Maximum Players Form"));
    QCOMPARE(labelText(f, "lblCurrentMax"), QString("20"));
    QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("20"));

    // 19.6 is refused as lower than the current 20 under the title "Please redo." with no icon,
    // and the form stays open.
    answer(f, "19.6");
    QCOMPARE(s.messenger.shown.back().text,
             std::string("Your new maximum is lower than your old maximum.\r\nThis is not allowed."));
    QCOMPARE(s.messenger.shown.back().title, std::string("Please redo."));
    QCOMPARE(s.messenger.shown.back().icon, Icon::none);
    // 40000 is above 32767, the largest 16-bit signed value, and the error message names that
    // limit.
    answer(f, "40000");
    QCOMPARE(s.messenger.shown.back().title, std::string("Error"));
    QVERIFY(s.messenger.shown.back().text.find("32767") != std::string::npos);
    QVERIFY(f->isVisible());
    QCOMPARE(s.app.league.maxPlayers, Int16(20));
    // Neither refusal changed the size or wrote any file.
    QVERIFY(!s.onDisk("GOLF.NAM"));

    // 30 is accepted without a further message: the form closes, the menu returns, and the league
    // is saved.
    answer(f, "30");
    QVERIFY(!f->isVisible());
    QVERIFY(s.fileMod()->isVisible());
    QCOMPARE(s.messenger.shown.size(), size_t(2));
    const LeagueData& l = s.app.league;
    QCOMPARE(l.maxPlayers, Int16(30));
    // The players list holds one entry more than the new maximum of 30.
    QCOMPARE(static_cast<int>(l.players.size()), 31);
    QCOMPARE(l.playerName(20), std::string("Zed"));
    QCOMPARE(l.player(20).maxIndex, 18.4F);
    // Existing data keeps its place: Zed at 20 with his index, Ann's second game still 82, and
    // slot 25 new and unused.
    QCOMPARE(l.gameScore(1, 2), Int16(82));
    QVERIFY(!l.inUse(25));
    QCOMPARE(s.reloaded().maxPlayers, Int16(30));

    // 30.4 is the same maximum: one save and one load. Cancel changes nothing.
    s.press("Command11");
    f = shownForm("MaxPlayersForm");
    // 30.4 leaves the maximum at 30, so it is accepted as no change.
    answer(f, "30.4");
    QCOMPARE(s.app.league.maxPlayers, Int16(30));
    s.press("Command11");
    f = shownForm("MaxPlayersForm");
    // A typed 50 followed by Esc closes the form and keeps 30.
    type(f, "Text1", "50");
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QVERIFY(s.fileMod()->isVisible());
    QCOMPARE(s.app.league.maxPlayers, Int16(30));

    // A league that cannot be written keeps its size.
    s.press("Command11");
    f = shownForm("MaxPlayersForm");
    const std::string dataDir = s.app.league.dataDir;
    // The data directory is pointed at a subdirectory that does not exist, so the save fails. The
    // real directory is restored straight after the answer, so the reload and the cleanup use it.
    s.app.league.dataDir = dataDir + "gone/";
    answer(f, "40");
    s.app.league.dataDir = dataDir;
    // After the failed save the size stays 30, the form stays open, and an error titled "Error!"
    // is shown. Command2 then cancels.
    QCOMPARE(s.app.league.maxPlayers, Int16(30));
    QVERIFY(f->isVisible());
    QCOMPARE(s.messenger.shown.back().title, std::string("Error!"));
    click(f, "Command2");
    QCOMPARE(s.reloaded().maxPlayers, Int16(30));
}

void MaintenanceTest::useAllGamesSwitch() {
    Session s;
    // The switch is kept as a file named UseAll.dat in the data directory.
    const std::string flag = s.app.league.dataDir + "UseAll.dat";
    click(&s.menu, "Command2");
    s.press("Command10");
    QWidget* f = shownForm("UseAllForm");
    QVERIFY(f != nullptr);
    QVERIFY(!s.fileMod()->isVisible());
    QCOMPARE(f->windowTitle(), QString("Use All Games Form"));
    QVERIFY(labelText(f, "Label1").startsWith("Normal USGA handicap calculation rules require at least five games"));
    QVERIFY(labelText(f, "Label1").endsWith("You can uncheck this box later to resume using USGA rules."));
    auto* box = child<QCheckBox>(f, "Check1");
    QCOMPARE(box->text(), QString("&Use all games in handicap calculation"));
    QVERIFY(!box->isChecked());
    // No Cancel: Esc does nothing.
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(f->isVisible());
    // Ticking and accepting sets useAllGames and writes the file with one line, "X".
    box->setChecked(true);
    click(f, "Command1");
    QVERIFY(!f->isVisible());
    QVERIFY(s.fileMod()->isVisible());
    QVERIFY(s.app.league.useAllGames);
    QCOMPARE(readFile(flag), std::string("X\r\n"));

    // The box reopens ticked from the stored flag. Unticking and accepting clears the flag and
    // removes the file.
    s.press("Command10");
    f = shownForm("UseAllForm");
    QVERIFY(child<QCheckBox>(f, "Check1")->isChecked());
    child<QCheckBox>(f, "Check1")->setChecked(false);
    click(f, "Command1");
    QVERIFY(!s.app.league.useAllGames);
    QVERIFY(!QFile::exists(QString::fromStdString(flag)));
    // Unticked again with no file there: no error.
    s.press("Command10");
    // Accepting while unticked, with no file to remove, shows no message.
    click(shownForm("UseAllForm"), "Command1");
    QVERIFY(s.messenger.shown.empty());
}

void MaintenanceTest::sortGameDates() {
    Session s;
    // Ann's dates come in three forms. Sorted, they read 3/2/2026, Mar 04, 2026, 05-03-2026 (the
    // last read month first, as May 3), so her games become 83, 82, 81.
    s.add(1, "Ann", {makeGame(81, "05-03-2026"), makeGame(82, "Mar 04, 2026"), makeGame(83, "3/2/2026")});
    s.add(2, "Bob", {makeGame(91, "Mar 04, 2026"), makeGame(92, "Mar 02, 2026"), makeGame(93, "someday")});
    s.add(3, "Cy", {makeGame(71, "Mar 04, 2026"), makeGame(72, "Mar 02, 2026")});
    click(&s.menu, "Command2");
    s.press("Command7");
    QVERIFY(s.fileMod()->isVisible());
    const LeagueData& l = s.app.league;
    QCOMPARE(l.gameScore(1, 1), Int16(83));
    QCOMPARE(l.gameScore(1, 3), Int16(81));
    // Bob's first game stays 91 although game 2 is dated earlier: the sort stops at his date
    // "someday".
    QCOMPARE(l.gameScore(2, 1), Int16(91));  // stopped at its bad date
    // Cy's games are out of order but unchanged, because the sort aborted before reaching player
    // 3.
    QCOMPARE(l.gameScore(3, 1), Int16(71));  // not reached
    QCOMPARE(s.messenger.shown.size(), size_t(1));
    const Message& m = s.messenger.shown[0];
    QCOMPARE(m.text, std::string("Player Bob has an invalid date: someday. Please correct this date."));
    QCOMPARE(m.title, std::string("Error! Date sort aborting!"));
    QCOMPARE(m.icon, Icon::stop);
    // One stop message, the wait form hidden again, and nothing saved after the abort.
    QVERIFY(!s.app.wait().isVisible());
    QVERIFY(!s.onDisk("GOLF.NAM"));
}

void MaintenanceTest::addPlayerWithEarlierGames() {
    Session s(20, 20);
    // Players 1 to 5 score 86 to 90. Slot 3 is then emptied, so 3 is the lowest free number while
    // the prompt still reports 5 as the highest in use. P1 is given the season record of 86 by
    // hand.
    for (int p = 1; p <= 5; ++p) s.add(p, "P" + std::to_string(p), {makeGame(static_cast<Int16>(85 + p))});
    s.app.league.player(3) = Player{};
    s.app.league.seasonLowGross = 86;
    s.app.league.seasonLowGrossPlayer = 1;
    click(&s.menu, "Command2");
    // The number: 3 is offered, 8 is typed.
    s.driver.then("InputForm", [&](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"),
                 QString("Highest player number now in use is 5. Player number for new player?"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("3"));
        QVERIFY(!s.fileMod()->isVisible());
        answer(f, "");  // asked again without a message
    });
    s.driver.then("InputForm", [](QWidget* f) { answer(f, "2"); });
    s.driver.then("InputForm", [](QWidget* f) { answer(f, "8"); });
    // The name field opens empty. " Bob" with a leading space and "4Bob" starting with a digit are
    // refused, and "bob" is accepted.
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Player's name?"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString());
        answer(f, " Bob");
    });
    s.driver.then("InputForm", [](QWidget* f) { answer(f, "4Bob"); });
    s.driver.then("InputForm", [](QWidget* f) { answer(f, "bob"); });
    // The maximum index is prefilled with 36.4. An empty answer asks again silently, and 20.5 is
    // stored.
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Maximum index allowed for bob"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("36.4"));
        answer(f, "");
    });
    s.driver.then("InputForm", [](QWidget* f) { answer(f, "20.5"); });
    // Game 1: every test of the fields, then accepted.
    const QStringList bad[] = {{"", "72", "113"}, {"90", "0.5", "113"}, {"90", "72", "0"}, {"0", "72", "113"}};
    for (const QStringList& fields : bad) {
        s.driver.then("PlayerScoreInput", [fields](QWidget* f) {
            type(f, "Text1", fields[0]);
            type(f, "Text2", fields[1]);
            type(f, "Text3", fields[2]);
            click(f, "Command1");
        });
    }
    // All fields are valid except the date "Feb 30, 2026", which is refused. The next form keeps
    // the typed values, so only the date needs changing.
    s.driver.then("PlayerScoreInput", [](QWidget* f) {
        type(f, "Text2", "72");
        type(f, "Text3", "113");
        child<QComboBox>(f, "Combo1")->setEditText("Feb 30, 2026");
        type(f, "Text1", "86");
        click(f, "Command1");
    });
    // The label still asks for score number 1, because no game has been accepted yet.
    s.driver.then("PlayerScoreInput", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Player's score number 1?"));
        child<QComboBox>(f, "Combo1")->setEditText("Mar 01, 2026");
        click(f, "Command1");
    });
    // Game 2 starts from the league's defaults and the last date; today.
    s.driver.then("PlayerScoreInput", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Player's score number 2?"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString());
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString(" 72"));
        QCOMPARE(child<QLineEdit>(f, "Text3")->text(), QString(" 113"));
        QCOMPARE(child<QComboBox>(f, "Combo1")->currentText(), QString("Mar 01, 2026"));
        type(f, "Text1", "84");
        type(f, "Text2", "70");
        child<QComboBox>(f, "Combo1")->setEditText("03-05-2026");
        click(f, "Command1");
    });
    // The third game's rating is back at the default " 72", not game 2's 70, so rating resets to
    // the league default for each game.
    s.driver.then("PlayerScoreInput", [](QWidget* f) {
        QCOMPARE(child<QLineEdit>(f, "Text2")->text(), QString(" 72"));
        type(f, "Text1", "70");
        click(f, "Command2");
    });
    s.press("Command2");
    QVERIFY(s.driver.done());
    QVERIFY(s.fileMod()->isVisible());

    const auto texts = s.messenger.texts();
    // Nine messages, in the order traced above: the number in use, two names, the instructions,
    // four field errors, then the date.
    QCOMPARE(texts.size(), size_t(9));
    QCOMPARE(texts[0], std::string("Invalid input. That number is already in use."));
    QCOMPARE(s.messenger.shown[0].title, std::string("Error"));
    QCOMPARE(s.messenger.shown[0].icon, Icon::none);
    QCOMPARE(texts[1], std::string("Invalid player name."));
    QCOMPARE(texts[2], std::string("Invalid player name."));
    QCOMPARE(s.messenger.shown[1].icon, Icon::exclamation);
    QCOMPARE(texts[3], std::string("You may now input scores for bob in order (first scores first). Click on Cancel "
                                   "on input form when finished."));
    // The instructions are shown with an empty title.
    QCOMPARE(s.messenger.shown[3].title, std::string());
    QCOMPARE(texts[4], std::string("You must input data for all fields or else cancel."));
    QCOMPARE(texts[5], std::string("Invalid course rating."));
    QCOMPARE(texts[6], std::string("Invalid course slope."));
    QCOMPARE(texts[7], std::string("Invalid score value."));
    QCOMPARE(texts[8], std::string("Invalid date format."));

    const LeagueData& l = s.app.league;
    QCOMPARE(l.playerName(8), std::string("bob"));
    QCOMPARE(l.highestPlayer, Int16(8));
    QVERIFY(!l.inUse(6) && !l.inUse(7) && !l.inUse(3));
    QCOMPARE(l.player(8).maxIndex, 20.5F);
    QCOMPARE(l.gameCount(8), Int16(2));  // the cancelled third game is not kept
    QCOMPARE(l.gameDate(8, 2), std::string("03-05-2026"));
    QCOMPARE(l.gameRating(8, 2), 70.0F);
    // The last game date follows the newest game entered, today.
    QCOMPARE(l.lastGameDate, std::string("03-05-2026"));
    // 86 ties P1's record, which P1 keeps; 84 today takes season and today.
    QCOMPARE(l.seasonLowGross, Int16(84));
    QCOMPARE(l.seasonLowGrossPlayer, Int16(8));
    QCOMPARE(l.todayLowGross, Int16(84));
    QCOMPARE(l.todayLowGrossPlayer, Int16(8));
    // Saved on Cancel.
    const LeagueData back = s.reloaded();
    QCOMPARE(back.playerName(8), std::string("bob"));
    QCOMPARE(back.gameCount(8), Int16(2));
}

void MaintenanceTest::addPlayerQuestions() {
    // No free slot.
    {
        // Two slots and both filled: the command refuses at once, and no question form is shown.
        Session s(2, 6);
        s.add(1, "Ann");
        s.add(2, "Bob");
        click(&s.menu, "Command2");
        s.press("Command2");
        QCOMPARE(s.messenger.texts(), std::vector<std::string>{"All 2 slots in use. Cannot add new players."});
        QCOMPARE(s.messenger.shown[0].title, std::string("Sorry!"));
        QVERIFY(s.fileMod()->isVisible());
    }
    // An empty league: the plain prompt; the number's messages; cancel at the
    // name changes nothing.
    {
        // With no players the prompt leaves out the highest number, and 1 is offered.
        Session s(20, 6);
        click(&s.menu, "Command2");
        s.driver.then("InputForm", [](QWidget* f) {
            QCOMPARE(labelText(f, "Label1"), QString("Player number for new player?"));
            QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("1"));
            // 20.4 is refused as above the maximum 20. The next question shows the offered 1
            // again, not the typed text.
            answer(f, "20.4");
        });
        s.driver.then("InputForm", [](QWidget* f) {
            QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("1"));
            answer(f, "none");
        });
        // 19.6 is accepted without a message. Cancelling the name then leaves nothing added:
        // highestPlayer stays 0 and slot 20 stays unused.
        s.driver.then("InputForm", [](QWidget* f) { answer(f, "19.6"); });
        s.driver.then("InputForm", [](QWidget* f) { click(f, "Command2"); });
        s.press("Command2");
        QVERIFY(s.driver.done());
        QCOMPARE(s.messenger.texts(), (std::vector<std::string>{"Number is too high. Maximum player number is 20",
                                                                "Invalid answer. Please redo."}));
        QCOMPARE(s.app.league.highestPlayer, Int16(0));
        QVERIFY(!s.app.league.inUse(20));
    }
    // Cancel at the maximum index keeps the named player, unsaved; Cancel
    // on the first game saves him without games.
    {
        Session s(20, 6);
        click(&s.menu, "Command2");
        // Accepting the offered 1 unchanged picks slot 1.
        s.driver.then("InputForm", [](QWidget* f) { click(f, "Command1"); });
        s.driver.then("InputForm", [](QWidget* f) { answer(f, "Ann"); });
        // Cancelling the maximum index keeps Ann in slot 1 with index 0 and raises highestPlayer
        // to 1. Nothing is written yet.
        s.driver.then("InputForm", [](QWidget* f) { click(f, "Command2"); });
        s.press("Command2");
        QVERIFY(s.driver.done());
        QCOMPARE(s.app.league.playerName(1), std::string("Ann"));
        QCOMPARE(s.app.league.player(1).maxIndex, 0.0F);
        QCOMPARE(s.app.league.highestPlayer, Int16(1));
        QVERIFY(!s.onDisk("GOLF.NAM"));

        // The next free number, 2, is offered now that slot 1 is used.
        s.driver.then("InputForm", [](QWidget* f) {
            QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("2"));
            click(f, "Command1");
        });
        s.driver.then("InputForm", [](QWidget* f) { answer(f, "Bob"); });
        s.driver.then("InputForm", [](QWidget* f) { answer(f, "15"); });
        // Esc on the first score form ends entry. The player is saved with his index and no games.
        s.driver.then("PlayerScoreInput", [](QWidget* f) { QTest::keyClick(f, Qt::Key_Escape); });
        s.press("Command2");
        QVERIFY(s.driver.done());
        const LeagueData back = s.reloaded();
        QCOMPARE(back.playerName(2), std::string("Bob"));
        QCOMPARE(back.player(2).maxIndex, 15.0F);
        QCOMPARE(back.gameCount(2), Int16(0));
    }
}

void MaintenanceTest::addPlayerFillsEveryGame() {
    // Six game slots, so the entry ends by itself after the sixth game with no Cancel needed.
    Session s(5, 6);
    click(&s.menu, "Command2");
    s.driver.then("InputForm", [](QWidget* f) { click(f, "Command1"); });
    s.driver.then("InputForm", [](QWidget* f) { answer(f, "Ann"); });
    // Accepting the prefilled maximum index keeps 36.4.
    s.driver.then("InputForm", [](QWidget* f) { click(f, "Command1"); });
    for (int g = 1; g <= 6; ++g) {
        s.driver.then("PlayerScoreInput", [g](QWidget* f) {
            QCOMPARE(labelText(f, "Label1"), QString("Player's score number %1?").arg(g));
            child<QComboBox>(f, "Combo1")->setEditText(QString("Feb %1, 2026").arg(g));
            // Scores run 90 - g, that is 89 down to 84, so game 6's 84 becomes the season low
            // gross.
            type(f, "Text1", QString::number(90 - g));
            click(f, "Command1");
        });
    }
    s.press("Command2");
    QVERIFY(s.driver.done());
    QVERIFY(s.fileMod()->isVisible());
    const LeagueData& l = s.app.league;
    QCOMPARE(l.gameCount(1), Int16(6));
    QCOMPARE(l.player(1).maxIndex, 36.4F);
    // Game 6 has five earlier games: the lowest, 85 at 72/113, gives 13 x
    // 0.96 = 12.4, so a net of 84 - 12 = 72.
    QCOMPARE(l.seasonLowGross, Int16(84));
    QCOMPARE(l.seasonLowNet, Int16(72));
    QCOMPARE(s.reloaded().gameCount(1), Int16(6));
}

void MaintenanceTest::renameAndMaximumIndex() {
    Session s;
    s.add(1, "Ann");
    s.add(2, "Bob");
    s.app.league.player(2).maxIndex = 36.4F;
    click(&s.menu, "Command2");
    // The selection form opens over the menu, which stays visible, with its Label1 hidden. Names
    // are listed in player order.
    s.driver.then("SelectPlayer", [&](QWidget* f) {
        QVERIFY(!child<QLabel>(f, "Label1")->isVisible());
        QVERIFY(s.fileMod()->isVisible());  // the menu stays
        QCOMPARE(listLines(f), (QStringList{"Ann", "Bob"}));
        pick(f, "Bob");
    });
    // The rename question is prefilled with the current name. "7 Robert", starting with a digit,
    // is accepted here.
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("New name for Bob"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("Bob"));
        answer(f, "7 Robert");
    });
    s.press("Command3");
    QVERIFY(s.driver.done());
    QCOMPARE(s.app.league.playerName(2), std::string("7 Robert"));
    // After the command the selection form's Label1 is visible again, so its next use starts from
    // the usual layout.
    QVERIFY(child<QLabel>(&selectPlayerForm(s.app), "Label1")->isVisibleTo(&selectPlayerForm(s.app)));
    // The rename is saved at once.
    QCOMPARE(s.reloaded().playerName(2), std::string("7 Robert"));

    // Empty and cancelled answers.
    for (bool cancel : {false, true}) {
        s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
        s.driver.then("InputForm", [cancel](QWidget* f) {
            if (cancel) {
                click(f, "Command2");
            } else {
                answer(f, "");
            }
        });
        s.press("Command3");
    }
    QCOMPARE(s.messenger.texts(), std::vector<std::string>(2, "No name entered, so name change cancelled."));
    QCOMPARE(s.messenger.shown[0].title, std::string("Operation cancelled"));
    QCOMPARE(s.messenger.shown[0].icon, Icon::none);
    QCOMPARE(s.app.league.playerName(1), std::string("Ann"));
    // A cancelled selection does nothing.
    s.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    s.press("Command3");
    QCOMPARE(s.messenger.shown.size(), size_t(2));

    // The maximum index.
    s.messenger.shown.clear();
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "7 Robert"); });
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("New maximum index for 7 Robert"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("36.4"));
        // "no cap" is stored as index 0 with no message, and the next question is prefilled with
        // "0".
        answer(f, "no cap");
    });
    s.press("Command4");
    QCOMPARE(s.app.league.player(2).maxIndex, 0.0F);
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "7 Robert"); });
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("0"));
        answer(f, "18.45");
    });
    // 18.45 is stored as typed and saved straight away.
    s.press("Command4");
    QCOMPARE(s.app.league.player(2).maxIndex, 18.45F);
    QCOMPARE(s.reloaded().player(2).maxIndex, 18.45F);
    // An empty index answer cancels with its own message and changes nothing.
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
    s.driver.then("InputForm", [](QWidget* f) { answer(f, ""); });
    s.press("Command4");
    QCOMPARE(s.messenger.texts(), std::vector<std::string>{"No maximum entered, so change cancelled."});

    // With no players the selection opens empty and ends the command.
    Session empty;
    click(&empty.menu, "Command2");
    empty.driver.then("SelectPlayer", [](QWidget* f) {
        QCOMPARE(child<QListWidget>(f, "List1")->count(), 0);
        click(f, "Command1");
    });
    empty.press("Command3");
    QVERIFY(empty.driver.done());
    QVERIFY(empty.messenger.shown.empty());
}

void MaintenanceTest::deletePlayer() {
    Session s;
    click(&s.menu, "Command2");
    // Delete and correct both refuse on an empty league, and neither opens the selection form.
    s.press("Command5");
    s.press("Command6");
    QCOMPARE(s.messenger.texts(), std::vector<std::string>(2, "There are no players in the current file!"));
    QCOMPARE(s.messenger.shown[0].title, std::string("Sorry!"));
    QCOMPARE(s.messenger.shown[0].icon, Icon::none);
    QVERIFY(s.driver.visited.isEmpty());

    s.messenger.shown.clear();
    // Ann at 2 with 80 and 85, Bob at 7 with 75. Recomputing makes Bob, player 7, the season low
    // gross holder.
    s.add(2, "Ann", {makeGame(80), makeGame(85)});
    s.add(7, "Bob", {makeGame(75)});
    s.app.league.player(7).maxIndex = 20.0F;
    recomputeLowScores(s.app.league);
    QCOMPARE(s.app.league.seasonLowGrossPlayer, Int16(7));
    // No: the selection comes back; Yes deletes.
    s.messenger.answers = {Answer::no, Answer::yes};
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Bob"); });
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Bob"); });
    s.press("Command5");
    QVERIFY(s.driver.done());
    QCOMPARE(s.messenger.texts(), std::vector<std::string>(2, "Delete Bob?"));
    QCOMPARE(s.messenger.shown[0].title, std::string("Yes or no"));
    QCOMPARE(s.messenger.shown[0].icon, Icon::question);
    const LeagueData& l = s.app.league;
    // The slot is cleared completely (name, index and games), and highestPlayer falls back to 2.
    QVERIFY(!l.inUse(7));
    QCOMPARE(l.player(7).maxIndex, 0.0F);
    QCOMPARE(l.gameCount(7), Int16(0));
    QCOMPARE(l.highestPlayer, Int16(2));
    // Not saved, record kept until the menu is left.
    QVERIFY(!s.onDisk("GOLF.NAM"));
    QCOMPARE(l.seasonLowGrossPlayer, Int16(7));
    // Leaving the menu recomputes the records: Ann's 80 is now the lowest, and the deletion is
    // saved.
    s.press("Command12");
    QCOMPARE(l.seasonLowGross, Int16(80));
    QCOMPARE(l.seasonLowGrossPlayer, Int16(2));
    QVERIFY(!s.reloaded().inUse(7));

    // No, then a cancelled selection: nothing deleted.
    click(&s.menu, "Command2");
    // No to deleting Ann, then a cancelled selection: Ann is kept.
    s.messenger.answers = {Answer::no};
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
    s.driver.then("SelectPlayer", [](QWidget* f) { click(f, "Command2"); });
    s.press("Command5");
    QVERIFY(l.inUse(2));
    // Deleting the only player leaves none.
    s.messenger.answers = {Answer::yes};
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
    s.press("Command5");
    QCOMPARE(l.highestPlayer, Int16(0));
}

void MaintenanceTest::correctGamesStates() {
    Session s;
    s.add(1, "Ann");
    // Bob's first game uses rating 70 and slope 120, so its row shows values other than the
    // defaults.
    s.add(3, "Bob",
          {makeGame(90, "Mar 01, 2026", 70.0F, 120.0F), makeGame(85, "Mar 02, 2026"), makeGame(88, "Mar 03, 2026"),
           makeGame(84, "Mar 04, 2026")});
    click(&s.menu, "Command2");
    // A player without games.
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
    s.press("Command6");
    // The number is padded to a fixed width, which gives the two spaces before 1. The title
    // "Sorry" has no exclamation mark here.
    QCOMPARE(s.messenger.texts(), std::vector<std::string>{"No scores for player #  1: Ann"});
    QCOMPARE(s.messenger.shown[0].title, std::string("Sorry"));
    QCOMPARE(s.messenger.shown[0].icon, Icon::exclamation);
    QVERIFY(s.fileMod()->isVisible());
    s.messenger.shown.clear();

    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Bob"); });
    // The change form hides the menu while open. Row 0 is selected and league.currentGame is 1.
    // Selecting row 3 later sets it to 4, one more than the row.
    s.driver.then("ChangeData", [&](QWidget* f) {
        QVERIFY(!s.fileMod()->isVisible());
        QCOMPARE(f->windowTitle(), QString("Change Data Form"));
        QCOMPARE(labelText(f, "Label1"), QString("Game data for player # 3: Bob"));
        QCOMPARE(labelText(f, "Label2"),
                 QString("Game      Date            Score      Course rating       Course slope"));
        QCOMPARE(child<QGroupBox>(f, "Frame1")->title(), QString("Game parameter to change"));
        const QStringList lines = listLines(f);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString("  1      Mar 01, 2026       90               70.0                    120.0"));
        QCOMPARE(child<QListWidget>(f, "List1")->currentRow(), 0);
        QCOMPARE(s.app.league.currentGame, Int16(1));
        // First state.
        auto* text = child<QLineEdit>(f, "Text1");
        QVERIFY(!text->isEnabled() && text->isVisible() && text->text().isEmpty());
        QCOMPARE(child<QPushButton>(f, "Command1")->text(), QString("&Change"));
        // A value parameter shows the selected game's value.
        child<QListWidget>(f, "List1")->setCurrentRow(3);
        QCOMPARE(s.app.league.currentGame, Int16(4));
        child<QRadioButton>(f, "Option2")->click();
        QVERIFY(text->isEnabled());
        QCOMPARE(text->text(), QString(" 84"));
        QCOMPARE(text->selectedText(), QString(" 84"));
        child<QRadioButton>(f, "Option4")->click();
        QCOMPARE(text->text(), QString(" 113"));
        // Delete hides the field and renames the button.
        child<QRadioButton>(f, "Option5")->click();
        QVERIFY(!text->isVisible() && !child<QLabel>(f, "Label3")->isVisible());
        QCOMPARE(child<QPushButton>(f, "Command1")->text(), QString("Dele&te"));
        // Back to a value; choosing another game keeps the first game's value
        // and stores the text for the game selected at the press.
        child<QRadioButton>(f, "Option1")->click();
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), QString("Mar 04, 2026"));
        child<QListWidget>(f, "List1")->setCurrentRow(1);
        QCOMPARE(text->text(), QString("Mar 04, 2026"));
        type(f, "Text1", "3/9/2026");
        click(f, "Command1");
    });
    // After a change the form resets: row 0, field disabled, no option chosen. The new date is
    // stored and listed exactly as typed.
    s.driver.then("ChangeData", [&](QWidget* f) {
        // Reset to the first state with game 1 selected.
        QCOMPARE(child<QListWidget>(f, "List1")->currentRow(), 0);
        QVERIFY(!child<QLineEdit>(f, "Text1")->isEnabled());
        for (const char* o : {"Option1", "Option2", "Option3", "Option4", "Option5"}) {
            QVERIFY(!child<QRadioButton>(f, o)->isChecked());
        }
        QVERIFY(listLines(f)[1].contains("3/9/2026"));
        QCOMPARE(s.app.league.gameDate(3, 2), std::string("3/9/2026"));
        // An unreadable date changes nothing.
        child<QListWidget>(f, "List1")->setCurrentRow(2);
        child<QRadioButton>(f, "Option1")->click();
        type(f, "Text1", "the ides of March");
        QTest::keyClick(child<QLineEdit>(f, "Text1"), Qt::Key_Return);
    });
    s.driver.then("ChangeData", [&](QWidget* f) {
        QCOMPARE(s.app.league.gameDate(3, 3), std::string("Mar 03, 2026"));
        QCOMPARE(child<QListWidget>(f, "List1")->currentRow(), 0);
        QVERIFY(!s.onDisk("GOLF.NAM"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    s.press("Command6");
    QVERIFY(s.driver.done());
    QVERIFY(s.fileMod()->isVisible());
    QCOMPARE(s.messenger.texts(), std::vector<std::string>{"the ides of March is not a valid date."});
    QCOMPARE(s.messenger.shown[0].title, std::string("Error!"));
    QCOMPARE(s.messenger.shown[0].icon, Icon::stop);
    // Esc on the change form does not leave dialogCancelled set.
    QVERIFY(!s.app.dialogs.dialogCancelled);
    // Saved on "E&xit".
    QCOMPARE(s.reloaded().gameDate(3, 2), std::string("3/9/2026"));
}

void MaintenanceTest::correctGamesDeleteAndRefusals() {
    Session s;
    // All five games carry the default date Mar 01, 2026, which shows up in the delete question.
    s.add(2, "Ann", {makeGame(81), makeGame(82), makeGame(83), makeGame(84), makeGame(85)});
    s.add(4, "Bob", {makeGame(95)});
    click(&s.menu, "Command2");
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
    // Asked first: No keeps the game, Yes deletes it.
    s.messenger.answers = {Answer::no, Answer::yes};
    // Game 2 with the delete option: the question names the game number, the player, the score and
    // the date.
    s.driver.then("ChangeData", [](QWidget* f) {
        child<QListWidget>(f, "List1")->setCurrentRow(1);
        child<QRadioButton>(f, "Option5")->click();
        click(f, "Command1");
    });
    // After No the list still has five rows, and the row and option stay chosen, so Change alone
    // deletes game 2 on the Yes.
    s.driver.then("ChangeData", [&](QWidget* f) {
        QCOMPARE(listLines(f).size(), 5);
        QCOMPARE(s.messenger.texts().back(), std::string("Delete game 2 of Ann, 82 on Mar 01, 2026?"));
        click(f, "Command1");
    });
    // Later games move up: game 2 now holds 83, and game 5 is emptied to a score of 0.
    s.driver.then("ChangeData", [&](QWidget* f) {
        QCOMPARE(listLines(f).size(), 4);
        // Messages are cleared so that the three refusals that follow are the only ones checked.
        s.messenger.shown.clear();
        QCOMPARE(s.app.league.gameScore(2, 2), Int16(83));
        QCOMPARE(s.app.league.gameScore(2, 5), Int16(0));
        // No parameter after a deletion: nothing more is deleted.
        click(f, "Command1");
    });
    s.driver.then("ChangeData", [&](QWidget* f) {
        QCOMPARE(listLines(f).size(), 4);
        // A score of 0 or a slope of 0 is refused; the value stays to correct.
        child<QRadioButton>(f, "Option2")->click();
        type(f, "Text1", "0");
        click(f, "Command1");
    });
    s.driver.then("ChangeData", [&](QWidget* f) {
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("0"));
        child<QRadioButton>(f, "Option4")->click();
        type(f, "Text1", "-5");
        click(f, "Command1");
    });
    s.driver.then("ChangeData", [](QWidget* f) { click(f, "Command2"); });
    s.press("Command6");
    QVERIFY(s.driver.done());
    QCOMPARE(s.messenger.texts(),
             (std::vector<std::string>{"Must input a new value for selected game parameter.",
                                       "Invalid score value. A score must be a whole number from 1 to 32767.",
                                       "Invalid course slope. A slope must be a number above 0."}));
    for (const auto& m : s.messenger.shown) QCOMPARE(m.title, std::string("Error"));
    // Game 1, row 0 after the resets, keeps its score and slope. The deletion of game 2 reached
    // the files.
    QCOMPARE(s.app.league.gameScore(2, 1), Int16(81));
    QCOMPARE(s.app.league.gameSlope(2, 1), 113.0F);
    QCOMPARE(s.reloaded().gameCount(2), Int16(4));

    // Deleting the only game saves and closes the form.
    QFile::remove(s.dir.filePath("GOLF.NAM"));
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Bob"); });
    s.messenger.answers = {Answer::yes};
    // Deleting Bob's only game closes the form by itself, with no Cancel queued, and saves. Bob
    // stays in use with no games.
    s.driver.then("ChangeData", [](QWidget* f) {
        child<QRadioButton>(f, "Option5")->click();
        click(f, "Command1");
    });
    s.press("Command6");
    QVERIFY(s.driver.done());
    QVERIFY(s.fileMod()->isVisible());
    QCOMPARE(s.reloaded().gameCount(4), Int16(0));
    QVERIFY(s.reloaded().inUse(4));
}

void MaintenanceTest::raisedScoreGivesRecordBackOnExit() {
    Session s;
    // Ann has 78 and 90 and Bob has 83, so Ann holds the season low of 78.
    s.add(1, "Ann", {makeGame(78), makeGame(90)});
    s.add(2, "Bob", {makeGame(83)});
    recomputeLowScores(s.app.league);
    QCOMPARE(s.app.league.seasonLowGross, Int16(78));
    click(&s.menu, "Command2");
    s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
    s.driver.then("ChangeData", [](QWidget* f) {
        // Lowering game 2 takes the record at once ...
        child<QListWidget>(f, "List1")->setCurrentRow(1);
        child<QRadioButton>(f, "Option2")->click();
        type(f, "Text1", "76");
        click(f, "Command1");
    });
    // The form resets to row 0, so this edit raises game 1 from 78 to 95. The next handler raises
    // game 2 from 76 to 95.
    s.driver.then("ChangeData", [&](QWidget* f) {
        QCOMPARE(s.app.league.seasonLowGross, Int16(76));
        // ... raising both games leaves it where it is.
        child<QRadioButton>(f, "Option2")->click();
        type(f, "Text1", "95");
        click(f, "Command1");
    });
    s.driver.then("ChangeData", [](QWidget* f) {
        child<QListWidget>(f, "List1")->setCurrentRow(1);
        child<QRadioButton>(f, "Option2")->click();
        type(f, "Text1", "95");
        click(f, "Command1");
    });
    s.driver.then("ChangeData", [](QWidget* f) { click(f, "Command2"); });
    s.press("Command6");
    QVERIFY(s.driver.done());
    // While the menu is open, the record stays 76 for Ann although neither of her games is 76 any
    // more.
    QCOMPARE(s.app.league.seasonLowGross, Int16(76));
    QCOMPARE(s.app.league.seasonLowGrossPlayer, Int16(1));
    // Leaving recomputes: Ann has 95 and 95, so Bob's 83 becomes the record, and that is saved.
    s.press("Command12");
    QCOMPARE(s.app.league.seasonLowGross, Int16(83));
    QCOMPARE(s.app.league.seasonLowGrossPlayer, Int16(2));
    QCOMPARE(s.reloaded().seasonLowGross, Int16(83));
}

void MaintenanceTest::backupAndRetrieveRoundTrip() {
    Session s;
    s.add(1, "Ann", {makeGame(80, "Mar 05, 2026")});
    recomputeLowScores(s.app.league);
    // The open league GOLF is saved with its low-score history, which writes a .LSD file alongside
    // the others.
    QVERIFY(saveLeague(s.app, LowScoreHistory::updated));
    // A second league, AAA, is saved from a copy of GOLF with one name changed. It is written with
    // saveLeagueFile only, and no AAA.LSD appears in the backup list.
    LeagueData other = s.app.league;
    other.leagueName = "AAA";
    other.player(1).name = "Zoe";
    QVERIFY(saveLeagueFile(other).ok());
    QTemporaryDir disk;
    const std::string diskDir = slashed(disk.path());

    // Back up.
    child<QAction>(&s.menu, "mnuBackUpData")->trigger();
    QWidget* f = shownForm("BackupForm");
    QVERIFY(f != nullptr);
    QCOMPARE(f->windowTitle(), QString("File Backup Form"));
    QCOMPARE(labelText(f, "Label1"), QString("Select location to copy files to"));
    QVERIFY(child<QComboBox>(f, "Drive1")->count() > 0);
    // It opens at the data directory, not at the root among system folders.
    QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString::fromStdString(s.app.league.dataDir));
    QVERIFY(!child<QLabel>(f, "lblFound")->isVisible());
    QStringList progress;
    s.driver.then("ProgressForm", [&](QWidget* p) {
        progress = listLines(p);
        click(p, "Command1");
    });
    type(f, "Text1", disk.path());  // the separator is added
    click(f, "Command1");
    QVERIFY(s.driver.done());
    QVERIFY(!f->isVisible());
    QVERIFY(s.menu.isVisible());
    // Backup reports each league's files with "Copied", closes each league with "Done", and ends
    // with "Done all.". AAA comes before GOLF.
    QCOMPARE(progress,
             (QStringList{"Copied AAA.nam", "Copied AAA.scr", "Copied AAA.hld", "Done AAA", "Copied GOLF.nam",
                          "Copied GOLF.scr", "Copied GOLF.hld", "Copied GOLF.lsd", "Done GOLF", "Done all."}));
    // Each backed-up file matches its source byte for byte.
    for (const char* name : {"GOLF.NAM", "GOLF.SCR", "GOLF.HLD", "GOLF.LSD", "AAA.NAM"}) {
        QCOMPARE(readFile(diskDir + name), readFile(s.app.league.dataDir + name));
    }

    // Retrieve into an empty data directory.
    QTemporaryDir fresh;
    // The open league is pointed at an empty directory under a new name, so the retrieval has
    // somewhere clean to copy into.
    s.app.league.dataDir = slashed(fresh.path());
    s.app.league.leagueName = "NEW";
    child<QAction>(&s.menu, "mnuRetrieveData")->trigger();
    f = shownForm("BackupForm");
    QCOMPARE(labelText(f, "Label1"), QString("Select location to copy files from"));
    // A place without league files is refused and the form stays.
    type(f, "Text1", fresh.path());
    click(f, "Command1");
    QCOMPARE(s.messenger.texts(), std::vector<std::string>{"No Scorvale files found at that location."});
    QCOMPARE(s.messenger.shown[0].title, std::string("Error"));
    QCOMPARE(s.messenger.shown[0].icon, Icon::question);
    QVERIFY(f->isVisible());
    // Choosing the directory in the list fills Text1 and shows "Files found".
    auto* dirs = child<QListWidget>(f, "Dir1");
    // Opens the list's entry for that path, as Enter does.
    auto open = [&](const QString& path) {
        for (int i = 0; i < dirs->count(); ++i) {
            if (dirs->item(i)->data(Qt::UserRole).toString() == path) {
                dirs->setCurrentRow(i);
                QTest::keyClick(dirs, Qt::Key_Return);
                return true;
            }
        }
        return false;
    };
    child<QComboBox>(f, "Drive1")->setCurrentIndex(0);
    QStringList chain;
    // Walks from the backup directory up to the root, prepending each level, so the chain runs
    // from the root down. The loop stops at the root or when no parent can be reached.
    for (QDir up(disk.path());;) {
        chain.prepend(QDir::cleanPath(up.absolutePath()));
        if (up.isRoot() || !up.cdUp()) break;
    }
    // From the drive's root down to the backup directory.
    for (const QString& step : chain) {
        // A level equal to the path already shown is skipped, and the walk ends at the first level
        // the list does not contain.
        if (QDir::cleanPath(child<QLineEdit>(f, "Text1")->text()) == step) continue;
        if (!open(step)) break;
    }
    // Opening the backup directory fills Text1 with its path and a trailing separator, and shows
    // "Files found".
    QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString::fromStdString(diskDir));
    QVERIFY(child<QLabel>(f, "lblFound")->isVisible());
    QCOMPARE(labelText(f, "lblFound"), QString("Files found"));
    QVERIFY(f->isVisible());  // Enter in the list opens the entry, it does not copy
    s.driver.then("ProgressForm", [&](QWidget* p) {
        progress = listLines(p);
        QTest::keyClick(p, Qt::Key_Escape);
    });
    click(f, "Command1");
    QVERIFY(s.driver.done());
    // Retrieval reports "Copying" for each file, with no per-league "Done" lines, only the final
    // "Done all.".
    QCOMPARE(progress, (QStringList{"Copying AAA.nam", "Copying AAA.scr", "Copying AAA.hld", "Copying GOLF.nam",
                                    "Copying GOLF.scr", "Copying GOLF.hld", "Copying GOLF.lsd", "Done all."}));
    for (const char* name : {"GOLF.NAM", "GOLF.SCR", "GOLF.HLD", "GOLF.LSD", "AAA.NAM", "AAA.SCR", "AAA.HLD"}) {
        QCOMPARE(readFile(s.app.league.dataDir + name), readFile(diskDir + name));
    }
    // AAA had no low-score history file, so none is retrieved for it.
    QVERIFY(!QFile::exists(fresh.filePath("AAA.LSD")));

    // Cancel copies nothing.
    child<QAction>(&s.menu, "mnuBackUpData")->trigger();
    f = shownForm("BackupForm");
    // Esc closes the backup form and the main menu shows again.
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QVERIFY(s.menu.isVisible());
}

void MaintenanceTest::retrieveOverOpenLeagueReloadsIt() {
    Session s;
    s.add(1, "Ann", {makeGame(80)});
    QVERIFY(saveLeague(s.app));
    QTemporaryDir disk;
    // The backup is made directly, with a progress callback that ignores its text. Its result
    // lists one entry in copied.
    QVERIFY(copyLeagueFiles(BackupMode::backUp, slashed(disk.path()), s.app.league.dataDir, [](const std::string&) {
            }).copied.size() == 1);
    // After the backup a game is added and saved; the retrieval brings the
    // backup back, and the next save must not undo that.
    s.app.league.player(1).games.push_back(makeGame(99));
    s.add(2, "Bob");
    QVERIFY(saveLeague(s.app));
    child<QAction>(&s.menu, "mnuRetrieveData")->trigger();
    QWidget* f = shownForm("BackupForm");
    type(f, "Text1", disk.path());
    s.driver.then("ProgressForm", [](QWidget* p) { click(p, "Command1"); });
    click(f, "Command1");
    // The retrieval replaced the open league in memory: Ann is back to one game and Bob's slot is
    // unused.
    QCOMPARE(s.app.league.gameCount(1), Int16(1));
    QVERIFY(!s.app.league.inUse(2));
    // A save after the retrieval writes the retrieved league, not the state from before it.
    QVERIFY(saveLeague(s.app));
    QCOMPARE(s.reloaded().gameCount(1), Int16(1));
}

// Defines main, which runs every private slot. The slot defined below is already declared in the
// class, so it runs too.
QTEST_MAIN(MaintenanceTest)
// A league switched to the World Handicap System in the file modification
// menu, then played through the player's menu and the score form.
void MaintenanceTest::whsLeaguePlayedThroughScoreEntry() {
    // Twelve game slots, fewer than the World Handicap System needs, so switching asks to raise
    // them. The default course is 71/125 and the league uses 85 %.
    Session s(20, 12);
    LeagueData& league = s.app.league;
    league.defaultRating = 71.0F;
    league.defaultSlope = 125.0F;
    league.handicapFraction = 0.85F;
    s.add(1, "Ann");
    s.add(2, "Bob", {makeGame(90, "Mar 01, 2026")});
    click(&s.menu, "Command2");
    QVERIFY(s.fileMod()->isVisible());

    // Yes to WHS, par 71, yes to 20 game slots.
    s.messenger.answers = {Answer::yes, Answer::yes};
    s.driver.then("InputForm", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Par of the default course?"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString(" 72"));
        answer(f, "71");
    });
    s.press("Command13");
    QVERIFY(s.driver.done());
    QVERIFY(s.fileMod()->isVisible());
    QCOMPARE(s.messenger.texts(),
             (std::vector<std::string>{"This league's handicaps follow the classic rule.\r\nShould they follow the "
                                       "World Handicap System? (No: the classic rule)",
                                       "The World Handicap System needs 20 game slots per player; this league "
                                       "keeps 12.\r\nRaise them to 20?"}));
    QVERIFY(league.whs());
    QCOMPARE(league.par, 71.0F);
    QCOMPARE(league.gamesPerPlayer, Int16(20));
    // Raising the slots saved the league, its settings file in the same commit.
    QCOMPARE(readFile(league.dataDir + "GOLF.SET"), std::string("rules = whs\r\npar = 71\r\n"));
    QCOMPARE(s.reloaded().gamesPerPlayer, Int16(20));
    s.press("Command12");
    QVERIFY(s.menu.isVisible());
    s.messenger.shown.clear();

    // Four scores for Ann through the player's menu.
    showPlayerMenu(s.app);
    PlayerMenuForm& pm = *s.app.forms.find<PlayerMenuForm>();
    // One score as typed, with the four result lines expected afterwards in Label6 to Label9.
    struct Entry {
        const char *score, *rating, *slope;
        QStringList results;
    };
    // The first three games give no handicap, so net equals gross. Differentials are (gross -
    // rating) x 113 / slope, for example (87 - 71.7) x 113 / 113 = 15.3. After game 4 the lowest
    // of the four, 9.9, less 1.0 gives 8.9. Then 8.9 x 125 / 113 = 9.85, and 85 % of that is 8.37,
    // shown as 8.
    const std::vector<Entry> entries = {
        {"87",
         "71.7",
         "113",
         {"Player's handicap for this game is  0", "Player's net score is 87",
          "Player has no handicap index yet (it takes 3 scores).",
          "Handicap for next game will be 0 on the default course."}},
        {"87",
         "71.8",
         "113",
         {"Player's handicap for this game is  0", "Player's net score is 87",
          "Player has no handicap index yet (it takes 3 scores).",
          "Handicap for next game will be 0 on the default course."}},
        // Three differentials, 15.3, 15.2 and 16.6: 15.2 - 2.0.
        {"88",
         "71.4",
         "113",
         {"Player's handicap for this game is  0", "Player's net score is 88", "Player's handicap index is 13.2.",
          "Handicap for next game will be 12 on the default course."}},
        // 13.2 x 125 / 113 + (71.0 - 71) = 14.60, 85 %: 12; differential 9.9.
        {"82",
         "71",
         "125",
         {"Player's handicap for this game is  12", "Player's net score is 70", "Player's handicap index is 8.9.",
          "Handicap for next game will be 8 on the default course."}},
    };
    // Each pass queues the selection, the score form, and the same form showing its results;
    // Command3 closes it. e is captured by reference, which holds because every handler runs
    // before the loop moves on.
    for (const Entry& e : entries) {
        s.driver.then("SelectPlayer", [](QWidget* f) { pick(f, "Ann"); });
        s.driver.then("PlayerScoreInput", [&e](QWidget* f) {
            type(f, "Text1", e.score);
            type(f, "Text2", e.rating);
            type(f, "Text3", e.slope);
            child<QComboBox>(f, "Combo1")->setEditText("Mar 05, 2026");
            click(f, "Command1");
        });
        s.driver.then("PlayerScoreInput", [&e](QWidget* f) {
            const QStringList shown = {labelText(f, "Label6"), labelText(f, "Label7"), labelText(f, "Label8"),
                                       labelText(f, "Label9")};
            QCOMPARE(shown, e.results);
            click(f, "Command3");
        });
        click(&pm, "Command2");
        QVERIFY(s.driver.done());
    }
    // The season low net is game 4's 82 - 12 = 70.
    QCOMPARE(labelText(&pm, "Label2"), QString("Lowest net score this season= 70, earned by Ann"));
    QTest::keyClick(&pm, Qt::Key_Escape);  // "&Quit" saves
    QVERIFY(s.messenger.shown.empty());

    // The rules, all four games and the low net survive a reload from the files.
    const LeagueData back = s.reloaded();
    QVERIFY(back.whs());
    QCOMPARE(back.gameCount(1), Int16(4));
    QCOMPARE(back.seasonLowNet, Int16(70));

    // Back to the classic rule: the settings file says so, the par stays;
    // then a nine-hole league.
    click(&s.menu, "Command2");
    // No to the system, then No to the nine-hole question. The settings file is rewritten on
    // leaving the menu and keeps par 71.
    s.messenger.answers = {Answer::no, Answer::no};
    s.press("Command13");
    QVERIFY(!s.app.league.whs());
    QVERIFY(!s.app.league.nineHoleLeague);
    s.press("Command12");
    QCOMPARE(readFile(league.dataDir + "GOLF.SET"), std::string("rules = classic\r\npar = 71\r\n"));
    click(&s.menu, "Command2");
    s.messenger.shown.clear();
    // No to the system and Yes to nine holes. The second message matches the nine-hole question
    // built for an empty league.
    s.messenger.answers = {Answer::no, Answer::yes};
    s.press("Command13");
    QCOMPARE(s.messenger.shown.size(), std::size_t{2});
    QCOMPARE(s.messenger.shown[1].text, nineHoleLeagueQuestion(LeagueData{}).text);
    s.press("Command12");
    // The nine-hole answer adds a third line after the rules and the par.
    QCOMPARE(readFile(league.dataDir + "GOLF.SET"),
             std::string("rules = classic\r\npar = 71\r\nnine-hole league = yes\r\n"));
}

#include "maintenance_test.moc"
