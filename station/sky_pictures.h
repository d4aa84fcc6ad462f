#pragma once

#include <QImage>
#include <QPixmap>

#include <string_view>

// The pictures built into the program. They need a running Qt application.

// The 16 x 16 sky picture under its key ("SUN" ... "SNOW"), its RGB(192, 192, 192)
// pixels transparent; a null pixmap for any other key.
QPixmap skyPicture(std::string_view key);

// The splash picture, 324 x 537.
QImage splashPicture();
