// A player's handicap index over the season, painted: the index after each
// game by date, the games that count in today's index filled, today's index
// and the player's maximum index as lines across.
#pragma once

#include <QImage>
#include <QWidget>

#include "reports/handicap_history.h"

namespace scorvale::gui {

class HandicapChartView : public QWidget {
    Q_OBJECT
public:
    explicit HandicapChartView(QWidget* parent = nullptr);
    void setHistory(HandicapHistory history);
    const HandicapHistory& history() const { return history_; }
    // The chart drawn on white at the given size.
    QImage image(QSize size) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter, const QRect& area) const;
    HandicapHistory history_;
};

}  // namespace scorvale::gui
