#pragma once

#include "platform/surface.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TwipsPainter;

// A widget to draw on in twips. What is drawn stays in an image of its own until
// the next Cls, so hiding, covering or showing the widget loses nothing, and
// nothing has to be drawn again from the data. Child widgets show above it.
class Canvas final : public QWidget, public Surface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Canvas)

public:
    explicit Canvas(QWidget* parent = nullptr);

    // The colour and the optional picture (from the top-left corner) that Cls
    // leaves; setting either clears the drawing.
    Rgb BackColor() const { return m_backColor; }
    void setBackColor(Rgb colour);
    void setPicture(const QImage& picture);

    // What is drawn, background included; it may be larger than the widget.
    const QImage& image() const { return m_image; }

    double TextWidth(std::string_view text) const override;
    double TextHeight(std::string_view text) const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void clearDrawing() override;
    void drawLine(double x1, double y1, double x2, double y2, Rgb colour) override;
    void drawBox(double x1, double y1, double x2, double y2, Rgb colour) override;
    void drawEllipse(double x, double y, double radiusX, double radiusY, Rgb colour) override;
    void drawText(double x, double y, std::string_view line) override;

private:
    void coverWidget();
    void paintBackground(const QRect& area);
    void draw(const std::function<void(TwipsPainter&)>& mark);

    Rgb m_backColor;
    QImage m_picture;
    QImage m_image;
};
