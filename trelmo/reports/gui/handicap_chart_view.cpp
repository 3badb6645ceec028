#include "reports/gui/handicap_chart_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "league/dates.h"
#include "league/numbers.h"
#include "ui/dialogs.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor lineColour(20, 80, 160);
const QColor todayColour(20, 130, 60);
const QColor maximumColour(190, 40, 40);

QString shortDate(const Date& d) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return u"%1 %2"_s.arg(QString::fromUtf8(months[(d.month + 11) % 12])).arg(d.day, 2, 10, QChar(u'0'));
}

}  // namespace

HandicapChartView::HandicapChartView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void HandicapChartView::setHistory(HandicapHistory history) {
    history_ = std::move(history);
    update();
}

QImage HandicapChartView::image(QSize size) const {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    draw(painter, QRect(QPoint(0, 0), size));
    return img;
}

void HandicapChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    draw(painter, rect());
}

void HandicapChartView::draw(QPainter& p, const QRect& area) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(p.font());
    const int line = fm.height();
    const char sep = '.';

    p.setPen(Qt::black);
    QFont titleFont = p.font();
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.drawText(QRect(area.left(), area.top() + 6, area.width(), line), Qt::AlignHCenter,
               u"Handicap index of "_s + toQ(history_.name));
    p.setFont(QFont(p.font().family(), p.font().pointSize()));

    const QRect plot(area.left() + 10 + fm.horizontalAdvance(u"00.0"_s) + 8, area.top() + 2 * line + 12,
                     area.width() - fm.horizontalAdvance(u"00.0"_s) - 18 - fm.horizontalAdvance(u"Mar 00"_s),
                     area.height() - 5 * line - 24);
    if (history_.points.empty()) {
        p.drawText(plot, Qt::AlignCenter, u"No games with a date to chart."_s);
        return;
    }

    // Scales: days across, index up from 0.
    const long first = daysFromCivil(history_.points.front().when);
    const long last = daysFromCivil(history_.points.back().when);
    const long span = std::max(1L, last - first);
    float top = history_.currentIndex;
    for (const auto& pt : history_.points) top = std::max(top, pt.indexAfter);
    if (history_.hasMaximum()) top = std::max(top, history_.maxIndex);
    const double yMax = std::max(5.0, std::ceil((static_cast<double>(top) + 1.0) / 5.0) * 5.0);
    auto xOf = [&](const Date& d) {
        const long days = daysFromCivil(d) - first;
        return history_.points.size() == 1 ? plot.center().x()
                                           : plot.left() + static_cast<int>(plot.width() * static_cast<double>(days) /
                                                                            static_cast<double>(span));
    };
    auto yOf = [&](double v) { return plot.bottom() - static_cast<int>(plot.height() * v / yMax); };

    // Grid and axes.
    p.setPen(QColor(225, 225, 225));
    const double step = yMax <= 10 ? 1.0 : yMax <= 25 ? 5.0 : 10.0;
    for (double v = 0; v <= yMax + 1e-9; v += step) {
        p.setPen(QColor(225, 225, 225));
        p.drawLine(plot.left(), yOf(v), plot.right(), yOf(v));
        p.setPen(Qt::black);
        p.drawText(QRect(area.left(), yOf(v) - line / 2, plot.left() - area.left() - 6, line),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    p.setPen(Qt::black);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());

    // Date labels, as many as fit.
    const int labelWidth = fm.horizontalAdvance(u"Mar 00"_s) + 12;
    int lastLabelRight = -100000;
    for (const auto& pt : history_.points) {
        const int x = xOf(pt.when);
        if (x - labelWidth / 2 < lastLabelRight) continue;
        p.drawLine(x, plot.bottom(), x, plot.bottom() + 4);
        p.drawText(QRect(x - labelWidth / 2, plot.bottom() + 6, labelWidth, line), Qt::AlignHCenter,
                   shortDate(pt.when));
        lastLabelRight = x + labelWidth / 2;
    }
    p.drawText(QRect(plot.left(), plot.bottom() + 6 + line, plot.width(), line), Qt::AlignHCenter,
               QString::number(history_.points.front().when.year) +
                   (history_.points.front().when.year != history_.points.back().when.year
                        ? u"-"_s + QString::number(history_.points.back().when.year)
                        : QString()));

    // The two levels.
    auto level = [&](double v, const QColor& colour, const QString& text) {
        QPen pen(colour, 1.5, Qt::DashLine);
        p.setPen(pen);
        p.drawLine(plot.left(), yOf(v), plot.right(), yOf(v));
        p.drawText(QRect(plot.left() + 4, yOf(v) - line - 1, plot.width() - 8, line), Qt::AlignRight, text);
    };
    level(history_.currentIndex, todayColour, u"Today's index "_s + toQ(generalText(history_.currentIndex, sep)));
    if (history_.hasMaximum()) {
        level(history_.maxIndex, maximumColour, u"Maximum index "_s + toQ(generalText(history_.maxIndex, sep)));
    }

    // The index after each game.
    QPainterPath path;
    for (std::size_t i = 0; i < history_.points.size(); ++i) {
        const QPointF at(xOf(history_.points[i].when), yOf(history_.points[i].indexAfter));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    p.setPen(QPen(lineColour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    for (const auto& pt : history_.points) {
        const QPointF at(xOf(pt.when), yOf(pt.indexAfter));
        p.setPen(QPen(lineColour, 1.5));
        p.setBrush(pt.counted ? QBrush(lineColour) : QBrush(Qt::white));
        p.drawEllipse(at, 4.5, 4.5);
    }

    // Legend.
    const int ly = area.bottom() - line - 4;
    int lx = plot.left();
    p.setPen(QPen(lineColour, 1.5));
    p.setBrush(QBrush(lineColour));
    p.drawEllipse(QPointF(lx + 5, ly + line / 2.0), 4.5, 4.5);
    p.setPen(Qt::black);
    const QString counted = u"counts in today's index"_s;
    p.drawText(lx + 14, ly, fm.horizontalAdvance(counted) + 4, line, Qt::AlignVCenter, counted);
    lx += 14 + fm.horizontalAdvance(counted) + 20;
    p.setPen(QPen(lineColour, 1.5));
    p.setBrush(QBrush(Qt::white));
    p.drawEllipse(QPointF(lx + 5, ly + line / 2.0), 4.5, 4.5);
    p.setPen(Qt::black);
    const QString other = u"index after the game"_s;
    p.drawText(lx + 14, ly, fm.horizontalAdvance(other) + 4, line, Qt::AlignVCenter, other);
    if (!history_.undatedSlots.empty()) {
        lx += 14 + fm.horizontalAdvance(other) + 20;
        const QString undated =
            QString::number(history_.undatedSlots.size()) + u" game(s) without a readable date not shown"_s;
        p.drawText(lx, ly, area.right() - lx, line, Qt::AlignVCenter, undated);
    }
}

}  // namespace scorvale::gui
