#pragma once

class QFont;
class QWidget;

// The designer's positions and sizes are in twips, 15 to the pixel.
int designPixels(double twips);

// Places a control at its design rectangle (left, top, width, height in twips).
void designPlace(QWidget* control, int left, int top, int width, int height);

template <typename Control>
Control* designPlaced(Control* control, int left, int top, int width, int height) {
    designPlace(control, left, top, width, height);
    return control;
}

// The buttons' Tahoma 7.5 pt bold, or a face like it where Tahoma is missing.
QFont tahomaBold(const QFont& windowFont);
