#include "core/curve.h"

#include "platform/numbers.h"

void Curve::add(Surface& surface, double x, double y) {
    if (m_hasLast) {
        surface.setDrawWidth(2);
        // The segment ends at the exact y; the points sit on whole twips.
        surface.Line(m_last.x, m_last.y, x, y, m_line);
        surface.setDrawWidth(1);
        surface.setFillColor(m_fill);
        // Drawn again over the start of the segment that leaves it.
        surface.Circle(m_last.x, m_last.y, PointRadius, m_line);
        m_last = Point{x, roundHalfEven(y)};
        surface.Circle(m_last.x, m_last.y, PointRadius, m_line);
    } else {
        m_last = Point{x, roundHalfEven(y)};
        m_hasLast = true;
        surface.setDrawWidth(1);
        surface.setFillColor(m_fill);
        surface.Circle(m_last.x, m_last.y, PointRadius, m_line);
    }
}
