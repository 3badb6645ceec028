#include "reports/gui/low_scores.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "handicap/records.h"
#include "league/numbers.h"
#include "ui_HighLow.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

class HighLowForm : public Form {
public:
    explicit HighLowForm(DialogState& state) : ui_(std::make_unique<Ui::HighLow>()) {
        ui_->setupUi(this);
        // "&No" is both the default and the cancel button.
        setCancelButton(ui_->Command2);
        setDefault(ui_->Command2);
        connectAccept(ui_->Command1, state);
        connectRefuse(ui_->Command2, state);
    }
    void setLines(const std::array<QString, 5>& lines) {
        QLabel* labels[] = {ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label5};
        for (std::size_t i = 0; i < lines.size(); ++i) labels[i]->setText(lines[i]);
    }
    void focusNo() { ui_->Command2->setFocus(); }

private:
    std::unique_ptr<Ui::HighLow> ui_;
};

QString line(const LeagueData& league, const char* lead, Int16 score, Int16 holder) {
    return toQ(lead + plainText(score) + " earned by " + league.playerName(holder));
}

}  // namespace

std::array<QString, 5> lowScoreLines(const LeagueData& league) {
    std::array<QString, 5> lines;
    lines[0] = line(league, "Lowest gross score this season is ", league.seasonLowGross, league.seasonLowGrossPlayer);
    lines[1] = line(league, "Lowest net score this season is ", league.seasonLowNet, league.seasonLowNetPlayer);
    if (league.todayLowGross != noScore) {
        lines[2] = line(league, "Lowest gross score today is ", league.todayLowGross, league.todayLowGrossPlayer);
        lines[3] = line(league, "Lowest net score today is ", league.todayLowNet, league.todayLowNetPlayer);
    }
    lines[4] = u"Do you want to reset low scores?"_s;
    return lines;
}

void showLowScores(App& app) {
    if (app.mainMenu != nullptr) app.mainMenu->hide();
    if (app.league.seasonLowNet == noScore) {
        app.messages().show({"There are no low scores on record.", "Sorry.", Icon::none, Buttons::ok});
    } else {
        bool reset = false;
        {
            HighLowForm form(app.dialogs);
            form.setLines(lowScoreLines(app.league));
            form.showCentred();
            form.focusNo();
            reset = !waitCancelled(app.dialogs);
            form.close();
        }
        if (reset) {
            resetLowScores(app.league);
            saveLeague(app);
        }
    }
    if (app.mainMenu != nullptr) app.mainMenu->show();
}

}  // namespace scorvale::gui
