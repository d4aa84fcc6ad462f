/*
 * Builds a fixed-size window in code from design coordinates, with the page label inside a frame
 * and the button and time label below it. Form_Load stamps the time and leaves the page text
 * alone.
 */
#include "station/promo.h"
#include "platform/design_layout.h"

#include <QDateTime>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {} // namespace

promo::promo(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("News form Zarvo"));
    resize(designPixels(7560), designPixels(4050));
    setDesignFont(this);

    Frame1 = designPlaced(new QGroupBox(QStringLiteral("News......"), this), 1320, 240, 4935, 3015);
    // The frame is the parent, so 240 and 360 count from the frame's corner, not the window's.
    Label1 = designPlaced(new QLabel(Frame1), 240, 360, 4455, 2535);
    // The page as it stands, markup included: never read as rich text.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Command1 = designPlaced(new QPushButton(QStringLiteral("Close"), this), 3120, 3360, 1335, 375);
    connect(Command1, &QPushButton::clicked, this, &promo::Command1_Click);
    Label2 = designPlaced(new QLabel(QStringLiteral("now"), this), 6060, 3768, 1404, 216);
    // The date and time in full ("19/12/2026 14:27:02") within the design width.
    Label2->setFont(condensedFace(font(), 7));

    // Without a screen primaryScreen() is null and the window is not moved. The centre less half
    // the size gives the top left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void promo::Form_Load() {
    Label2->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
}

void promo::Command1_Click() {
    close();
}
