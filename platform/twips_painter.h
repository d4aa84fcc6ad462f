#pragma once

#include "platform/surface.h"

#include <QFont>
#include <QPointF>

#include <string_view>

class QPainter;
class QPaintDevice;

// Puts a surface's marks on a Qt paint device: positions and lengths in twips,
// pens DrawWidth device pixels wide, fills and colours from the surface's state.
// The canvas draws on its image with it; a printed page can draw with it too.
class TwipsPainter {
public:
    TwipsPainter(QPainter& painter, const Surface& state, double twipsPerPixel);

    void line(double x1, double y1, double x2, double y2, Rgb colour);
    void box(double x1, double y1, double x2, double y2, Rgb colour);
    void ellipse(double x, double y, double radiusX, double radiusY, Rgb colour);
    // One line of text, its top-left corner at (x, y), in ForeColor.
    void text(double x, double y, std::string_view line, const QFont& baseFont);

private:
    void usePen(Rgb colour, Qt::PenCapStyle cap, Qt::PenJoinStyle join);
    void useFill();
    QPointF pixelCentre(double x, double y) const;

    QPainter& m_painter;
    const Surface& m_state;
    double m_twipsPerPixel;
};

// The base font at the surface's FontSize.
QFont surfaceFont(const QFont& baseFont, double points);
// Text metrics in twips, measured on the device in the given font.
double textWidthTwips(std::string_view text, const QFont& font, const QPaintDevice* device,
                      double twipsPerPixel);
double textHeightTwips(std::string_view text, const QFont& font, const QPaintDevice* device,
                       double twipsPerPixel);
