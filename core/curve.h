#pragma once

#include "platform/surface.h"

// Points of one curve joined in the order they come, as every graph draws them:
// a circle of radius 48 per point, filled and outlined at pen width 1, and a
// segment of pen width 2 from the last point, over whose start the last circle
// is drawn again. A missing value adds no point, so the segment crosses the gap.
class Curve {
public:
    static constexpr double PointRadius = 48;

    Curve(Rgb line, Rgb fill) : m_line(line), m_fill(fill) {}

    // y is exact: the segment ends there, the point sits on y rounded half to even.
    void add(Surface& surface, double x, double y);

private:
    struct Point {
        double x = 0;
        double y = 0;
    };

    Rgb m_line;
    Rgb m_fill;
    // A flag rather than std::optional: g++ 12 at -O3 takes the optional's
    // point for uninitialised.
    bool m_hasLast = false;
    Point m_last;
};
