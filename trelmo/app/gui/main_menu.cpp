#include "app/gui/main_menu.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "help/gui/help_forms.h"
#include "maintenance/gui/file_choice.h"
#include "reports/gui/low_scores.h"
#include "ui_MainMenu.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

MainMenu::MainMenu(App& app) : app_(app), ui_(std::make_unique<Ui::MainMenu>()) {
    ui_->setupUi(this);
    app_.mainMenu = this;
    app_.showLeagueName = [this] { setCurrentFile(toQ(app_.league.leagueName)); };
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    ui_->Label1->clear();
    enterPressesButtons(this);

    connect(ui_->Command2, &QPushButton::clicked, this, [this] {
        if (fileModification) fileModification();
    });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { loadNewFile(); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { needPlayers(playerMenu); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { needPlayers(displayPlayerData); });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { showLowScores(app_); });
    connect(ui_->Command6, &QPushButton::clicked, this, [this] { exitProgram(); });
    connect(ui_->mnuBackUpData, &QAction::triggered, this, [this] {
        if (backup) backup(BackupMode::backUp);
    });
    connect(ui_->mnuRetrieveData, &QAction::triggered, this, [this] {
        if (backup) backup(BackupMode::retrieve);
    });
    connect(ui_->mnuUninstallScorvale, &QAction::triggered, this, [this] { uninstall(); });
    connect(ui_->InstructionsFunc, &QAction::triggered, this, [this] { showInstructions(app_); });
    connect(ui_->AboutFunc, &QAction::triggered, this, [this] { showAboutBox(app_); });
}

MainMenu::~MainMenu() {
    if (app_.mainMenu == this) {
        app_.mainMenu = nullptr;
        app_.showLeagueName = nullptr;
    }
}

QMenu* MainMenu::fileMenu() const { return ui_->mnuFiles; }

QAction* MainMenu::uninstallAction() const { return ui_->mnuUninstallScorvale; }

QAction* MainMenu::fileCommandsEnd() const {
    QAction* end = uninstallAction();
    const auto actions = ui_->mnuFiles->actions();
    for (int i = 1; i < actions.size(); ++i) {
        if (actions[i] == end && actions[i - 1]->isSeparator()) return actions[i - 1];
    }
    return end;
}

void MainMenu::setCurrentFile(const QString& leagueName) { ui_->Label1->setText(u"Current file: "_s + leagueName); }

void MainMenu::showMainMenu() {
    setWindowTitle(u"Scorvale "_s + toQ(app_.league.versionText) + u" Main Menu"_s);
    centreForm(this);
    show();
    centreForm(this);
}

void MainMenu::needPlayers(const std::function<void()>& command) {
    if (app_.league.highestPlayer == 0) {
        app_.messages().show({"No players in file!", "Sorry.", Icon::none, Buttons::ok});
        return;
    }
    if (command) command();
}

void MainMenu::loadNewFile() {
    hide();
    if (saveLeague(app_, LowScoreHistory::updated)) chooseLeagueFile(app_);
    show();
}

bool MainMenu::exitProgram() {
    // A league another program has open is that program's to save; this
    // one may still be left.
    if (!mayWriteLeague(app_)) {
        const Answer a =
            app_.messages().show({app_.lock.refusal() + ", so this program cannot save it. Leave without saving?",
                                  "Warning", Icon::question, Buttons::yesNo});
        if (a != Answer::yes) return false;
    } else if (!saveLeague(app_, LowScoreHistory::updated)) {
        return false;
    }
    leaving_ = true;
    if (app_.desktop.quit) app_.desktop.quit();
    return true;
}

void MainMenu::closeEvent(QCloseEvent* event) {
    if (leaving_ || exitProgram()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainMenu::uninstall() {
    const Answer a =
        app_.messages().show({"This will remove Scorvale from your computer. Are you sure you want to do this?",
                              "Warning", Icon::question, Buttons::yesNo});
    if (a != Answer::yes) return;
    std::string error = "no uninstaller is installed with this copy of Scorvale";
    auto [program, args] = app_.desktop.uninstaller ? app_.desktop.uninstaller(app_.league.windowsDir)
                                                    : std::pair<std::string, std::vector<std::string>>{};
    if (!program.empty() && app_.desktop.startDetached && app_.desktop.startDetached(program, args, &error)) {
        leaving_ = true;
        if (app_.desktop.quit) app_.desktop.quit();
        return;
    }
    app_.messages().show({"The uninstaller could not be started" +
                              (program.empty() ? std::string() : " (" + program + ")") + ": " + error +
                              ". Scorvale stays open.",
                          "Error", Icon::exclamation, Buttons::ok});
}

}  // namespace scorvale::gui
