// The desktop program from start-up to exit, driven through its real forms.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/gui/desktop.h"
#include "app/gui/main_menu.h"
#include "gui_harness.h"
#include "help/gui/help_forms.h"
#include "league/league_files.h"
#include "maintenance/gui/file_choice.h"
#include "reports/gui/low_scores.h"
#include "ui/dialogs.h"

using namespace scorvale;
using namespace scorvale::gui;
using namespace scorvale::test;

namespace {

// One run of the program over a temporary program directory.
struct Run {
    explicit Run(const QString& programDir, const QString& fixedDir = QString()) {
        app.messenger = &messenger;
        app.desktop.quit = [this] { quitCalled = true; };
        app.desktop.startDetached = [this](const std::string& program, const std::vector<std::string>& args,
                                           std::string*) {
            started.push_back(program);
            for (const auto& a : args) started.push_back(a);
            return true;
        };
        app.desktop.uninstaller = [](const std::string& windowsDir) {
            return std::pair<std::string, std::vector<std::string>>{windowsDir + "Scorvale.exe", {"uninstall"}};
        };
        env.programDir = fromQ(programDir);
        env.fixedDir = fixedDir.isEmpty() ? std::string() : slashed(fixedDir);
        env.today = {2026, 12, 11};
        env.versionText = "1.0.0";
        env.windowsDir = "C:\\WINDOWS\\";
    }
    StartOutcome start() {
        GuiStartup ui(app);
        return startUp(app.league, env, messenger, ui);
    }
    App app;
    ScriptedMessenger messenger;
    StartupEnv env;
    MainMenu menu{app};
    Driver driver{app};
    bool quitCalled = false;
    std::vector<std::string> started;
};

void fillSetup(QWidget* f, const char* players, const char* games, const char* rating, const char* slope,
               const char* percent, const char* heading) {
    type(f, "Text1", players);
    type(f, "Text2", games);
    type(f, "Text3", rating);
    type(f, "Text4", slope);
    type(f, "Text5", percent);
    type(f, "Text6", heading);
}

}  // namespace

class AppTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartThenSecondStart();
    void cancelAtFirstChoiceWritesNothing();
    void leagueNameChecks();
    void setupChecks_data();
    void setupChecks();
    void enterMovesThroughSetupBoxes();
    void loadNewFileCancelledKeepsLeague();
    void lowScoresDialog();
    void uninstallAskesFirst();
    void startupProblemsAreTold();
    void instructionsWindow();
    void aboutBoxAndWebLink();
    void waitLoopFlags();
    void inputTextOutcomes();
    void centreFormKeepsLargeFormOnScreen();
};

void AppTest::firstStartThenSecondStart() {
    QTemporaryDir dir;
    const std::string dataDir = slashed(dir.path());
    {
        Run run(dir.path());
        run.driver.then("TitlePage", [](QWidget* f) {
            QCOMPARE(labelText(f, "Label2"), QString("Version 1.0.0"));
            click(f, "Command1");
        });
        run.driver.then("FileLoad", [](QWidget* f) {
            auto* combo = child<QComboBox>(f, "Combo1");
            QCOMPARE(combo->count(), 1);
            QCOMPARE(combo->currentText(), QString("GOLF"));
            QCOMPARE(labelText(f, "Label1"), QString());
            QVERIFY(!hasWindowButtons(f));
            QTest::keyClick(child<QComboBox>(f, "Combo1")->lineEdit(), Qt::Key_Return);
        });
        run.driver.then("NewFile", [](QWidget* f) {
            QVERIFY(!hasWindowButtons(f));
            fillSetup(f, "20", "20", "71.5", "125", "80", "Thursday League");
            click(f, "Command1");
        });
        QCOMPARE(run.start(), StartOutcome::ready);
        QVERIFY(run.driver.done());
        QCOMPARE(readFile(dataDir + "TRELM.INI"), dataDir + "\r\n");
        QCOMPARE(run.app.league.leagueName, std::string("GOLF"));
        QCOMPARE(run.app.league.maxPlayers, Int16(20));
        QCOMPARE(run.app.league.handicapFraction, 0.8F);
        QCOMPARE(run.app.league.today, std::string("12-11-2026"));
        // Nothing is on disk until the first save.
        QVERIFY(!QFile::exists(dir.filePath("GOLF.NAM")));
        run.menu.showMainMenu();
        QCOMPARE(run.menu.windowTitle(), QString("Scorvale 1.0.0 Main Menu"));
        QVERIFY(hasWindowButtons(&run.menu));
        QCOMPARE(labelText(&run.menu, "Label1"), QString("Current file: GOLF"));
        // Closing the window writes the league exactly as the exit does.
        QVERIFY(run.menu.close());
        QVERIFY(run.quitCalled);
        QVERIFY(QFile::exists(dir.filePath("GOLF.NAM")));
        QVERIFY(QFile::exists(dir.filePath("GOLF.SCR")));
        QVERIFY(QFile::exists(dir.filePath("GOLF.HLD")));
        QVERIFY(run.messenger.shown.empty());
    }
    {
        Run run(dir.path());
        run.driver.then("FileLoad", [](QWidget* f) {
            QCOMPARE(child<QComboBox>(f, "Combo1")->currentText(), QString("GOLF"));
            click(f, "Command1");
        });
        QCOMPARE(run.start(), StartOutcome::ready);
        QCOMPARE(run.driver.visited, QStringList{"FileLoad"});  // no title page the second time
        QCOMPARE(run.app.league.pageHeading, std::string("Thursday League"));
        QCOMPARE(run.app.league.gamesPerPlayer, Int16(20));
        QVERIFY(run.messenger.shown.empty());
        // Enter on a menu button presses it, as on the keyboard of any window.
        run.menu.showMainMenu();
        auto* exitButton = child<QPushButton>(&run.menu, "Command6");
        exitButton->setFocus();
        QTest::keyClick(exitButton, Qt::Key_Return);
        QVERIFY(run.quitCalled);
    }
}

void AppTest::cancelAtFirstChoiceWritesNothing() {
    QTemporaryDir dir;
    Run run(dir.path());
    run.driver.then("TitlePage", [](QWidget* f) { click(f, "Command1"); });
    run.driver.then("FileLoad", [](QWidget* f) { click(f, "Command2"); });
    QCOMPARE(run.start(), StartOutcome::cancelled);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"TRELM.INI"});
    QVERIFY(!run.app.dialogs.dialogCancelled);
}

void AppTest::leagueNameChecks() {
    QTemporaryDir dir;
    Run run(dir.path());
    run.app.league.dataDir = slashed(dir.path());
    const QStringList names = {"GOLF.SCR", "a?b", "a*", "   ", "../evil", "a\\b", "c:x", "x<y", "CON", "lpt1"};
    for (const QString& n : names) {
        run.driver.then("FileLoad", [n](QWidget* f) {
            child<QComboBox>(f, "Combo1")->setEditText(n);
            click(f, "Command1");
        });
    }
    run.driver.then("FileLoad", [](QWidget* f) { click(f, "Command2"); });
    QVERIFY(!chooseLeagueFile(run.app));
    const std::vector<std::string> expected = {
        "Invalid file name! No extensions allowed. Redo.", "Invalid character in file name! Redo.",
        "Invalid character in file name! Redo.",           "File name required unless you cancel! Redo.",
        "Invalid file name! No extensions allowed. Redo.", "Invalid character in file name! Redo.",
        "Invalid character in file name! Redo.",           "Invalid character in file name! Redo.",
        "Invalid character in file name! Redo.",           "Invalid character in file name! Redo.",
    };
    QCOMPARE(run.messenger.texts(), expected);
    for (const auto& m : run.messenger.shown) {
        QCOMPARE(m.title, std::string("Error"));
        QCOMPARE(m.icon, Icon::exclamation);
    }
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void AppTest::setupChecks_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    auto row = [](const char* name, QStringList boxes, const char* message, const char* focus) {
        QTest::newRow(name) << boxes << QString(message) << QString(focus);
    };
    row("empty box", {"20", "20", "71.5", "", "80", "H"}, "You have not filled out all the necessary information.", "");
    row("players 0", {"0", "20", "71.5", "125", "80", "H"}, "Invalid maximum number of players.", "Text1");
    row("players too many", {"40000", "20", "71.5", "125", "80", "H"}, "Invalid maximum number of players.", "Text1");
    row("games 5", {"20", "5", "71.5", "125", "80", "H"}, "Invalid maximum number of games to record.", "Text2");
    row("rating 1.9", {"20", "6", "1.9", "125", "80", "H"}, "Invalid course rating.", "Text3");
    row("slope 1", {"20", "6", "2", "1", "80", "H"}, "Invalid course slope.", "Text4");
    row("percent 5", {"20", "6", "2", "2", "5", "H"}, "Invalid percentage or handicap to take.", "Text5");
    row("percent 101", {"20", "6", "2", "2", "101", "H"}, "Invalid percentage or handicap to take.", "Text5");
    row("limits accepted", {"1", "6", "2", "2", "6", "H"}, "", "");
    row("5.1 percent accepted", {"32767", "32767", "71,5", "125", "5.1", "H"}, "", "");
}

void AppTest::setupChecks() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QTemporaryDir dir;
    Run run(dir.path());
    run.app.league.dataDir = slashed(dir.path());
    QString focused;
    run.driver.then("NewFile", [&](QWidget* f) {
        for (int i = 0; i < 6; ++i) type(f, qPrintable(QString("Text%1").arg(i + 1)), boxes[i]);
        click(f, "Command1");
    });
    if (!message.isEmpty()) {
        run.driver.then("NewFile", [&](QWidget* f) {
            focused = f->focusWidget() ? f->focusWidget()->objectName() : QString();
            // The typed text stays as it was.
            QCOMPARE(child<QLineEdit>(f, "Text1")->text(), boxes[0]);
            click(f, "Command2");
        });
    }
    const bool made = newLeagueSetup(run.app, "NEW");
    QCOMPARE(made, message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(run.messenger.shown.empty());
        QCOMPARE(run.app.league.leagueName, std::string("NEW"));
        QCOMPARE(run.app.league.highestPlayer, Int16(0));
        QCOMPARE(run.app.league.seasonLowGross, noScore);
    } else {
        QCOMPARE(run.messenger.texts(), std::vector<std::string>{fromQ(message)});
        QCOMPARE(run.messenger.shown[0].title, std::string("Error"));
        if (!focus.isEmpty()) QCOMPARE(focused, focus);
        QVERIFY(run.app.league.leagueName.empty());
    }
}

void AppTest::enterMovesThroughSetupBoxes() {
    QTemporaryDir dir;
    Run run(dir.path());
    run.driver.then("NewFile", [&run](QWidget* f) {
        // Each Enter only moves the focus on: no button is pressed on the way,
        // not even by the last box.
        const char* next[] = {"Text2", "Text3", "Text4", "Text5", "Text6", "Command1"};
        int step = 0;
        for (const char* v : {"20", "20", "71.5", "125", "80", "Riverside League"}) {
            QTest::keyClicks(f->focusWidget(), v);
            QTest::keyClick(f->focusWidget(), Qt::Key_Return);
            QVERIFY2(!run.app.dialogs.dialogDone, next[step]);
            QCOMPARE(f->focusWidget()->objectName(), QString(next[step]));
            ++step;
        }
        QVERIFY(run.messenger.shown.empty());
        // The focus is on "&Ok" now, and Enter presses it.
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
        QVERIFY(run.app.dialogs.dialogDone);
    });
    QVERIFY(newLeagueSetup(run.app, "GOLF"));
    QVERIFY(run.messenger.shown.empty());
    QCOMPARE(run.app.league.gamesPerPlayer, Int16(20));
    QCOMPARE(run.app.league.defaultSlope, 125.0F);
    QCOMPARE(run.app.league.pageHeading, std::string("Riverside League"));
}

void AppTest::loadNewFileCancelledKeepsLeague() {
    QTemporaryDir dir;
    Run run(dir.path());
    run.driver.then("TitlePage", [](QWidget* f) { click(f, "Command1"); });
    run.driver.then("FileLoad", [](QWidget* f) { click(f, "Command1"); });
    run.driver.then("NewFile", [](QWidget* f) {
        fillSetup(f, "10", "10", "70", "113", "100", "League");
        click(f, "Command1");
    });
    QCOMPARE(run.start(), StartOutcome::ready);
    run.menu.showMainMenu();
    run.driver.then("FileLoad", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Current file: GOLF"));
        click(f, "Command2");
    });
    click(&run.menu, "Command1");
    QVERIFY(run.driver.done());
    QCOMPARE(run.app.league.leagueName, std::string("GOLF"));
    QCOMPARE(labelText(&run.menu, "Label1"), QString("Current file: GOLF"));
    QVERIFY(run.menu.isVisible());
    // The league was written before the choice.
    QVERIFY(QFile::exists(dir.filePath("GOLF.NAM")));
    // A setup cancelled after a failed check also keeps it.
    run.driver.then("FileLoad", [](QWidget* f) {
        child<QComboBox>(f, "Combo1")->setEditText("OTHER");
        click(f, "Command1");
    });
    run.driver.then("NewFile", [](QWidget* f) { click(f, "Command1"); });
    run.driver.then("NewFile", [](QWidget* f) { click(f, "Command2"); });
    run.driver.then("FileLoad", [](QWidget* f) { click(f, "Command2"); });
    click(&run.menu, "Command1");
    QCOMPARE(run.app.league.leagueName, std::string("GOLF"));
    QCOMPARE(run.app.league.maxPlayers, Int16(10));
}

void AppTest::lowScoresDialog() {
    QTemporaryDir dir;
    Run run(dir.path());
    LeagueData& league = run.app.league;
    league.dataDir = slashed(dir.path());
    league.leagueName = "GOLF";
    league.maxPlayers = 3;
    league.gamesPerPlayer = 6;
    league.createLists();
    league.player(1).name = "Ann";
    league.player(2).name = "Bob";
    league.highestPlayer = 2;
    league.clearRecords();

    showLowScores(run.app);
    QCOMPARE(run.messenger.texts(), std::vector<std::string>{"There are no low scores on record."});
    QCOMPARE(run.messenger.shown[0].title, std::string("Sorry."));
    QCOMPARE(run.messenger.shown[0].icon, Icon::none);

    league.seasonLowGross = 72;
    league.seasonLowGrossPlayer = 1;
    league.seasonLowNet = 65;
    league.seasonLowNetPlayer = 2;
    auto lines = lowScoreLines(league);
    QCOMPARE(lines[0], QString("Lowest gross score this season is 72 earned by Ann"));
    QCOMPARE(lines[1], QString("Lowest net score this season is 65 earned by Bob"));
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines[3], QString());
    QCOMPARE(lines[4], QString("Do you want to reset low scores?"));
    league.todayLowGross = 80;
    league.todayLowGrossPlayer = 2;
    league.todayLowNet = -3;
    league.todayLowNetPlayer = 1;
    lines = lowScoreLines(league);
    QCOMPARE(lines[2], QString("Lowest gross score today is 80 earned by Bob"));
    QCOMPARE(lines[3], QString("Lowest net score today is -3 earned by Ann"));

    // Enter and Esc both keep the records.
    run.driver.then("HighLow", [](QWidget* f) { QTest::keyClick(f, Qt::Key_Return); });
    showLowScores(run.app);
    run.driver.then("HighLow", [](QWidget* f) { QTest::keyClick(f, Qt::Key_Escape); });
    showLowScores(run.app);
    QCOMPARE(league.seasonLowGross, Int16(72));
    QVERIFY(!QFile::exists(dir.filePath("GOLF.NAM")));
    // Yes resets all four, keeps the holders and writes the league.
    run.driver.then("HighLow", [](QWidget* f) { click(f, "Command1"); });
    showLowScores(run.app);
    QCOMPARE(league.seasonLowGross, noScore);
    QCOMPARE(league.todayLowNet, noScore);
    QCOMPARE(league.seasonLowNetPlayer, Int16(2));
    QVERIFY(QFile::exists(dir.filePath("GOLF.NAM")));
}

void AppTest::uninstallAskesFirst() {
    QTemporaryDir dir;
    Run run(dir.path());
    run.app.league.windowsDir = "C:\\WINDOWS\\";
    run.messenger.answers = {Answer::no};
    child<QAction>(&run.menu, "mnuUninstallScorvale")->trigger();
    QVERIFY(run.started.empty());
    QVERIFY(!run.quitCalled);
    const Message& q = run.messenger.shown.at(0);
    QCOMPARE(q.text, std::string("This will remove Scorvale from your computer. Are you sure you want to do this?"));
    QCOMPARE(q.title, std::string("Warning"));
    QCOMPARE(q.icon, Icon::question);
    QCOMPARE(q.buttons, Buttons::yesNo);
    run.messenger.answers = {Answer::yes};
    child<QAction>(&run.menu, "mnuUninstallScorvale")->trigger();
    QCOMPARE(run.started, (std::vector<std::string>{"C:\\WINDOWS\\Scorvale.exe", "uninstall"}));
    QVERIFY(run.quitCalled);
    // An uninstaller that cannot be started is told and the program stays.
    Run again(dir.path());
    again.app.desktop.startDetached = [](const std::string&, const std::vector<std::string>&, std::string* e) {
        *e = "file not found";
        return false;
    };
    again.messenger.answers = {Answer::yes};
    child<QAction>(&again.menu, "mnuUninstallScorvale")->trigger();
    QVERIFY(!again.quitCalled);
    QVERIFY(again.messenger.shown.size() == 2);
    QVERIFY(again.messenger.shown[1].text.find("file not found") != std::string::npos);
}

void AppTest::startupProblemsAreTold() {
    QTemporaryDir dir;
    const std::string ini = slashed(dir.path()) + "TRELM.INI";
    // A settings file that names a directory that does not exist.
    { std::ofstream(ini, std::ios::binary) << "/no/such/dir/, more\r\n"; }
    {
        Run run(dir.path());
        run.driver.then("FileLoad", [](QWidget* f) { click(f, "Command2"); });
        QCOMPARE(run.start(), StartOutcome::cancelled);
        QCOMPARE(run.messenger.shown.size(), size_t(1));
        const std::string& t = run.messenger.shown[0].text;
        QVERIFY(t.find("/no/such/dir/") != std::string::npos);
        QVERIFY(t.find("does not exist") != std::string::npos);
        QCOMPARE(run.app.league.dataDir, slashed(dir.path()));
        // The settings file is never rewritten.
        QCOMPARE(readFile(ini), std::string("/no/such/dir/, more\r\n"));
    }
    // An empty one.
    { std::ofstream(ini, std::ios::binary | std::ios::trunc) << "  \r\n"; }
    {
        Run run(dir.path());
        run.driver.then("FileLoad", [](QWidget* f) { click(f, "Command2"); });
        run.start();
        QCOMPARE(run.messenger.shown.size(), size_t(1));
        QVERIFY(run.messenger.shown[0].text.find("is empty") != std::string::npos);
    }
    // One that names another existing directory, without its final slash,
    // and only up to a comma.
    QTemporaryDir other;
    { std::ofstream(ini, std::ios::binary | std::ios::trunc) << "  " << fromQ(other.path()) << " ,x\r\n"; }
    {
        Run run(dir.path());
        run.driver.then("FileLoad", [](QWidget* f) { click(f, "Command2"); });
        run.start();
        QVERIFY(run.messenger.shown.empty());
        QCOMPARE(run.app.league.dataDir, slashed(other.path()));
    }
}

void AppTest::instructionsWindow() {
    QTemporaryDir dir;
    Run run(dir.path());
    run.app.league.dataDir = slashed(dir.path());
    run.app.shippedManual = "The manual shipped with the program.";
    run.menu.show();
    // Without TRELMO.TXT in the data directory the shipped manual shows.
    run.driver.then("Instform", [&](QWidget* f) {
        QVERIFY(!run.menu.isVisible());
        auto* text = child<QPlainTextEdit>(f, "Text1");
        QCOMPARE(text->toPlainText(), QString("The manual shipped with the program."));
        QVERIFY(text->isReadOnly());
        QTest::keyClick(f, Qt::Key_Return);
    });
    showInstructions(run.app);
    QVERIFY(run.menu.isVisible());
    // The data directory's own file, read whole; several pages scroll.
    std::string manual;
    for (int i = 1; i <= 200; ++i) manual += "Line " + std::to_string(i) + " of the league's own instructions.\r\n";
    std::ofstream(slashed(dir.path()) + "TRELMO.TXT", std::ios::binary) << manual;
    run.driver.then("Instform", [&](QWidget* f) {
        auto* text = child<QPlainTextEdit>(f, "Text1");
        QVERIFY(text->toPlainText().startsWith("Line 1 of the league's own instructions."));
        QVERIFY(text->toPlainText().contains("Line 200 "));
        QVERIFY(text->verticalScrollBar()->maximum() > 0);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    showInstructions(run.app);
    QVERIFY(run.driver.done());
    QVERIFY(run.messenger.shown.empty());
    // The program carries its manual, so a fresh installation shows one.
    const std::string shipped = shippedManual();
    QVERIFY(shipped.find("SCORVALE - GOLF LEAGUE SCORES AND HANDICAPS") != std::string::npos);
    QVERIFY(shipped.find("HOW HANDICAPS ARE COMPUTED") != std::string::npos);
}

void AppTest::aboutBoxAndWebLink() {
    QTemporaryDir dir;
    Run run(dir.path());
    run.app.league.versionText = "1.0.0";
    std::vector<std::string> opened;
    bool browserWorks = true;
    run.app.desktop.openUrl = [&](const std::string& url, std::string* error) {
        opened.push_back(url);
        if (!browserWorks) *error = "no browser";
        return browserWorks;
    };
    run.driver.then("AboutBox", [&](QWidget* f) {
        QCOMPARE(labelText(f, "Label2"), QString("Version 1.0.0"));
        auto* link = child<QLabel>(f, "lblWebSite");
        QCOMPARE(link->text(), QString(webAddress));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened, std::vector<std::string>{webAddress});
        // A browser that cannot be started is told, and the box stays usable.
        browserWorks = false;
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(run.messenger.shown.size(), size_t(1));
        QVERIFY(run.messenger.shown[0].text.find("no browser") != std::string::npos);
        QVERIFY(f->isVisible());
        click(f, "Command1");
    });
    showAboutBox(run.app);
    QVERIFY(run.driver.done());
    run.menu.showMainMenu();
    QVERIFY(run.menu.windowTitle().contains("Scorvale 1.0.0 "));
}

void AppTest::waitLoopFlags() {
    App app;
    DialogState& s = app.dialogs;
    int waits = 0;
    s.onWait = [&] {
        ++waits;
        // A second wait started while one runs returns at once, flags clear.
        s.dialogCancelled = true;
        waitForDialog(s);
        QVERIFY(!s.dialogCancelled);
        QVERIFY(!s.dialogDone);
        s.refuse();
    };
    waitForDialog(s);
    QCOMPARE(waits, 1);
    QVERIFY(s.dialogCancelled);
    QVERIFY(!s.waitActive);
    s.onWait = [&] { s.accept(); };
    waitForDialog(s);
    QVERIFY(!s.dialogCancelled);
}

void AppTest::inputTextOutcomes() {
    App app;
    Driver d(app);
    d.then("InputForm", [](QWidget* f) {
        QCOMPARE(labelText(f, "Label1"), QString("Prompt?"));
        QCOMPARE(child<QLineEdit>(f, "Text1")->text(), QString("start"));
        click(f, "Command2");
    });
    InputResult r = inputText(app.dialogs, "Prompt?", "start");
    QCOMPARE(r.outcome, 2);
    QCOMPARE(r.text, std::string());
    QVERIFY(!app.dialogs.dialogCancelled);
    d.then("InputForm", [](QWidget* f) {
        type(f, "Text1", "");
        QTest::keyClick(child<QLineEdit>(f, "Text1"), Qt::Key_Return);
    });
    r = inputText(app.dialogs, "Prompt?", "start");
    QCOMPARE(r.outcome, 1);
    QCOMPARE(r.text, std::string());
    d.then("InputForm", [](QWidget* f) { QTest::keyClick(f, Qt::Key_Escape); });
    r = inputText(app.dialogs, "Prompt?", "x");
    QCOMPARE(r.outcome, 2);
}

void AppTest::centreFormKeepsLargeFormOnScreen() {
    QWidget big;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    big.resize(screen.width() + 200, screen.height() + 200);
    centreForm(&big);
    QCOMPARE(big.pos(), screen.topLeft());
    QWidget small;
    small.resize(200, 100);
    centreForm(&small);
    QVERIFY(std::abs(small.x() - (screen.width() - 200) / 2) <= 1);
    QVERIFY(small.y() < (screen.height() - 100) / 2);
}

QTEST_MAIN(AppTest)
#include "app_test.moc"
