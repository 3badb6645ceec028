#include "entry/gui/tee_choice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <utility>

#include "ui/dialogs.h"

namespace scorvale::gui {

namespace {

// Moves the form's controls below `top` (other than `except`) down by
// `step`, or up when it is negative.
void shiftBelow(QWidget* form, int top, int step, const QWidget* except) {
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w != except && w->y() > top) w->move(w->x(), w->y() + step);
    }
}

// Hides the widgets of `row`'s line and moves those below it up by the
// line's height, the form as much shorter.
void closeUpRow(QWidget* row) {
    QWidget* form = row->parentWidget();
    const int top = row->y();
    int below = INT_MAX;
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->y() > top) below = std::min(below, w->y());
    }
    if (below == INT_MAX) below = row->geometry().bottom() + 1;
    const int step = below - top;
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->y() == top) w->hide();
    }
    shiftBelow(form, top, -step, nullptr);
    form->resize(form->width(), form->height() - step);
}

}  // namespace

TeeChoiceBox::TeeChoiceBox(QComboBox* box, const std::string& dataDir, std::function<void(const TeeChoice*)> picked)
    : box_(box), library_(loadCourseLibrary(dataDir).library), choices_(teeChoices(library_)) {
    if (choices_.empty()) {
        closeUpRow(box_);
        return;
    }
    box_->addItem(QStringLiteral("Default course"));
    // The list shows every course and tee name whole, however narrow the box.
    int widest = 0;
    for (const TeeChoice& c : choices_) {
        const QString label = toQ(c.label);
        box_->addItem(label);
        box_->setItemData(box_->count() - 1, label, Qt::ToolTipRole);
        widest = std::max(widest, box_->view()->fontMetrics().horizontalAdvance(label));
    }
    QAbstractItemView* list = box_->view();
    list->setMinimumWidth(widest + 2 * list->frameWidth() + 32);
    list->setTextElideMode(Qt::ElideNone);
    QObject::connect(box_, &QComboBox::activated, box_, [this, picked = std::move(picked)](int index) {
        if (index < 0 || !picked) return;
        picked(index == 0 ? nullptr : &choices_[static_cast<std::size_t>(index - 1)]);
    });
}

const TeeChoice* TeeChoiceBox::pickedChoice() const {
    const int index = box_->currentIndex();
    if (index <= 0 || choices_.empty()) return nullptr;
    return &choices_[static_cast<std::size_t>(index - 1)];
}

const Tee* TeeChoiceBox::pickedTee() const {
    const TeeChoice* c = pickedChoice();
    if (c == nullptr) return nullptr;
    return &library_.courses[static_cast<std::size_t>(c->course)].tees[static_cast<std::size_t>(c->tee)];
}

const Course* TeeChoiceBox::pickedCourse() const {
    const TeeChoice* c = pickedChoice();
    return c == nullptr ? nullptr : &library_.courses[static_cast<std::size_t>(c->course)];
}

void TeeChoiceBox::reset() {
    if (offered()) box_->setCurrentIndex(0);
}

// ---------------------------------------------------------------- the holes

namespace {

// A box holds a hole's one or two digits; the row of 18 fits the score form.
constexpr int holePitch = 24;
constexpr int holeBoxWidth = 22;
constexpr int holeLabelHeight = 15;
constexpr int holeBoxHeight = 24;
constexpr int holeRowHeight = 2 * holeLabelHeight + holeBoxHeight;
constexpr int holeCaptionWidth = 120;
constexpr int holeRowGap = 8;

}  // namespace

HoleRow::HoleRow(QWidget* tees, QWidget* tabFrom, std::function<void()> changed, std::function<bool()> pastLast)
    : tees_(tees),
      tabFrom_(tabFrom),
      form_(tees->parentWidget()),
      row_(new QWidget(form_)),
      caption_(new QLabel(row_)),
      changed_(std::move(changed)),
      pastLast_(std::move(pastLast)) {
    row_->setObjectName(QStringLiteral("holeRow"));
    row_->hide();
    caption_->hide();
    QFont small = form_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    QFont bold = small;
    bold.setBold(true);
    for (int h = 0; h < roundHoles; ++h) {
        auto* number = new QLabel(QString::number(h + 1), row_);
        number->setFont(bold);
        number->setAlignment(Qt::AlignCenter);
        auto* par = new QLabel(row_);
        par->setFont(small);
        par->setAlignment(Qt::AlignCenter);
        auto* box = new QLineEdit(row_);
        box->setObjectName(QStringLiteral("txtHole_%1").arg(h + 1));
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        QObject::connect(box, &QLineEdit::textEdited, this, [this] {
            if (changed_) changed_();
        });
        numbers_[static_cast<std::size_t>(h)] = number;
        pars_[static_cast<std::size_t>(h)] = par;
        boxes_[static_cast<std::size_t>(h)] = box;
    }
}

void HoleRow::setCaption(const QString& caption) {
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
}

void HoleRow::open(const Course& course, const Tee& tee) {
    close();
    tee_ = HoleFields{course.name, tee.name, tee.par, tee.strokeIndex, {}};
    holes_ = std::min<int>(tee.holes, roundHoles);
    row_->setGeometry(10, tees_->geometry().bottom() + 1 + holeRowGap / 2, form_->width() - 20, holeRowHeight);
    const int captionWidth = caption_->text().isEmpty() ? 0 : holeCaptionWidth;
    // In line with the labels of the rows above.
    caption_->setGeometry(10, 2 * holeLabelHeight, std::max(0, captionWidth - 10), holeBoxHeight);
    const int left = captionWidth + std::max(0, (row_->width() - captionWidth - holes_ * holePitch) / 2);
    for (int h = 0; h < roundHoles; ++h) {
        const auto i = static_cast<std::size_t>(h);
        const bool used = h < holes_;
        const int x = left + h * holePitch;
        numbers_[i]->setGeometry(x, 0, holeBoxWidth, holeLabelHeight);
        pars_[i]->setGeometry(x, holeLabelHeight, holeBoxWidth, holeLabelHeight);
        boxes_[i]->setGeometry(x, 2 * holeLabelHeight, holeBoxWidth, holeBoxHeight);
        pars_[i]->setText(used ? QString::number(tee.par[i]) : QString());
        boxes_[i]->clear();
        boxes_[i]->setToolTip(used ? QStringLiteral("Hole %1, par %2").arg(h + 1).arg(tee.par[i]) : QString());
        for (QWidget* w :
             {static_cast<QWidget*>(numbers_[i]), static_cast<QWidget*>(pars_[i]), static_cast<QWidget*>(boxes_[i])}) {
            w->setVisible(used);
        }
    }
    step_ = holeRowHeight + holeRowGap;
    shiftBelow(form_, tees_->y(), step_, row_);
    setOpenHeight(form_->height() + step_);
    row_->show();
    // Tab runs along the holes and on to what followed the tee.
    QWidget* after = tabFrom_->nextInFocusChain();
    QWidget::setTabOrder(tabFrom_, boxes_[0]);
    for (int h = 1; h < holes_; ++h) {
        QWidget::setTabOrder(boxes_[static_cast<std::size_t>(h - 1)], boxes_[static_cast<std::size_t>(h)]);
    }
    if (after != nullptr && after != boxes_[0]) {
        QWidget::setTabOrder(boxes_[static_cast<std::size_t>(holes_ - 1)], after);
    }
}

void HoleRow::close() {
    if (!isOpen()) return;
    row_->hide();
    shiftBelow(form_, tees_->y(), -step_, row_);
    setOpenHeight(form_->height() - step_);
    step_ = 0;
    holes_ = 0;
}

void HoleRow::setOpenHeight(int height) {
    // A form held to its size (the score form) is held to the new one.
    if (form_->minimumHeight() == form_->maximumHeight()) {
        form_->setFixedHeight(height);
    } else {
        form_->resize(form_->width(), height);
    }
}

HoleFields HoleRow::fields() const {
    HoleFields f = tee_;
    f.scores = texts();
    return f;
}

std::vector<std::string> HoleRow::texts() const {
    std::vector<std::string> out;
    for (int h = 0; h < holes_; ++h) out.push_back(fromQ(boxes_[static_cast<std::size_t>(h)]->text()));
    return out;
}

void HoleRow::setTexts(const std::vector<std::string>& texts) {
    for (int h = 0; h < holes_; ++h) {
        const auto i = static_cast<std::size_t>(h);
        boxes_[i]->setText(i < texts.size() ? toQ(texts[i]) : QString());
    }
}

QString HoleRow::totalText() const {
    const auto total = typedHolesTotal(texts());
    return total ? QString::number(*total) : QString();
}

QLineEdit* HoleRow::box(int hole) const {
    if (hole < 1 || hole > holes_) return nullptr;
    return boxes_[static_cast<std::size_t>(hole - 1)];
}

void HoleRow::setReadOnly(bool readOnly) {
    for (QLineEdit* b : boxes_) b->setReadOnly(readOnly);
}

void HoleRow::focusHole(int hole) {
    if (QLineEdit* b = box(hole)) {
        b->setFocus();
        b->selectAll();
    }
}

bool HoleRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const auto at = std::find(boxes_.begin(), boxes_.begin() + holes_, watched);
    if (at == boxes_.begin() + holes_) return false;
    const int hole = static_cast<int>(at - boxes_.begin()) + 1;
    if (hole < holes_) {
        focusHole(hole + 1);
        return true;
    }
    // After the last hole: as the form's Enter does in its score field.
    return pastLast_ && pastLast_();
}

}  // namespace scorvale::gui
