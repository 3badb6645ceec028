#include "entry/gui/player_menu.h"

#include <QPushButton>

#include "entry/gui/score_form.h"
#include "entry/gui/week_form.h"
#include "entry/score_entry.h"
#include "reports/gui/handicap_chart.h"
#include "reports/gui/report_forms.h"
#include "reports/gui/select_player.h"
#include "ui_PlayerMenu.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

PlayerMenuForm::PlayerMenuForm(App& app) : app_(app) {
    ui_ = std::make_unique<Ui::PlayerMenu>();
    ui_->setupUi(this);
    setCancelButton(ui().Command3);
    setDefault(nullptr);
    connect(ui().Command1, &QPushButton::clicked, this, [this] { seeScores(); });
    connect(ui().Command2, &QPushButton::clicked, this, [this] { addScores(); });
    connect(ui().Command3, &QPushButton::clicked, this, [this] { quit(); });
    connect(ui().Command4, &QPushButton::clicked, this, [this] { weekScores(); });
    connect(ui().Command5, &QPushButton::clicked, this, [this] {
        hide();
        showHandicapChart(app_);
        show();
    });
    centreForm(this);
}

void PlayerMenuForm::seeScores() {
    hide();
    const PlayerChoice choice = choosePlayer(app_, u"Displaying player scores"_s, false);
    if (!choice.cancelled()) reportPlayerScores(app_, choice.player);
    show();
}

void PlayerMenuForm::addScores() {
    hide();
    if (choosePlayer(app_, u"Adding score for player"_s, false).cancelled()) {
        show();
        return;
    }
    enterScore(app_);
    showPlayerMenu(app_);
}

void PlayerMenuForm::weekScores() {
    hide();
    gui::weekScores(app_);
    showPlayerMenu(app_);
}

void PlayerMenuForm::quit() {
    // Both are tried: a failure is told by each, and the league stays in
    // memory for the next save point.
    saveLeague(app_, LowScoreHistory::updated);
    if (app_.mainMenu != nullptr) app_.mainMenu->show();
    hide();
}

void showPlayerMenu(App& app) {
    PlayerMenuForm& menu = app.forms.get<PlayerMenuForm>(app);
    menu.showCentred();
    if (app.mainMenu != nullptr) app.mainMenu->hide();
    menu.setRecordLines(playerMenuLines(app.league));
}

void PlayerMenuForm::setRecordLines(const std::array<std::string, 4>& lines) {
    QLabel* labels[] = {ui().Label1, ui().Label2, ui().Label3, ui().Label4};
    for (std::size_t i = 0; i < lines.size(); ++i) labels[i]->setText(toQ(lines[i]));
}

PlayerMenuForm::~PlayerMenuForm() = default;

}  // namespace scorvale::gui
