#include "reports/gui/select_player.h"

#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <numeric>
#include <vector>

#include "league/text_compare.h"
#include "ui_SelectPlayer.h"

namespace scorvale::gui {
namespace {

constexpr const char* allPlayers = "*** ALL ***";
constexpr int playerRole = Qt::UserRole;

}  // namespace

SelectPlayerForm::SelectPlayerForm(DialogState& state) : ui_(std::make_unique<Ui::SelectPlayer>()) {
    ui_->setupUi(this);
    connectOkCancel(*this, ui().Command1, ui().Command2, state);
    connect(ui().List1, &QListWidget::itemDoubleClicked, this, [&state] { state.accept(); });
}

void SelectPlayerForm::fitLines() {
    Ui::SelectPlayer& u = ui();
    int y = 10;
    if (!u.Label1->isHidden()) {
        u.Label1->move(u.Label1->x(), y);
        y += 28;
    }
    u.Label2->move(u.Label2->x(), y);
    y += 24;
    if (!u.Label3->isHidden()) {
        u.Label3->move(u.Label3->x(), y);
        y += 24;
    }
    y += 6;
    u.List1->move(u.List1->x(), y);
    y += u.List1->height() + 16;
    u.Command1->move(u.Command1->x(), y);
    u.Command2->move(u.Command2->x(), y);
    setFixedSize(width(), y + u.Command1->height() + 16);
}

QLabel* SelectPlayerForm::titleLine() const { return ui().Label1; }

QListWidget* SelectPlayerForm::list() const { return ui().List1; }

void SelectPlayerForm::showAllHint(bool shown) { ui().Label3->setVisible(shown); }

SelectPlayerForm& selectPlayerForm(App& app) { return app.forms.get<SelectPlayerForm>(app.dialogs); }

PlayerChoice choosePlayer(App& app) {
    LeagueData& league = app.league;
    SelectPlayerForm& form = selectPlayerForm(app);
    QListWidget* list = form.list();
    list->clear();
    const bool offerAll = league.offerAllPlayers;
    if (offerAll) {
        auto* item = new QListWidgetItem(QString::fromUtf8(allPlayers), list);
        item->setData(playerRole, 0);
    }
    form.showAllHint(offerAll);
    form.fitLines();

    std::vector<int> named;
    const int top = std::min<int>(league.maxPlayers, static_cast<int>(league.players.size()) - 1);
    for (int p = 1; p <= top; ++p) {
        if (!league.playerName(p).empty()) named.push_back(p);
    }
    std::stable_sort(named.begin(), named.end(),
                     [&](int a, int b) { return compareIgnoreCase(league.playerName(a), league.playerName(b)) < 0; });
    // Each entry keeps its own player, so of two names that differ only in
    // case each still picks its own player.
    for (int p : named) {
        auto* item = new QListWidgetItem(toQ(league.playerName(p)), list);
        item->setData(playerRole, p);
    }

    form.showCentred();
    if (list->count() > 0) list->setCurrentRow(0);
    list->setFocus();
    const bool cancelled = waitCancelled(app.dialogs);
    QListWidgetItem* chosen = list->currentItem();
    PlayerChoice choice;
    if (!cancelled && chosen != nullptr) {
        choice.player = static_cast<Int16>(chosen->data(playerRole).toInt());
        choice.name = choice.player == 0 ? std::string(allPlayers) : league.playerName(choice.player);
    }
    form.hide();
    league.currentPlayer = choice.player;
    if (!choice.cancelled()) league.selectedPlayerName = choice.name;
    return choice;
}

PlayerChoice choosePlayer(App& app, const QString& title, bool offerAll) {
    selectPlayerForm(app).titleLine()->setText(title);
    app.league.offerAllPlayers = offerAll;
    return choosePlayer(app);
}

SelectPlayerForm::~SelectPlayerForm() = default;

}  // namespace scorvale::gui
