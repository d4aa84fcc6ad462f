/*
 * Turns a design measured in twips, with its colours, captions and fonts, into Qt terms;
 * designPlace passes its four values through designPixels.
 */
#include "platform/design_layout.h"

#include "platform/twips.h"

#include <QFont>
#include <QWidget>

#include <cmath>

int designPixels(double twips) {
    // Rounds to the nearest pixel, halves away from zero: at 15 twips to the pixel, 100 twips are
    // 6.67 and give 7.
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

void designPlace(QWidget* control, double left, double top, double width, double height) {
    // Position and size are rounded separately, so left 100 with width 100 ends at 7 + 7 = 14,
    // although 200 twips in one step give 13.
    control->setGeometry(designPixels(left), designPixels(top), designPixels(width),
                         designPixels(height));
}

QColor qColour(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

void showModeless(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void setDesignFont(QWidget* window) {
    QFont designFont = window->font();
    designFont.setPointSizeF(8);
    window->setFont(designFont);
}

QString captionText(const std::string& text) {
    QString caption = QString::fromStdString(text);
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return caption;
}

QFont tahomaBold(const QFont& windowFont) {
    QFont font = windowFont;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans")});
    font.setPointSizeF(7.5);
    font.setBold(true);
    return font;
}

QFont condensedFace(const QFont& windowFont, double points) {
    QFont font = windowFont;
    font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Arial Narrow"),
                      QStringLiteral("Liberation Sans Narrow"), windowFont.family()});
    // The stretch also asks for narrow glyphs when the choice falls to the window's own family,
    // last in the list.
    font.setStretch(QFont::Condensed);
    font.setPointSizeF(points);
    return font;
}
