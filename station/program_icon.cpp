/*
 * Paints the icon from vector shapes, once for each size, so that no size is a scaled copy of
 * another.
 */
#include "station/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are uninitialised; this fill clears them and keeps the corners around
    // the disc transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64 x 64 grid.
    painter.scale(size / 64.0, size / 64.0);

    painter.setPen(QPen(QColor(16, 48, 112), 3));
    painter.setBrush(QColor(64, 140, 220));
    painter.drawEllipse(QRectF(3, 3, 58, 58));

    // The arrow blows from the north-west, a dot on its windward end.
    painter.translate(32, 32);
    // The shapes below are drawn pointing down. The turn takes the tail from (0, -20) to about
    // (-14, -14), up and to the left of the centre.
    painter.rotate(-45);
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, -20), QPointF(0, 14));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath head;
    head.moveTo(0, 24);
    head.lineTo(-10, 8);
    head.lineTo(10, 8);
    head.closeSubpath();
    painter.drawPath(head);
    painter.drawEllipse(QPointF(0, -20), 5, 5);
    return pixmap;
}

} // namespace

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        icon.addPixmap(drawIcon(size));
    }
    return icon;
}
