#pragma once

// The unit of every design position and of drawing: a twip is 1/1440 inch, and
// the design's screen has 15 of them to the pixel.
inline constexpr double TwipsPerPixel = 15;
