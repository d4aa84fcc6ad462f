#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A colour as red, green and blue. Its packed value is red + 256 green + 65536 blue,
// so the packed colour 150 is a dark red.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static Rgb fromPacked(std::int32_t packed);
    std::int32_t packed() const;

    bool operator==(const Rgb&) const = default;
};

// The lines of a text as Print breaks them: at LF, dropping a CR before it. An
// empty text is one empty line.
std::vector<std::string_view> textLines(std::string_view text);

// What a window, a picture box or the printer offers to drawing code. Positions
// and lengths are twips (15 per screen pixel), y grows downwards, origin at the
// top-left corner; the pen width is in device pixels.
//
// The state is kept here, so every implementation moves the current position and
// checks property values the same way; implementations only put marks on their device.
class Surface {
public:
    static constexpr int FillSolid = 0;
    static constexpr int FillTransparent = 1;

    virtual ~Surface() = default;

    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels); // 1 or more, else InvalidPropertyValue
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style); // FillSolid or FillTransparent, else InvalidPropertyValue
    Rgb FillColor() const { return m_fillColor; }
    void setFillColor(Rgb colour) { m_fillColor = colour; }
    Rgb ForeColor() const { return m_foreColor; }
    void setForeColor(Rgb colour) { m_foreColor = colour; }
    double CurrentX() const { return m_currentX; }
    void setCurrentX(double x) { m_currentX = x; }
    double CurrentY() const { return m_currentY; }
    void setCurrentY(double y) { m_currentY = y; }
    double FontSize() const { return m_fontSize; }
    void setFontSize(double points); // above 0, else InvalidPropertyValue

    // Clears what was drawn; the current position goes back to the origin.
    void Cls();
    // A line in the given colour, or in ForeColor. The current position becomes (x2, y2).
    void Line(double x1, double y1, double x2, double y2, std::optional<Rgb> colour = {});
    // A rectangle with these corners, outlined in the given colour (or ForeColor) and,
    // when FillStyle is solid, filled with FillColor. The current position becomes (x2, y2).
    void Box(double x1, double y1, double x2, double y2, std::optional<Rgb> colour = {});
    // A circle outlined in the given colour (or ForeColor) and, when FillStyle is
    // solid, filled with FillColor. An aspect (height to width) other than 1 makes
    // an ellipse whose larger radius is the given one: aspect 1.5 with radius r has
    // a vertical radius r and a horizontal radius r / 1.5. The current position
    // becomes the centre.
    void Circle(double x, double y, double radius, std::optional<Rgb> colour = {},
                double aspect = 1.0);
    // Text in ForeColor with its top-left corner at the current position; then the
    // current position is the start of the next line, at x 0. CR LF or LF break lines.
    void Print(std::string_view text);

    // In the current font: the widest line, and the height of all lines (an empty
    // text has the height of one line).
    virtual double TextWidth(std::string_view text) const = 0;
    virtual double TextHeight(std::string_view text) const = 0;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

protected:
    Surface() = default;
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;

    // The marks themselves, drawn with the state above.
    virtual void clearDrawing() = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    virtual void drawEllipse(double x, double y, double radiusX, double radiusY, Rgb colour) = 0;
    virtual void drawText(double x, double y, std::string_view line) = 0;

private:
    int m_drawWidth = 1;
    int m_fillStyle = FillTransparent;
    Rgb m_fillColor;
    Rgb m_foreColor;
    double m_currentX = 0;
    double m_currentY = 0;
    double m_fontSize = 8.25;
};
