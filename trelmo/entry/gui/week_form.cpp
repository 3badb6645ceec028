#include "entry/gui/week_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "entry/gui/tee_choice.h"
#include "entry/score_entry.h"
#include "league/numbers.h"
#include "ui_WeekScores.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

enum Column { number, name, handicap, score, index, courseHandicap, net, columns };

QTableWidgetItem* fixedItem(const QString& text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(align);
    return item;
}

}  // namespace

WeekScoresForm::WeekScoresForm(App& app) : ui_(std::make_unique<Ui::WeekScores>()) {
    ui_->setupUi(this);
    setCancelButton(ui().Command2);
    setDefault(nullptr);  // Enter in a score moves on; only a focused button takes it
    DialogState& state = app.dialogs;
    connectAccept(ui().Command1, state);
    connectRefuse(ui().Command2, state);

    sheet = startWeekSheet(app.league);
    for (const std::string& d : scoreFormDates(app.league)) ui().Combo1->addItem(toQ(d));
    ui().Combo1->setEditText(toQ(sheet.date));
    ui().Text1->setText(toQ(sheet.rating));
    ui().Text2->setText(toQ(sheet.slope));
    holes_ = std::make_unique<HoleRow>(
        ui().cboTee, ui().chkHoles,
        [this] {
            if (holeRow_ < 0) return;
            sheet.rows[static_cast<std::size_t>(holeRow_)].holes = holes_->texts();
            boxes_[static_cast<std::size_t>(holeRow_)]->setText(holes_->totalText());
        },
        [this] { return holesDone(); });
    tees_ = std::make_unique<TeeChoiceBox>(ui().cboTee, app.league.dataDir,
                                           [this, rating = sheet.rating, slope = sheet.slope](const TeeChoice* tee) {
                                               ui().Text1->setText(toQ(tee ? plainText(tee->rating) : rating));
                                               ui().Text2->setText(toQ(tee ? plainText(tee->slope) : slope));
                                               teePicked(tee != nullptr);
                                           });
    ui().chkHoles->hide();
    connect(ui().chkHoles, &QCheckBox::toggled, this, [this](bool on) { useHoles(on); });

    QTableWidget* grid = ui().Grid1;
    grid->setColumnCount(columns);
    grid->setHorizontalHeaderLabels(
        {u"No."_s, u"Name"_s, u"Handicap"_s, u"Score"_s, u"Index"_s, u"Course hcp"_s, u"Net"_s});
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setRowCount(static_cast<int>(sheet.rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const WeekRow& row = sheet.rows[static_cast<std::size_t>(r)];
        grid->setItem(r, number, fixedItem(QString::number(row.player)));
        grid->setItem(r, name, fixedItem(toQ(row.name), Qt::AlignLeft | Qt::AlignVCenter));
        grid->setItem(r, handicap, fixedItem(toQ(row.handicap)));
        auto* box = new QLineEdit(grid);
        box->setObjectName(u"Score%1"_s.arg(row.player));
        box->setAlignment(Qt::AlignRight);
        box->setFrame(false);
        box->installEventFilter(this);
        grid->setCellWidget(r, score, box);
        boxes_.push_back(box);
        for (int c : {index, courseHandicap, net}) grid->setItem(r, c, fixedItem(QString()));
    }
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(name, QHeaderView::Stretch);
    // The score boxes need room for three digits, the names the rest.
    header->setSectionResizeMode(score, QHeaderView::Fixed);
    grid->setColumnWidth(score, QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("00000")) + 16);
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 8);
    // Tab runs down the scores after the shared fields.
    QWidget* previous = ui().Text2;
    for (QLineEdit* box : boxes_) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, ui().Command1);
    setTabOrder(ui().Command1, ui().Command2);
    centreForm(this);
}

WeekScoresForm::~WeekScoresForm() = default;

QLineEdit* WeekScoresForm::scoreBox(int row) const { return boxes_.at(static_cast<std::size_t>(row)); }

int WeekScoresForm::openRow(int row, bool up) const {
    const int rows = static_cast<int>(boxes_.size());
    for (int r = up ? row - 1 : row + 1; r >= 0 && r < rows; r += up ? -1 : 1) {
        if (sheet.rows[static_cast<std::size_t>(r)].state != WeekRow::State::entered) return r;
    }
    return -1;
}

bool WeekScoresForm::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto at = std::find(boxes_.begin(), boxes_.end(), box);
    const int row = static_cast<int>(at - boxes_.begin());
    // A player's score box taken: the hole row follows with his holes.
    if (event->type() == QEvent::FocusIn && at != boxes_.end()) {
        scoreRow_ = row;
        if (holes_->isOpen()) showHolesOf(row);
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (box != nullptr &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up)) {
            // Enter (or Down) moves to the next player still open, Up back;
            // past the last one the focus goes to "&Save".
            const bool up = key == Qt::Key_Up;
            const int next = at == boxes_.end() ? -1 : openRow(row, up);
            if (next >= 0) {
                QLineEdit* line = boxes_[static_cast<std::size_t>(next)];
                line->setFocus();
                line->selectAll();
                ui().Grid1->scrollTo(ui().Grid1->model()->index(next, score));
            } else if (!up) {
                ui().Command1->setFocus();
            }
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void WeekScoresForm::teePicked(bool picked) {
    ui().chkHoles->setVisible(picked && tees_->offered());
    if (!picked) {
        ui().chkHoles->setChecked(false);
    } else if (ui().chkHoles->isChecked()) {
        // Another tee: the holes typed for the last one do not fit it.
        useHoles(false);
        useHoles(true);
    }
}

void WeekScoresForm::useHoles(bool on) {
    const Tee* tee = tees_->pickedTee();
    const Course* course = tees_->pickedCourse();
    on = on && tee != nullptr && course != nullptr;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        if (sheet.rows[r].state == WeekRow::State::entered) continue;
        sheet.rows[r].holes.clear();
        boxes_[r]->setReadOnly(on);
        if (on) boxes_[r]->clear();
    }
    if (!on) {
        holes_->close();
        holeRow_ = -1;
        return;
    }
    holes_->setCaption(QStringLiteral(" "));
    holes_->open(*course, *tee);
    // The player whose score had the focus, else the first still open.
    int row = scoreRow_;
    if (row < 0 || sheet.rows[static_cast<std::size_t>(row)].state == WeekRow::State::entered) row = openRow(-1, false);
    showHolesOf(row);
    if (row >= 0) holes_->focusHole(1);
}

void WeekScoresForm::showHolesOf(int row) {
    if (row < 0 || row >= static_cast<int>(sheet.rows.size())) return;
    holeRow_ = row;
    const WeekRow& r = sheet.rows[static_cast<std::size_t>(row)];
    holes_->setCaption(toQ(r.name));
    holes_->setTexts(r.holes);
    holes_->setReadOnly(r.state == WeekRow::State::entered);
}

bool WeekScoresForm::holesDone() {
    const int next = openRow(holeRow_, false);
    if (next < 0) {
        ui().Command1->setFocus();
        return true;
    }
    showHolesOf(next);
    ui().Grid1->scrollTo(ui().Grid1->model()->index(next, score));
    holes_->focusHole(1);
    return true;
}

void WeekScoresForm::readSheet() {
    sheet.date = fromQ(ui().Combo1->currentText());
    sheet.rating = fromQ(ui().Text1->text());
    sheet.slope = fromQ(ui().Text2->text());
    sheet.holeTee = holes_->isOpen() ? holes_->fields() : HoleFields{};
    sheet.holeTee.scores.clear();
    const Tee* tee = tees_->pickedTee();
    sheet.teeHoles = tee != nullptr ? tee->holes : 0;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        WeekRow& row = sheet.rows[r];
        if (row.state == WeekRow::State::entered) continue;
        row.score = fromQ(boxes_[r]->text());
        // A row whose holes are all blank is an empty row.
        const bool blank = std::all_of(row.holes.begin(), row.holes.end(), [](const std::string& t) {
            return t.find_first_not_of(' ') == std::string::npos;
        });
        if (!holes_->isOpen() || blank) row.holes.clear();
    }
}

void WeekScoresForm::showSheet() {
    QTableWidget* grid = ui().Grid1;
    int entered = 0;
    int refused = 0;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const WeekRow& row = sheet.rows[static_cast<std::size_t>(r)];
        grid->setSpan(r, index, 1, 1);
        QLineEdit* box = boxes_[static_cast<std::size_t>(r)];
        switch (row.state) {
            case WeekRow::State::open:
                for (int c : {index, courseHandicap, net}) grid->item(r, c)->setText(QString());
                break;
            case WeekRow::State::entered:
                ++entered;
                box->setReadOnly(true);
                box->setFocusPolicy(Qt::NoFocus);
                grid->item(r, index)->setText(toQ(row.index));
                grid->item(r, courseHandicap)->setText(toQ(row.courseHandicap));
                grid->item(r, net)->setText(toQ(row.net));
                break;
            case WeekRow::State::refused:
                ++refused;
                grid->setSpan(r, index, 1, 3);
                grid->item(r, index)->setText(toQ(row.reason));
                grid->item(r, index)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                break;
        }
        if (row.state != WeekRow::State::refused) {
            grid->item(r, index)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    QString status = u"%1 of %2 players entered"_s.arg(entered).arg(grid->rowCount());
    if (refused > 0) status += u"; %1 not entered, see why in the row"_s.arg(refused);
    ui().Label5->setText(status + u"."_s);
}

void WeekScoresForm::clearStatus() { ui().Label5->clear(); }

const Tee* WeekScoresForm::pickedTee() const { return tees_->pickedTee(); }

void WeekScoresForm::focusClose() { ui().Command2->setFocus(); }

void weekScores(App& app) {
    WeekScoresForm form(app);
    form.showSheet();
    form.clearStatus();
    form.showCentred();
    if (!form.sheet.rows.empty()) form.scoreBox(0)->setFocus();
    while (!waitCancelled(app.dialogs)) {
        form.readSheet();
        const WeekSaved saved = saveWeekSheet(app.league, form.sheet);
        form.showSheet();
        if (saved.refused > 0) {
            app.messages().show(errorMessage(
                saved.refused == 1 ? "One score was not entered; the reason is shown in its row."
                                   : std::to_string(saved.refused) +
                                         " scores were not entered; the reasons are shown in their rows."));
            for (std::size_t r = 0; r < form.sheet.rows.size(); ++r) {
                if (form.sheet.rows[r].state == WeekRow::State::refused) {
                    form.scoreBox(static_cast<int>(r))->setFocus();
                    break;
                }
            }
        } else {
            form.focusClose();
        }
    }
    form.hide();
}

}  // namespace scorvale::gui
