#include "platform/keep_on_top.h"

#include <QWidget>

void KeepOnTop(QWidget& window) {
    const QRect placed = window.geometry();
    const bool wasVisible = window.isVisible();
    // Changing a window's flags hides it and may let the window manager place
    // it anew.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (wasVisible) {
        window.setGeometry(placed);
    }
    // Only this show goes without activation; a later one activates as usual.
    const bool quiet = window.testAttribute(Qt::WA_ShowWithoutActivating);
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    window.show();
    window.setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}
