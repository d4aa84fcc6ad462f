/*
 * Strokes each visible line control anew at every paint, from pointers a callback hands over.
 * Those pointers must stay valid until the paint ends, since nothing is copied here.
 */
#include "station/graph_lines.h"

#include "platform/twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <utility>

GraphLines::GraphLines(std::function<std::vector<const LineControl*>()> lines, QWidget* parent)
    : QWidget(parent), m_lines(std::move(lines)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void GraphLines::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A position names the pixel it falls in, as on the window's drawing.
    const auto pixel = [](double x, double y) {
        // The added half puts a point on its pixel's centre: x = 0 becomes 0.5 and x =
        // TwipsPerPixel becomes 1.5.
        return QPointF(x / TwipsPerPixel + 0.5, y / TwipsPerPixel + 0.5);
    };
    for (const LineControl* line : m_lines()) {
        if (!line->Visible) {
            continue;
        }
        QPen pen(QColor(line->BorderColor.red, line->BorderColor.green, line->BorderColor.blue));
        pen.setCosmetic(true);
        pen.setWidth(line->BorderWidth);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(pixel(line->X1, line->Y1), pixel(line->X2, line->Y2));
    }
}
