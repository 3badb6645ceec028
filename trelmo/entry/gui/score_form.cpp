#include "entry/gui/score_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "entry/gui/tee_choice.h"
#include "league/numbers.h"
#include "ui_PlayerScoreInput.h"

namespace scorvale::gui {

PlayerScoreInputForm::PlayerScoreInputForm(App& app) : ui_(std::make_unique<Ui::PlayerScoreInput>()) {
    ui_->setupUi(this);
    DialogState& state = app.dialogs;
    connectOkCancel(*this, ui().Command1, ui().Command2, state);
    connectAccept(ui().Command3, state);
    // The editable date list keeps Enter to itself; it still means "&Ok".
    connect(ui().Combo1->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (ui().Command1->isVisible()) ui().Command1->click();
    });
    for (QLabel* l : {ui().Label6, ui().Label7, ui().Label8, ui().Label9}) l->hide();
    ui().Command3->hide();

    // The holes add up in the score field as they are typed; Enter after the
    // last one is the form's Enter, as in the score field.
    holes_ =
        std::make_unique<HoleRow>(ui().cboTee, ui().chkHoles, [this] { ui().Text1->setText(holes_->totalText()); });
    tees_ = std::make_unique<TeeChoiceBox>(ui().cboTee, app.league.dataDir, [this](const TeeChoice* tee) {
        ui().Text2->setText(toQ(tee ? signedText(tee->rating) : defaultRating_));
        ui().Text3->setText(toQ(tee ? signedText(tee->slope) : defaultSlope_));
        teePicked(tee != nullptr);
    });
    ui().chkHoles->hide();
    connect(ui().chkHoles, &QCheckBox::toggled, this, [this](bool on) { useHoles(on, true); });

    for (const std::string& d : scoreFormDates(app.league)) ui().Combo1->addItem(toQ(d));
    startLastGameDate(app.league);
    ui().Combo1->setEditText(toQ(app.league.lastGameDate));
    centreForm(this);
}

void PlayerScoreInputForm::resetFields(const LeagueData& league) {
    ui().Text1->clear();
    defaultRating_ = signedText(league.defaultRating);
    defaultSlope_ = signedText(league.defaultSlope);
    ui().Text2->setText(toQ(defaultRating_));
    ui().Text3->setText(toQ(defaultSlope_));
    tees_->reset();
    teePicked(false);
    ui().Combo1->setEditText(toQ(league.lastGameDate));
    for (QLabel* l : {ui().Label6, ui().Label7, ui().Label8, ui().Label9}) l->hide();
    ui().Command3->hide();
    ui().Command1->show();
    ui().Command2->show();
    // No empty band for the results until they are there.
    setFixedSize(width(), ui().Command1->geometry().bottom() + 15);
    setCancelButton(ui().Command2);
    setDefault(ui().Command1);
}

const Tee* PlayerScoreInputForm::pickedTee() const { return tees_->pickedTee(); }

void PlayerScoreInputForm::teePicked(bool picked) {
    // The row is offered for a tee of the library only.
    ui().chkHoles->setVisible(picked && tees_->offered() && holesOffered_);
    if (!picked) {
        ui().chkHoles->setChecked(false);
    } else if (ui().chkHoles->isChecked()) {
        useHoles(true, false);  // the new tee's holes, the focus left in the tee box
    }
}

void PlayerScoreInputForm::useHoles(bool on, bool focus) {
    const Tee* tee = tees_->pickedTee();
    const Course* course = tees_->pickedCourse();
    if (on && tee != nullptr && course != nullptr) {
        holes_->open(*course, *tee);
        ui().Text1->setReadOnly(true);
        ui().Text1->clear();
        if (focus) holes_->focusHole(1);
    } else {
        holes_->close();
        ui().Text1->setReadOnly(false);
    }
}

std::optional<HoleFields> PlayerScoreInputForm::holeFields() const {
    if (!holes_->isOpen()) return std::nullopt;
    return holes_->fields();
}

void PlayerScoreInputForm::focusHole(int hole) { holes_->focusHole(hole); }

void PlayerScoreInputForm::setHeading(const std::string& heading) { ui().Label1->setText(toQ(heading)); }

ScoreFields PlayerScoreInputForm::fields() const {
    return {fromQ(ui().Text1->text()), fromQ(ui().Text2->text()), fromQ(ui().Text3->text()),
            fromQ(ui().Combo1->currentText())};
}

void PlayerScoreInputForm::focusField(int field) {
    QWidget* boxes[] = {ui().Text1, ui().Text2, ui().Text3, ui().Combo1};
    if (field >= 1 && field <= 4) boxes[field - 1]->setFocus();
}

void PlayerScoreInputForm::showResults(const std::array<std::string, 4>& lines) {
    ui().Command1->hide();
    ui().Command2->hide();
    QLabel* labels[] = {ui().Label6, ui().Label7, ui().Label8, ui().Label9};
    for (int i = 0; i < 4; ++i) {
        labels[i]->setText(toQ(lines[static_cast<std::size_t>(i)]));
        labels[i]->show();
    }
    ui().Command3->show();
    setFixedSize(width(), ui().Command3->geometry().bottom() + 9);
    setCancelButton(nullptr);
    setDefault(ui().Command3);
    ui().Command3->setFocus();
}

bool enterScore(App& app) {
    LeagueData& league = app.league;
    const int player = league.currentPlayer;
    if (!league.inUse(player)) return false;

    PlayerScoreInputForm form(app);
    form.offerHoles(true);
    form.setHeading("Player: " + league.playerName(player));
    form.resetFields(league);
    form.showCentred();
    form.focusField(1);
    for (;;) {
        if (waitCancelled(app.dialogs)) {
            form.hide();
            return false;
        }
        ScoreFields typed = form.fields();
        std::optional<GameHoles> holes;
        if (const auto typedHoles = form.holeFields()) {
            Result<GameHoles> read = readHoleFields(*typedHoles);
            if (!read) {
                app.messages().show(errorMessage(read.failure().reason));
                form.focusHole(firstUnreadHole(typedHoles->scores));
                continue;
            }
            typed.score = std::to_string(read.value().gross());
            holes = std::move(read).value();
        } else if (const Tee* tee = form.pickedTee();
                   const auto problem = nineHoleTotalProblem(league, tee != nullptr ? tee->holes : 0)) {
            app.messages().show(errorMessage(*problem));
            form.focusField(1);
            continue;
        }
        if (const auto problem = checkScoreFields(typed, league.regional)) {
            app.messages().show(errorMessage(problem->message));
            form.focusField(1);
            continue;
        }
        TypedGame game = readScoreFields(typed);
        game.holes = std::move(holes);
        const StoredGame stored = storeGame(league, player, game);
        form.showResults(stored.lines);
        waitCancelled(app.dialogs);
        form.hide();
        return true;
    }
}

PlayerScoreInputForm::~PlayerScoreInputForm() = default;

}  // namespace scorvale::gui
