#pragma once

#include "platform/controls.h"
#include "platform/surface.h"

#include <QColor>
#include <QString>

#include <string>

class QFont;
class QWidget;

// The designer's positions and sizes are in twips, 15 to the pixel.
int designPixels(double twips);

// Places a control at its design rectangle (left, top, width, height in twips).
void designPlace(QWidget* control, double left, double top, double width, double height);

template <typename Control>
Control* designPlaced(Control* control, double left, double top, double width, double height) {
    designPlace(control, left, top, width, height);
    return control;
}

template <typename Control> Control* designPlaced(Control* control, const ControlRect& rect) {
    designPlace(control, rect.Left, rect.Top, rect.Width, rect.Height);
    return control;
}

QColor qColour(Rgb colour);

// Shows a modeless window and brings it to the front.
void showModeless(QWidget* window);

// The design's window font: the toolkit's own face at 8 points.
void setDesignFont(QWidget* window);

// A label's caption from one of the system's texts: labels break lines at LF,
// the texts end their lines with CR LF.
QString captionText(const std::string& text);

// The buttons' Tahoma 7.5 pt bold, or a face like it where Tahoma is missing.
QFont tahomaBold(const QFont& windowFont);

// A condensed face of the given size: our faces run wider than the design's, and
// in this one the design's captions fit their controls.
QFont condensedFace(const QFont& windowFont, double points);
