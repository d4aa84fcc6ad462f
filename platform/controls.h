#pragma once

#include "platform/surface.h"

// Where a window's design puts a control, and a line control, in twips of the
// window's client area (or of the surface it draws on), y down.

struct ControlRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

struct LineControl {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    Rgb BorderColor;
    int BorderWidth = 1; // pixels
    bool Visible = true;
};
