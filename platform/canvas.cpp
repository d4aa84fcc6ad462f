/*
 * Keeps a drawing in an off-screen image and copies the exposed part of it to the widget when Qt
 * asks for a repaint. The drawing overrides hand a mark to draw, which makes the image large
 * enough, opens a painter in twips on it and then requests a repaint. Colour or picture changes go
 * through Cls instead, because the background is painted into the same image as the marks.
 */
#include "platform/canvas.h"

#include "platform/twips.h"
#include "platform/twips_painter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

// 1440 twips to the inch at 15 twips per pixel: 96 dots per inch, so that font
// points on the image measure as on the screen.
constexpr int DotsPerMeter = 3780;

Rgb fromQColor(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

} // namespace

Canvas::Canvas(QWidget* parent)
    : QWidget(parent), m_backColor(fromQColor(palette().color(QPalette::Window))) {
    setForeColor(fromQColor(palette().color(QPalette::WindowText)));
    // The image paints every pixel of the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The image is made here, after m_backColor is set, because coverWidget fills new pixels with
    // that colour.
    coverWidget();
}

void Canvas::setBackColor(Rgb colour) {
    m_backColor = colour;
    Cls();
}

void Canvas::setPicture(const QImage& picture) {
    m_picture = picture;
    Cls();
}

double Canvas::TextWidth(std::string_view text) const {
    return textWidthTwips(text, surfaceFont(font(), FontSize()), &m_image, TwipsPerPixel);
}

double Canvas::TextHeight(std::string_view text) const {
    return textHeightTwips(text, surfaceFont(font(), FontSize()), &m_image, TwipsPerPixel);
}

double Canvas::ScaleWidth() const {
    return width() * TwipsPerPixel;
}

double Canvas::ScaleHeight() const {
    return height() * TwipsPerPixel;
}

void Canvas::paintEvent(QPaintEvent* event) {
    coverWidget();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
}

void Canvas::resizeEvent(QResizeEvent* event) {
    coverWidget();
    QWidget::resizeEvent(event);
}

// The image only grows, so a widget made smaller and larger again keeps its drawing.
void Canvas::coverWidget() {
    // Each dimension takes the larger value: a 300 x 200 image and a 200 x 250 widget need 300 x
    // 250. The 1 x 1 floor gives a widget without area an image that a painter can open.
    const QSize needed = m_image.size().expandedTo(size()).expandedTo(QSize(1, 1));
    if (needed == m_image.size()) {
        return;
    }
    QImage grown(needed, QImage::Format_RGB32);
    grown.setDotsPerMeterX(DotsPerMeter);
    grown.setDotsPerMeterY(DotsPerMeter);
    // After the swap, grown holds the old drawing, null on the first call. It goes back over the
    // fresh background, so only the added area shows new background.
    std::swap(m_image, grown);
    paintBackground(m_image.rect());
    if (!grown.isNull()) {
        QPainter painter(&m_image);
        painter.drawImage(0, 0, grown);
    }
}

void Canvas::paintBackground(const QRect& area) {
    QPainter painter(&m_image);
    painter.fillRect(area, QColor(m_backColor.red, m_backColor.green, m_backColor.blue));
    if (!m_picture.isNull()) {
        painter.drawImage(0, 0, m_picture);
    }
}

void Canvas::draw(const std::function<void(TwipsPainter&)>& mark) {
    coverWidget();
    {
        QPainter painter(&m_image);
        TwipsPainter twips(painter, *this, TwipsPerPixel);
        // The inner block ends the painter before the repaint is requested.
        mark(twips);
    }
    update();
}

void Canvas::clearDrawing() {
    coverWidget();
    paintBackground(m_image.rect());
    update();
}

void Canvas::drawLine(double x1, double y1, double x2, double y2, Rgb colour) {
    draw([&](TwipsPainter& twips) { twips.line(x1, y1, x2, y2, colour); });
}

void Canvas::drawBox(double x1, double y1, double x2, double y2, Rgb colour) {
    draw([&](TwipsPainter& twips) { twips.box(x1, y1, x2, y2, colour); });
}

void Canvas::drawEllipse(double x, double y, double radiusX, double radiusY, Rgb colour) {
    draw([&](TwipsPainter& twips) { twips.ellipse(x, y, radiusX, radiusY, colour); });
}

void Canvas::drawText(double x, double y, std::string_view line) {
    const QFont base = font();
    draw([&](TwipsPainter& twips) { twips.text(x, y, line, base); });
}
