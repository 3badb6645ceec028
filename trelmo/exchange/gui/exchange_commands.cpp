#include "exchange/gui/exchange_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "courses/course_library.h"
#include "league/numbers.h"
#include "ui_ImportPreview.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

std::string baseName(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void problem(App& app, const std::string& text) {
    app.messages().show({text, "Error", Icon::exclamation, Buttons::ok});
}

}  // namespace

ExchangeFiles systemExchangeFiles() {
    ExchangeFiles f;
    f.exportFile = [](App& app) -> std::pair<std::string, ExportKind> {
        const QString games = u"Every game with its index, handicap and net (*.csv)"_s;
        const QString handicaps = u"Every player's index and handicap (*.csv)"_s;
        QString chosen = games;
        const QString path = QFileDialog::getSaveFileName(app.mainMenu, u"Export to a CSV file"_s,
                                                          toQ(app.league.dataDir + app.league.leagueName + ".csv"),
                                                          games + u";;"_s + handicaps, &chosen);
        return {fromQ(path), chosen == handicaps ? ExportKind::handicaps : ExportKind::games};
    };
    f.importFile = [](App& app) {
        return fromQ(QFileDialog::getOpenFileName(app.mainMenu, u"Import scores from a CSV file"_s,
                                                  toQ(app.league.dataDir),
                                                  u"CSV files (*.csv *.CSV);;All files (*)"_s));
    };
    return f;
}

bool exportCsvFile(App& app, ExportKind kind, const std::string& path) {
    // A failed export leaves the earlier file as it was.
    const Result<> written =
        scorvale::exportCsvFile(app.league, kind == ExportKind::games ? CsvTable::games : CsvTable::handicaps, path);
    if (written) return true;
    problem(app, "The file " + path + " could not be written: " + written.failure().reason + ".");
    return false;
}

ImportPreviewForm::~ImportPreviewForm() = default;

ImportPreviewForm::ImportPreviewForm(App& app, const ImportPlan& plan, const std::string& fileName)
    : ui_(std::make_unique<Ui::ImportPreview>()) {
    Ui::ImportPreview& ui = *ui_;
    ui.setupUi(this);
    setCancelButton(ui.Command2);
    setDefault(ui.Command1);
    const std::size_t n = plan.rows.size();
    ui.Label1->setText(toQ("Enter these " + std::to_string(n) + (n == 1 ? " score" : " scores") + " from " + fileName +
                           "? Each is entered as on the score form, in this order, and the league is "
                           "saved once at the end."));
    const QStringList headings = {u"Line"_s,   u"Player"_s, u"Name"_s, u"Date"_s, u"Gross"_s,
                                  u"Rating"_s, u"Slope"_s,  u"Tee"_s,  u"Holes"_s};
    ui.Table1->setColumnCount(static_cast<int>(headings.size()));
    ui.Table1->setHorizontalHeaderLabels(headings);
    ui.Table1->setRowCount(static_cast<int>(n));
    ui.Table1->verticalHeader()->hide();
    for (std::size_t i = 0; i < n; ++i) {
        const ImportRow& r = plan.rows[i];
        const QString cells[] = {QString::number(r.line),
                                 QString::number(r.player),
                                 toQ(app.league.playerName(r.player)),
                                 toQ(r.game.date),
                                 QString::number(r.game.score),
                                 toQ(generalText(r.game.rating, '.')),
                                 toQ(generalText(r.game.slope, '.')),
                                 toQ(r.tee),
                                 r.game.holes ? QString::number(r.game.holes->scores.size()) : QString()};
        for (int c = 0; c < static_cast<int>(headings.size()); ++c) {
            ui.Table1->setItem(static_cast<int>(i), c, new QTableWidgetItem(cells[c]));
        }
    }
    ui.Table1->resizeColumnsToContents();
    connect(ui.Command1, &QPushButton::clicked, this, [&app] { app.dialogs.accept(); });
    connect(ui.Command2, &QPushButton::clicked, this, [&app] { app.dialogs.refuse(); });
}

int importScoresFile(App& app, const std::string& path) {
    const Result<std::string> file = readImportFile(path);
    if (!file) {
        problem(app, "The file " + path + " could not be read: " + file.failure().reason + ".");
        return 0;
    }
    // A damaged library has no tees: a row that names one is refused, and
    // the damage told first.
    const LoadedCourseLibrary courses = loadCourseLibrary(app.league.dataDir);
    const ImportPlan plan = planImport(app.league, file.value(), courses.library);
    if (!plan.ok()) {
        if (plan.namesTees && courses.damage) app.messages().show(*courses.damage);
        std::string message = "No score of " + baseName(path) + " was entered:";
        for (const ImportProblem& p : plan.problems) message += "\n" + problemText(p);
        problem(app, message);
        return 0;
    }
    {
        ImportPreviewForm preview(app, plan, baseName(path));
        preview.showCentred();
        const bool cancelled = waitCancelled(app.dialogs);
        preview.close();
        if (cancelled) return 0;
    }
    const auto stored = enterImport(app.league, plan);
    // One save for the whole file, as leaving the player's menu saves.
    saveLeague(app, LowScoreHistory::updated);
    const std::size_t n = stored.size();
    app.messages().show({std::to_string(n) + (n == 1 ? " score was" : " scores were") + " entered.", "Import",
                         Icon::information, Buttons::ok});
    return static_cast<int>(n);
}

void wireExchange(App& app, FileMenuPlace& menu, ExchangeFiles files) {
    QMenu* fileMenu = menu.fileMenu();
    QAction* before = menu.fileCommandsEnd();
    auto* exportAction = new QAction(QString::fromUtf8("&Export\u2026"), fileMenu);
    auto* importAction = new QAction(QString::fromUtf8("&Import scores\u2026"), fileMenu);
    exportAction->setObjectName("mnuExport");
    importAction->setObjectName("mnuImportScores");
    fileMenu->insertAction(before, exportAction);
    fileMenu->insertAction(before, importAction);
    QObject::connect(exportAction, &QAction::triggered, fileMenu, [&app, files] {
        const auto [path, kind] = files.exportFile(app);
        if (!path.empty()) exportCsvFile(app, kind, path);
    });
    QObject::connect(importAction, &QAction::triggered, fileMenu, [&app, files] {
        if (app.league.highestPlayer == 0) {
            app.messages().show({"No players in file!", "Sorry.", Icon::none, Buttons::ok});
            return;
        }
        const std::string path = files.importFile(app);
        if (!path.empty()) importScoresFile(app, path);
    });
}

}  // namespace scorvale::gui
