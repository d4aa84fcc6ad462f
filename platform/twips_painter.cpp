#include "platform/twips_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace {

QColor toQColor(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TwipsPainter::TwipsPainter(QPainter& painter, const Surface& state, double twipsPerPixel)
    : m_painter(painter), m_state(state), m_twipsPerPixel(twipsPerPixel) {
    // Hard-edged marks, as the windows always drew them: colours stay exact.
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void TwipsPainter::usePen(Rgb colour, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    QPen pen(toQColor(colour));
    pen.setCosmetic(true); // DrawWidth counts device pixels whatever the scale
    pen.setWidth(m_state.DrawWidth());
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    m_painter.setPen(pen);
}

void TwipsPainter::useFill() {
    if (m_state.FillStyle() == Surface::FillSolid) {
        m_painter.setBrush(toQColor(m_state.FillColor()));
    } else {
        m_painter.setBrush(Qt::NoBrush);
    }
}

// A position in twips names the pixel it falls in, rounded: pixel n spans
// n - 0.5 to n + 0.5 pixels, so a mark at exactly 1500 twips lands on pixel 100
// and not on the edge between 99 and 100.
QPointF TwipsPainter::pixelCentre(double x, double y) const {
    return {x / m_twipsPerPixel + 0.5, y / m_twipsPerPixel + 0.5};
}

void TwipsPainter::line(double x1, double y1, double x2, double y2, Rgb colour) {
    usePen(colour, Qt::RoundCap, Qt::RoundJoin);
    m_painter.drawLine(pixelCentre(x1, y1), pixelCentre(x2, y2));
}

void TwipsPainter::box(double x1, double y1, double x2, double y2, Rgb colour) {
    usePen(colour, Qt::SquareCap, Qt::MiterJoin);
    useFill();
    m_painter.drawRect(QRectF(pixelCentre(x1, y1), pixelCentre(x2, y2)).normalized());
}

void TwipsPainter::ellipse(double x, double y, double radiusX, double radiusY, Rgb colour) {
    usePen(colour, Qt::RoundCap, Qt::RoundJoin);
    useFill();
    m_painter.drawEllipse(pixelCentre(x, y), radiusX / m_twipsPerPixel, radiusY / m_twipsPerPixel);
}

void TwipsPainter::text(double x, double y, std::string_view line, const QFont& baseFont) {
    const QFont font = surfaceFont(baseFont, m_state.FontSize());
    m_painter.setFont(font);
    m_painter.setPen(toQColor(m_state.ForeColor()));
    const QFontMetricsF metrics(font, m_painter.device());
    const double scale = m_twipsPerPixel;
    // Text is placed by its top-left corner; Qt places it by its baseline.
    m_painter.drawText(QPointF(x / scale, y / scale + metrics.ascent()), toQString(line));
}

QFont surfaceFont(const QFont& baseFont, double points) {
    QFont font(baseFont);
    font.setPointSizeF(points);
    return font;
}

double textWidthTwips(std::string_view text, const QFont& font, const QPaintDevice* device,
                      double twipsPerPixel) {
    const QFontMetricsF metrics(font, device);
    double widest = 0;
    for (const auto line : textLines(text)) {
        widest = std::max(widest, metrics.horizontalAdvance(toQString(line)));
    }
    return widest * twipsPerPixel;
}

double textHeightTwips(std::string_view text, const QFont& font, const QPaintDevice* device,
                       double twipsPerPixel) {
    const QFontMetricsF metrics(font, device);
    return metrics.lineSpacing() * static_cast<double>(textLines(text).size()) * twipsPerPixel;
}
