// Correcting single games of a player in the form ChangeData.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/gui/dialogs.h"
#include "maintenance/change_data.h"
#include "maintenance/gui/maintenance_forms.h"
#include "reports/gui/select_player.h"
#include "ui_ChangeData.h"

namespace scorvale::gui {
namespace {

class ChangeDataForm : public Form {
public:
    explicit ChangeDataForm(App& app) : league_(app.league) {
        ui.setupUi(this);
        connectOkCancel(*this, ui.Command1, ui.Command2, app.dialogs);
        connect(ui.List1, &QListWidget::currentRowChanged, this,
                [this](int row) { league_.currentGame = static_cast<Int16>(row + 1); });
        const GameParameter values[] = {GameParameter::date, GameParameter::score, GameParameter::rating,
                                        GameParameter::slope, GameParameter::deleteGame};
        QRadioButton* options[] = {ui.Option1, ui.Option2, ui.Option3, ui.Option4, ui.Option5};
        for (int i = 0; i < 5; ++i) {
            const GameParameter value = values[i];
            connect(options[i], &QRadioButton::clicked, this, [this, value] { choose(value); });
        }
        centreForm(this);
    }

    // No parameter chosen: the text field empty and disabled, "&Change".
    void reset() {
        parameter = GameParameter::none;
        for (QRadioButton* o : {ui.Option1, ui.Option2, ui.Option3, ui.Option4, ui.Option5}) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        ui.Text1->clear();
        ui.Text1->setEnabled(false);
        ui.Text1->show();
        ui.Label3->show();
        ui.Command1->setText("&Change");
    }

    void choose(GameParameter value) {
        parameter = value;
        if (value == GameParameter::deleteGame) {
            ui.Text1->clear();
            ui.Text1->setEnabled(false);
            ui.Text1->hide();
            ui.Label3->hide();
            ui.Command1->setText("&Delete");
            return;
        }
        ui.Text1->show();
        ui.Label3->show();
        ui.Text1->setEnabled(true);
        ui.Command1->setText("&Change");
        ui.Text1->setText(toQ(parameterText(league_, league_.currentPlayer, league_.currentGame, value)));
        ui.Text1->setFocus();
        ui.Text1->selectAll();
    }

    GameParameter parameter = GameParameter::none;
    Ui::ChangeData ui;

private:
    LeagueData& league_;
};

}  // namespace

void correctPlayerGames(App& app) {
    LeagueData& league = app.league;
    league.offerAllPlayers = false;
    const PlayerChoice choice = choosePlayer(app);
    if (choice.player <= 0 || choice.name.empty()) return;
    const Int16 player = choice.player;
    if (league.gameScore(player, 1) == 0) {
        app.messages().show(noScoresMessage(league, player));
        return;
    }

    ChangeDataForm form(app);
    form.ui.Label1->setText(toQ(gameDataHeading(league, player)));
    bool rebuild = true;
    for (;;) {
        if (rebuild) {
            form.ui.List1->clear();
            for (const std::string& line : gameListLines(league, player)) form.ui.List1->addItem(toQ(line));
            form.reset();
            if (form.ui.List1->count() == 0) {
                // The player's last game is gone.
                saveLeague(app);
                form.hide();
                return;
            }
            form.ui.List1->setCurrentRow(0);
            league.currentPlayer = player;
            league.currentGame = 1;
            if (!form.isVisible()) form.showCentred();
            form.ui.List1->setFocus();
        }
        if (waitCancelled(app.dialogs)) {
            saveLeague(app);
            form.hide();
            return;
        }
        const int game = form.ui.List1->currentRow() + 1;
        league.currentPlayer = player;
        league.currentGame = static_cast<Int16>(game);
        if (form.parameter == GameParameter::deleteGame) {
            deleteGame(league, player, game);
            rebuild = true;
            continue;
        }
        const std::string typed = fromQ(form.ui.Text1->text());
        if (const auto refusal = changeGame(league, player, game, form.parameter, typed)) {
            app.messages().show(*refusal);
            // An unreadable date starts over; any other refusal keeps the
            // typed value for another try.
            rebuild = form.parameter == GameParameter::date && !typed.empty();
            if (!rebuild) form.ui.Text1->setFocus();
            continue;
        }
        rebuild = true;
    }
}

}  // namespace scorvale::gui
