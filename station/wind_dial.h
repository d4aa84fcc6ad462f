#pragma once

#include "platform/surface.h"

#include <string_view>

// The current observation's wind dial, filling the surface: a yellow ring, a pale
// blue face with a white highlight on its left, and the wind arrow through the
// centre. The direction is degrees as text; one that is not a 16-bit whole number
// fails (TypeMismatch, Overflow) once the face is drawn, so the dial shows no arrow.
void drawWindDial(Surface& surface, std::string_view directionText);
