/*
 * Builds the forecast window once, in the constructor, as labels and a button that Qt deletes with
 * the window, since each has it as parent. Positions are in design units and go through
 * designPlaced or designPixels. The panel labels get no text here; a caller can reach them by
 * panel number through titre and Label, which pick from the same public fields the constructor
 * sets.
 */
#include "station/forecast_form.h"
#include "platform/design_layout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

void setBackColour(QWidget* control, QColor colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    // A plain label paints no background of its own, so without this the palette colour would not
    // show.
    control->setAutoFillBackground(true);
}

// Page text is shown as it stands, never read as markup.
QLabel* plainLabel(QWidget* parent, int left, int top, int width, int height) {
    auto* label = designPlaced(new QLabel(parent), left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* titleLabel(QWidget* parent, int left, int top) {
    auto* label = plainLabel(parent, left, top, 1488, 372);
    // Terminal is a bitmap face of the old system; a fixed-pitch face stands in.
    QFont font = label->font();
    font.setFamilies({QStringLiteral("Terminal"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Monospace")});
    // Should none of the named families be installed, the hint still steers Qt towards a
    // typewriter face.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* textLabel(QWidget* parent, int left, int top) {
    auto* label = plainLabel(parent, left, top, 2940, 1992);
    setBackColour(label, QColor(224, 224, 224));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setWordWrap(true);
    return label;
}

} // namespace

forecastform::forecastform(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Forecast"));
    resize(designPixels(10830), designPixels(6765));
    setDesignFont(this);

    Nomvilleaeroport = plainLabel(this, 660, 216, 4020, 540);
    setBackColour(Nomvilleaeroport, QColor(224, 224, 224));
    Nomvilleaeroport->setFrameStyle(QFrame::Box | QFrame::Plain);
    QFont nameFont = Nomvilleaeroport->font();
    nameFont.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    nameFont.setWeight(QFont::Black);
    nameFont.setPointSizeF(16.5);
    Nomvilleaeroport->setFont(nameFont);

    titre1 = titleLabel(this, 540, 924);
    titre2 = titleLabel(this, 3924, 924);
    titre3 = titleLabel(this, 7272, 972);
    Label1 = textLabel(this, 540, 1392);
    Label2 = textLabel(this, 3912, 1392);
    Label3 = textLabel(this, 7272, 1392);
    titre4 = titleLabel(this, 552, 3516);
    titre5 = titleLabel(this, 3948, 3504);
    titre6 = titleLabel(this, 7296, 3504);
    Label4 = textLabel(this, 540, 3960);
    Label5 = textLabel(this, 3924, 3960);
    Label6 = textLabel(this, 7296, 3960);

    // Each box sits above a text label, its right edge on or near the label's: 2592 + 888 = 3480 =
    // 540 + 2940 for panel 1. The others go with panels 3, 5 and 6.
    const int boxes[4][2] = {{2592, 900}, {9324, 912}, {5964, 3468}, {9336, 3456}};
    for (std::size_t k = 0; k < temp.size(); ++k) {
        temp[k] = designPlaced(new QLabel(this), boxes[k][0], boxes[k][1], 888, 456);
        // The system's scroll-bar colour.
        setBackColour(temp[k], palette().color(QPalette::Button));
    }

    Command1 = designPlaced(new QPushButton(QStringLiteral("Close"), this), 4632, 6240, 1368, 390);
    connect(Command1, &QPushButton::clicked, this, &forecastform::Command1_Click);
}

void forecastform::Command1_Click() {
    // Qt hides the window here and deletes it only if Qt::WA_DeleteOnClose is set, which the
    // constructor does not do.
    close();
}

QLabel* forecastform::titre(int n) const {
    const std::array<QLabel*, 6> titles{titre1, titre2, titre3, titre4, titre5, titre6};
    // For n = 0 the index wraps to a huge value, so at() throws std::out_of_range for it just as
    // for n = 7.
    return titles.at(static_cast<std::size_t>(n - 1));
}

// Same numbering and range check as titre, so one n gives a title and its own text.
QLabel* forecastform::Label(int n) const {
    const std::array<QLabel*, 6> texts{Label1, Label2, Label3, Label4, Label5, Label6};
    return texts.at(static_cast<std::size_t>(n - 1));
}
