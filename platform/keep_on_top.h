#pragma once

class QWidget;

// Puts a top-level window into the band of windows kept above all others, and
// keeps it there when other windows are activated. Its position and size stay
// as they are; it is shown, and this call does not activate it.
void KeepOnTop(QWidget& window);
