#pragma once

#include "platform/surface.h"

#include <string>
#include <vector>

namespace test_support {

// A surface that draws nothing and remembers every mark with the state it was
// drawn with. Text metrics are fixed: every character is CharWidth wide and
// every line LineHeight high.
class RecordingSurface final : public Surface {
public:
    static constexpr double CharWidth = 90;
    static constexpr double LineHeight = 195;

    enum class Kind { Cls, Line, Box, Circle, Print };

    struct Operation {
        Kind kind = Kind::Cls;
        // Line and Box: the two points. Circle: the centre in (x1, y1) and the
        // radii in radiusX and radiusY. Print: the line's top-left corner.
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        double radiusX = 0;
        double radiusY = 0;
        Rgb colour; // outline or line colour; ForeColor for text
        std::string text;
        int drawWidth = 0;
        int fillStyle = 0;
        Rgb fillColor;
        Rgb foreColor;
        double fontSize = 0;
    };

    explicit RecordingSurface(double scaleWidth = 12000, double scaleHeight = 9000);

    double TextWidth(std::string_view text) const override;
    double TextHeight(std::string_view text) const override;
    double ScaleWidth() const override { return m_scaleWidth; }
    double ScaleHeight() const override { return m_scaleHeight; }

    const std::vector<Operation>& operations() const { return m_operations; }
    void forget() { m_operations.clear(); }

protected:
    void clearDrawing() override;
    void drawLine(double x1, double y1, double x2, double y2, Rgb colour) override;
    void drawBox(double x1, double y1, double x2, double y2, Rgb colour) override;
    void drawEllipse(double x, double y, double radiusX, double radiusY, Rgb colour) override;
    void drawText(double x, double y, std::string_view line) override;

private:
    Operation withState(Kind kind) const;

    double m_scaleWidth;
    double m_scaleHeight;
    std::vector<Operation> m_operations;
};

} // namespace test_support
