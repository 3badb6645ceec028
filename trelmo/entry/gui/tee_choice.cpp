#include "entry/gui/tee_choice.h"

#include <QComboBox>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <utility>

#include "ui/dialogs.h"

namespace scorvale::gui {

namespace {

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
        if (w->y() == top) {
            w->hide();
        } else if (w->y() > top) {
            w->move(w->x(), w->y() - step);
        }
    }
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
    for (const TeeChoice& c : choices_) box_->addItem(toQ(c.label));
    QObject::connect(box_, &QComboBox::activated, box_, [this, picked = std::move(picked)](int index) {
        if (index < 0 || !picked) return;
        picked(index == 0 ? nullptr : &choices_[static_cast<std::size_t>(index - 1)]);
    });
}

const Tee* TeeChoiceBox::pickedTee() const {
    const int index = box_->currentIndex();
    if (index <= 0 || choices_.empty()) return nullptr;
    const TeeChoice& c = choices_[static_cast<std::size_t>(index - 1)];
    return &library_.courses[static_cast<std::size_t>(c.course)].tees[static_cast<std::size_t>(c.tee)];
}

void TeeChoiceBox::reset() {
    if (offered()) box_->setCurrentIndex(0);
}

}  // namespace scorvale::gui
