// The file menu's export and import and the player's handicap chart, driven
// through their real forms.
#include <QAction>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

#include "../engine/course_fixture.h"
#include "../engine/league_fixture.h"
#include "app/gui/main_menu.h"
#include "entry/gui/player_menu.h"
#include "exchange/csv.h"
#include "exchange/gui/exchange_commands.h"
#include "gui_harness.h"
#include "league/league_files.h"
#include "publish/gui/publish_command.h"
#include "publish/site.h"
#include "reports/gui/handicap_chart.h"
#include "reports/gui/handicap_chart_view.h"
#include "ui/dialogs.h"

using namespace scorvale;
using namespace scorvale::gui;
using namespace scorvale::test;

// Each private slot is run by QTEST_MAIN as one test, and each builds its own Fixture, so no test
// sees another's league, files or queued form actions.
class ExchangeTest : public QObject {
    Q_OBJECT
private slots:
    void fileMenuExportsTheChosenCsv();
    void importShowsThePreviewAndEntersOnOk();
    void importCancelledAtThePreviewEntersNothing();
    void importWithHolesShowsTheTeeAndKeepsTheHoles();
    void importNeedingADamagedLibraryTellsTheDamage();
    void badFileIsRefusedWithEveryBadLine();
    void chartFromThePlayersMenuSavesAPng();
    void publishRemembersTheFolderAndOffersTheFrontPage();
    void publishRefusedNamesTheFolder();
};

namespace {

// Builds one game per score, dated a day apart from "Feb 01, 2026", each on rating 72.0 and slope
// 113.0; series({85, 90}) gives 85 on "Feb 01, 2026" and 90 on "Feb 02, 2026".
std::vector<Game> series(std::initializer_list<int> scores) {
    std::vector<Game> g;
    int day = 1;
    for (int s : scores) {
        char date[32];
        std::snprintf(date, sizeof date, "Feb %02d, 2026", day++);
        g.push_back(game(static_cast<Int16>(s), 72.0F, 113.0F, date));
    }
    return g;
}

// A league in a fresh temporary directory with Carl's seven games and three of "Anna, B.", whose
// comma makes the CSV writer and reader deal with quoting.
struct Fixture {
    Fixture() {
        // Every message the app shows goes to this messenger, where tests read it back and answer
        // from its queue.
        app.messenger = &messenger;
        app.league = makeLeague(8, 20, 113.0F, 0.8F);
        // The trailing "/" is needed because path() appends file names straight onto dataDir.
        app.league.dataDir = fromQ(dir.path()) + "/";
        addPlayer(app.league, 1, "Carl", series({85, 90, 88, 92, 84, 87, 95}));
        addPlayer(app.league, 2, "Anna, B.", series({101, 99, 104}));
    }
    std::string path(const char* name) const { return app.league.dataDir + name; }
    // Binary mode keeps the "\r\n" line endings of the test texts exactly as written.
    void write(const char* name, const std::string& text) {
        std::ofstream out(path(name), std::ios::binary);
        out << text;
    }
    // Declaration order matters: dir exists before the constructor body reads its path, and driver
    // is built after app and destroyed before it, so its wait hook is cleared while app is still
    // alive.
    QTemporaryDir dir;
    App app;
    ScriptedMessenger messenger;
    Driver driver{app};
};

// qFatal ends the test run when the entry is missing, so the final return only satisfies the
// compiler.
QAction* menuEntry(MainMenu& menu, const char* name) {
    for (QAction* a : menu.findChild<QMenu*>("mnuFiles")->actions()) {
        if (a->objectName() == name) return a;
    }
    qFatal("no file menu entry %s", name);
    return nullptr;
}

}  // namespace

void ExchangeTest::fileMenuExportsTheChosenCsv() {
    Fixture fx;
    MainMenu menu(fx.app);
    ExchangeFiles files;
    ExportKind kind = ExportKind::games;
    // The hook captures kind by reference, so setting kind later changes what the next trigger
    // exports without wiring the menu again.
    files.exportFile = [&](App&) { return std::make_pair(fx.path("out.csv"), kind); };
    wireExchange(fx.app, menu, files);
    // The two entries stand before the separator of the uninstall entry.
    const auto actions = menu.findChild<QMenu*>("mnuFiles")->actions();
    // The two new entries must sit at indices 2 and 3, with the uninstall entry's separator right
    // after them at index 4.
    QCOMPARE(actions[2]->text(), QString::fromUtf8("&Export\u2026"));
    QCOMPARE(actions[3]->text(), QString::fromUtf8("&Import scores\u2026"));
    QVERIFY(actions[4]->isSeparator());

    menuEntry(menu, "mnuExport")->trigger();
    CsvRead read = readCsv(readFile(fx.path("out.csv")));
    QVERIFY(read.ok());
    // One header row plus Carl's 7 games plus Anna's 3 gives 11 rows; rows 1 to 7 are Carl's, so
    // row 8 is Anna's first, and her quoted name comes back whole.
    QCOMPARE(read.value().size(), std::size_t(1 + 7 + 3));
    QCOMPARE(read.value()[8].fields[1], std::string("Anna, B."));
    // Carl's first date, written "Feb 01, 2026" by series, is exported as 2026-02-01.
    QCOMPARE(read.value()[1].fields[4], std::string("2026-02-01"));

    kind = ExportKind::handicaps;
    menuEntry(menu, "mnuExport")->trigger();
    read = readCsv(readFile(fx.path("out.csv")));
    // The handicap export has a header and one row per player: 1 + 2 = 3.
    QCOMPARE(read.value().size(), std::size_t(3));
    QCOMPARE(read.value()[0].fields[3], std::string("index"));
    // No leftover ".part" file may remain beside the finished export.
    QVERIFY(!QFile::exists(QString::fromStdString(fx.path("out.csv.part"))));

    // A file that cannot be written is told, and nothing is left behind.
    QVERIFY(!exportCsvFile(fx.app, ExportKind::games, fx.path("no/such/dir.csv")));
    QCOMPARE(fx.messenger.shown.back().title, std::string("Error"));
}

void ExchangeTest::importShowsThePreviewAndEntersOnOk() {
    Fixture fx;
    fx.app.league.leagueName = "TEST";
    // The rows mix a lowercase name, a quoted name holding a comma, a 3-column row and a 5-column
    // row with rating and slope, so one preview covers both row shapes.
    fx.write("week.csv", "player,date,gross\r\ncarl,03-05-2026,80\r\n\"Anna, B.\",03-04-2026,97,73.1,121\r\n");
    MainMenu menu(fx.app);
    ExchangeFiles files;
    files.importFile = [&](App&) { return fx.path("week.csv"); };
    wireExchange(fx.app, menu, files);
    fx.driver.then("ImportPreview", [](QWidget* f) {
        auto* table = child<QTableWidget>(f, "Table1");
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QString("2"));
        QCOMPARE(table->item(0, 2)->text(), QString("Carl"));
        QCOMPARE(table->item(1, 2)->text(), QString("Anna, B."));
        QCOMPARE(table->item(1, 5)->text(), QString("73.1"));
        QCOMPARE(table->item(1, 6)->text(), QString("121"));
        QVERIFY(labelText(f, "Label1").startsWith("Enter these 2 scores from week.csv?"));
        click(f, "Command1");
    });
    menuEntry(menu, "mnuImportScores")->trigger();
    QVERIFY(fx.driver.done());
    // Carl had 7 games, and the import adds one, giving 8.
    QCOMPARE(fx.app.league.player(1).games.size(), std::size_t(8));
    QCOMPARE(fx.app.league.player(1).games.back().score, Int16(80));
    QCOMPARE(fx.app.league.player(2).games.back().date, std::string("03-04-2026"));
    // The day's low gross is the lower of the two imported scores, 80 and 97.
    QCOMPARE(fx.app.league.todayLowGross, Int16(80));
    QCOMPARE(fx.messenger.texts().back(), std::string("2 scores were entered."));
    // Saved: the league on disk holds the new games.
    LeagueData back;
    back.dataDir = fx.app.league.dataDir;
    back.leagueName = "TEST";
    back.today = fx.app.league.today;
    RecordingMessenger quiet;
    loadLeagueFile(back, quiet);
    QCOMPARE(back.player(1).games.size(), std::size_t(8));
}

void ExchangeTest::importCancelledAtThePreviewEntersNothing() {
    Fixture fx;
    fx.write("week.csv", "1,03-05-2026,80\n");
    // Command2 on the preview cancels; the row names the player by number, 1.
    fx.driver.then("ImportPreview", [](QWidget* f) { click(f, "Command2"); });
    QCOMPARE(importScoresFile(fx.app, fx.path("week.csv")), 0);
    QCOMPARE(fx.app.league.player(1).games.size(), std::size_t(7));
    QVERIFY(!fx.app.dialogs.dialogCancelled);
    // Cancelling writes nothing, so the league file must not have been created.
    QVERIFY(!QFile::exists(QString::fromStdString(fx.path("TEST.SCR"))));
}

namespace {

// Carl's round on the White tee, its holes those of the sample library.
std::string whiteRound(const std::string& date) {
    // The gross, rating and slope fields are left empty, followed by course, tee and one par per
    // hole, so the total comes from the holes.
    std::string row = "carl," + date + ",,,,Pine Hills,White";
    for (int par : whiteTee().par) row += "," + std::to_string(par);
    return row + "\r\n";
}

}  // namespace

// The second row gives only a total on the Blue tee, so its Holes cell is empty and its slope,
// 135, comes from the library's tee.
void ExchangeTest::importWithHolesShowsTheTeeAndKeepsTheHoles() {
    Fixture fx;
    fx.write(courseLibraryFileName, courseLibraryText(sampleLibrary()));
    // A total on an 18-hole tee; one on a 9-hole tee would be refused.
    fx.write("week.csv", whiteRound("03-05-2026") + "2,03-05-2026,97,,,Pine Hills,Blue\r\n");
    fx.driver.then("ImportPreview", [](QWidget* f) {
        auto* table = child<QTableWidget>(f, "Table1");
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->horizontalHeaderItem(7)->text(), QString("Tee"));
        QCOMPARE(table->horizontalHeaderItem(8)->text(), QString("Holes"));
        // The gross column shows 72, the sum of the White tee's pars, and the rating 71.2 is taken
        // from that tee.
        QCOMPARE(table->item(0, 4)->text(), QString("72"));
        QCOMPARE(table->item(0, 5)->text(), QString("71.2"));
        QCOMPARE(table->item(0, 7)->text(), QString::fromUtf8("Pine Hills \u2013 White"));
        QCOMPARE(table->item(0, 8)->text(), QString("18"));
        QCOMPARE(table->item(1, 7)->text(), QString::fromUtf8("Pine Hills \u2013 Blue"));
        QCOMPARE(table->item(1, 8)->text(), QString());
        click(f, "Command1");
    });
    QCOMPARE(importScoresFile(fx.app, fx.path("week.csv")), 2);
    QVERIFY(fx.driver.done());
    // Game 8 of player 1 is the imported White round, the one after Carl's seven.
    const GameHoles* kept = holesOfGame(fx.app.league, 1, 8);
    QVERIFY(kept != nullptr);
    QCOMPARE(kept->tee, std::string("White"));
    QCOMPARE(fx.app.league.player(2).games.back().slope, 135.0F);
}

void ExchangeTest::importNeedingADamagedLibraryTellsTheDamage() {
    Fixture fx;
    fx.write(courseLibraryFileName, "not a course library\n");
    fx.write("week.csv", whiteRound("03-05-2026"));
    QCOMPARE(importScoresFile(fx.app, fx.path("week.csv")), 0);
    // No form was visited, so the preview never opened.
    QVERIFY(fx.driver.visited.isEmpty());
    // The first message reports that the library could not be read; the second refuses the file
    // and names the line that needed the library.
    QCOMPARE(fx.messenger.shown.size(), std::size_t(2));
    QVERIFY(fx.messenger.shown[0].text.find("could not be read") != std::string::npos);
    QCOMPARE(fx.messenger.shown[1].text, std::string("No score of week.csv was entered:\n"
                                                     "line 1: no course Pine Hills in the course library"));
    QCOMPARE(fx.app.league.player(1).games.size(), std::size_t(7));
    // A file that names no tee does not need the library.
    fx.write("plain.csv", "carl,03-05-2026,80\r\n");
    fx.driver.then("ImportPreview", [](QWidget* f) { click(f, "Command1"); });
    QCOMPARE(importScoresFile(fx.app, fx.path("plain.csv")), 1);
    QCOMPARE(fx.messenger.texts().back(), std::string("1 score was entered."));
}

void ExchangeTest::badFileIsRefusedWithEveryBadLine() {
    Fixture fx;
    fx.write("bad.csv", "1,03-05-2026,80\nNobody,03-05-2026,80\n2,13-45-2026,90\n2,03-05-2026\n");
    QCOMPARE(importScoresFile(fx.app, fx.path("bad.csv")), 0);
    QVERIFY(fx.driver.visited.isEmpty());  // no preview
    QCOMPARE(fx.messenger.shown.size(), std::size_t(1));
    QCOMPARE(fx.messenger.shown[0].text, std::string("No score of bad.csv was entered:\n"
                                                     "line 2: unknown player Nobody\n"
                                                     "line 3: Invalid date.\n"
                                                     "line 4: 2 columns; a row has 3 (player,date,gross), 5 "
                                                     "(player,date,gross,rating,slope) or 7 and more "
                                                     "(player,date,gross,rating,slope,course,tee,hole_1,...)"));
    QCOMPARE(fx.messenger.shown[0].icon, Icon::exclamation);
    QCOMPARE(fx.app.league.player(1).games.size(), std::size_t(7));
}

void ExchangeTest::chartFromThePlayersMenuSavesAPng() {
    Fixture fx;
    // A distinct maximum index lets the test check that it travels into the chart's history.
    fx.app.league.player(1).maxIndex = 14.0F;
    MainMenu menu(fx.app);
    showPlayerMenu(fx.app);
    QWidget* playerMenu = activeForm();
    QVERIFY(playerMenu != nullptr);
    fx.driver.then("SelectPlayer", [](QWidget* f) {
        auto* list = child<QListWidget>(f, "List1");
        list->setCurrentItem(list->findItems("Carl", Qt::MatchExactly).first());
        click(f, "Command1");
    });
    HandicapHistory shown;
    const std::string png = fx.path("carl.png");
    // The existing file is not an image, so a QImage that loads later proves the file was
    // replaced.
    fx.write("carl.png", "an earlier file of that name");  // replaced whole, as every file is
    fx.driver.then("HandicapChart", [&](QWidget* f) {
        auto* view = child<HandicapChartView>(f, "Chart1");
        shown = view->history();
        // Replacing pickFile lets Command1 save straight to png with no file dialog; Command2 then
        // closes the chart.
        static_cast<HandicapChartForm*>(f)->pickFile = [&] { return toQ(png); };
        click(f, "Command1");
        click(f, "Command2");
    });
    // Command5 on the player menu starts the chain: first SelectPlayer picks Carl, then
    // HandicapChart runs.
    click(playerMenu, "Command5");
    QVERIFY(fx.driver.done());
    QCOMPARE(shown.name, std::string("Carl"));
    QCOMPARE(shown.points.size(), std::size_t(7));
    QCOMPARE(shown.maxIndex, 14.0F);
    QImage image(toQ(png));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(1000, 600));
    // Closing the chart returns to the player menu, which stays open.
    QVERIFY(playerMenu->isVisible());

    // A folder that is not there: told, and nothing written.
    HandicapChartForm form(fx.app, shown);
    const std::string nowhere = fx.path("no such folder/carl.png");
    QVERIFY(!form.saveAs(nowhere));
    QCOMPARE(fx.messenger.texts().back(), "The chart could not be saved as " + nowhere + ".");
    QVERIFY(!QFile::exists(toQ(nowhere)));
}

void ExchangeTest::publishRemembersTheFolderAndOffersTheFrontPage() {
    Fixture fx;
    MainMenu menu(fx.app);
    std::vector<std::string> suggestions;
    const std::string site = fx.path("site");
    wirePublish(fx.app, menu, [&](App&, const std::string& suggested) {
        suggestions.push_back(suggested);
        return site;
    });
    std::vector<std::string> opened;
    fx.app.desktop.openUrl = [&](const std::string& url, std::string*) {
        opened.push_back(url);
        return true;
    };
    // The first prompt is answered yes, so the front page opens; the second is answered no, so
    // only one URL is recorded.
    fx.messenger.answers = {Answer::yes, Answer::no};
    menuEntry(menu, "mnuPublishWebPages")->trigger();
    menuEntry(menu, "mnuPublishWebPages")->trigger();

    // First the league's own suggestion, then the folder it went to.
    QCOMPARE(suggestions, (std::vector<std::string>{fx.path("TEST web pages"), site}));
    QCOMPARE(
        fx.messenger.texts(),
        (std::vector<std::string>{"The web pages of TEST are in " + site + ". Open the front page in your browser?",
                                  "The web pages of TEST are in " + site + ". Open the front page in your browser?"}));
    QCOMPARE(opened, (std::vector<std::string>{"file://" + site + "/index.html"}));
    // The front page links Anna's page, player-2.html, with her name left unescaped.
    QVERIFY(readFile(site + "/index.html").find("player-2.html\">Anna, B.</a>") != std::string::npos);
    QCOMPARE(rememberedPublishFolder(fx.app.league.dataDir, "TEST"), std::optional<std::string>(site));
}

void ExchangeTest::publishRefusedNamesTheFolder() {
    Fixture fx;
    MainMenu menu(fx.app);
    fx.write("notes.txt", "mine");
    // The data directory already holds notes.txt, which was not published there, so the publish
    // must be refused.
    wirePublish(fx.app, menu, [&](App& app, const std::string&) { return app.league.dataDir; });
    menuEntry(menu, "mnuPublishWebPages")->trigger();
    QCOMPARE(fx.messenger.shown.size(), std::size_t{1});
    QCOMPARE(fx.messenger.shown[0].title, std::string("Error"));
    QVERIFY(fx.messenger.shown[0].text.find(", which Scorvale did not publish. Choose an empty folder, or one "
                                            "Scorvale published to.") != std::string::npos);
    // Refusing leaves the user's file untouched and remembers no folder.
    QCOMPARE(readFile(fx.path("notes.txt")), std::string("mine"));
    QVERIFY(!rememberedPublishFolder(fx.app.league.dataDir, "TEST"));
}

// QTEST_MAIN supplies main; the moc include is needed because a Q_OBJECT class is defined in this
// .cpp file.
QTEST_MAIN(ExchangeTest)
#include "exchange_test.moc"
