#pragma once

#include <QIcon>

// The program's icon (the main window's, and so the tray's): a wind dial with
// its arrow, drawn at 16, 32 and 64 pixels. Needs a running Qt application.
QIcon programIcon();
