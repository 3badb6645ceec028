// Correcting single games of a player in the form ChangeData.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "maintenance/change_data.h"
#include "maintenance/gui/maintenance_forms.h"
#include "reports/gui/select_player.h"
#include "ui/dialogs.h"
#include "ui_ChangeData.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

class ChangeDataForm : public Form {
public:
    explicit ChangeDataForm(App& app) : ui_(std::make_unique<Ui::ChangeData>()), league_(app.league) {
        ui_->setupUi(this);
        connectOkCancel(*this, ui_->Command1, ui_->Command2, app.dialogs);
        connect(ui_->List1, &QListWidget::currentRowChanged, this,
                [this](int row) { league_.currentGame = static_cast<Int16>(row + 1); });
        const GameParameter values[] = {GameParameter::date, GameParameter::score, GameParameter::rating,
                                        GameParameter::slope, GameParameter::deleteGame};
        QRadioButton* options[] = {ui_->Option1, ui_->Option2, ui_->Option3, ui_->Option4, ui_->Option5};
        for (int i = 0; i < 5; ++i) {
            const GameParameter value = values[i];
            connect(options[i], &QRadioButton::clicked, this, [this, value] { choose(value); });
        }
        centreForm(this);
    }

    // No parameter chosen: the text field empty and disabled, "&Change".
    void reset() {
        parameter = GameParameter::none;
        for (QRadioButton* o : {ui_->Option1, ui_->Option2, ui_->Option3, ui_->Option4, ui_->Option5}) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        ui_->Text1->clear();
        ui_->Text1->setEnabled(false);
        ui_->Text1->show();
        ui_->Label3->show();
        ui_->Command1->setText(u"&Change"_s);
    }

    void choose(GameParameter value) {
        parameter = value;
        if (value == GameParameter::deleteGame) {
            ui_->Text1->clear();
            ui_->Text1->setEnabled(false);
            ui_->Text1->hide();
            ui_->Label3->hide();
            // Alt+D is the date's.
            ui_->Command1->setText(u"Dele&te"_s);
            return;
        }
        ui_->Text1->show();
        ui_->Label3->show();
        ui_->Text1->setEnabled(true);
        ui_->Command1->setText(u"&Change"_s);
        ui_->Text1->setText(toQ(parameterText(league_, league_.currentPlayer, league_.currentGame, value)));
        ui_->Text1->setFocus();
        ui_->Text1->selectAll();
    }

    void setHeading(const std::string& heading) { ui_->Label1->setText(toQ(heading)); }
    QListWidget* gameList() const { return ui_->List1; }
    QLineEdit* valueBox() const { return ui_->Text1; }

    GameParameter parameter = GameParameter::none;

private:
    std::unique_ptr<Ui::ChangeData> ui_;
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
    form.setHeading(gameDataHeading(league, player));
    bool rebuild = true;
    for (;;) {
        if (rebuild) {
            form.gameList()->clear();
            for (const std::string& line : gameListLines(league, player)) form.gameList()->addItem(toQ(line));
            form.reset();
            if (form.gameList()->count() == 0) {
                // The player's last game is gone.
                saveLeague(app);
                form.hide();
                return;
            }
            form.gameList()->setCurrentRow(0);
            league.currentPlayer = player;
            league.currentGame = 1;
            if (!form.isVisible()) form.showCentred();
            form.gameList()->setFocus();
        }
        if (waitCancelled(app.dialogs)) {
            saveLeague(app);
            form.hide();
            return;
        }
        const int game = form.gameList()->currentRow() + 1;
        league.currentPlayer = player;
        league.currentGame = static_cast<Int16>(game);
        if (form.parameter == GameParameter::deleteGame) {
            rebuild = askYesNo(app.messages(), deleteGameQuestion(league, player, game));
            if (rebuild) deleteGame(league, player, game);
            continue;
        }
        const std::string typed = fromQ(form.valueBox()->text());
        if (const auto refusal = changeGame(league, player, game, form.parameter, typed)) {
            app.messages().show(*refusal);
            // An unreadable date starts over; any other refusal keeps the
            // typed value for another try.
            rebuild = form.parameter == GameParameter::date && !typed.empty();
            if (!rebuild) form.valueBox()->setFocus();
            continue;
        }
        rebuild = true;
    }
}

}  // namespace scorvale::gui
