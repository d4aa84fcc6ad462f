#include "station/form1.h"

#include "platform/canvas.h"
#include "platform/combo_box.h"
#include "platform/design_layout.h"
#include "platform/list_box.h"
#include "platform/tcp_client.h"
#include "station/graph_lines.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QTimer>

#include <vector>

namespace {

QLabel* label(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* control =
        designPlaced(new QLabel(QString::fromUtf8(text), parent), left, top, width, height);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->setWordWrap(true);
    return control;
}

void setBackColour(QWidget* control, Rgb colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, qColour(colour));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

// The designer's fonts: "MS Sans Serif" is the window's own font; Arial Narrow
// is seldom installed here, so a condensed face of the same size stands in.
QFont fontOf(const FontLook& look, const QFont& windowFont) {
    QFont font = windowFont;
    if (look.Name == "Arial Narrow") {
        font.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                          QStringLiteral("DejaVu Sans Condensed")});
        font.setStretch(QFont::Condensed);
        font.setPointSizeF(look.Size);
    }
    font.setBold(look.Bold);
    return font;
}

Qt::Alignment alignmentOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case TextAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignTop;
    case TextAlignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// A label of the design, transparent unless its parent paints behind it.
QLabel* designLabel(QWidget* parent, const LabelControl& design, const QFont& windowFont) {
    auto* control =
        designPlaced(new QLabel(QString::fromStdString(design.Caption), parent), design.geometry);
    control->setTextFormat(Qt::PlainText);
    control->setFont(fontOf(design.Font, windowFont));
    control->setAlignment(alignmentOf(design.Alignment));
    control->setWordWrap(design.WordWrap);
    if (design.ForeColor) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, qColour(*design.ForeColor));
        control->setPalette(palette);
    }
    return control;
}

// The floating panel's frame. Its caption stays the frame's, but the title
// shape covers it all but a few pixels of its top, which would only show as
// a smudge: the frame is drawn without it.
class PanelFrame final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        option.text.clear();
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }
};

} // namespace

void Form1::setUpWindow() {
    setWindowTitle(QStringLiteral("Zarvo"));
    setFixedSize(designPixels(11715), designPixels(4515));
    setDesignFont(this);
}

void Form1::createObservationPanel() {
    Frame1 =
        designPlaced(new QGroupBox(QString::fromUtf8("Wind & &Temp."), this), 0, 0, 2235, 2205);
    Label1 = label(Frame1, "", 120, 240, 2040, 255);
    Label2 = label(Frame1, "", 120, 495, 2040, 420);
    Label3 = label(Frame1, "", 120, 960, 2040, 255);
    Label6 = label(Frame1, "", 120, 1245, 1245, 420);
    TXTforce = label(Frame1, "", 120, 1695, 1245, 420);
}

void Form1::createWindDial() {
    PV = designPlaced(new Canvas(Frame1), 1395, 1245, 735, 735);
    // O(uest) on the left, N at the top, E on the right, S at the bottom.
    const struct {
        const char* letter;
        int left;
        int top;
    } letters[] = {{"O", 30, 270}, {"N", 300, 15}, {"E", 570, 270}, {"S", 300, 525}};
    for (std::size_t k = 0; k < TxtDir.size(); ++k) {
        TxtDir[k] = label(PV, letters[k].letter, letters[k].left, letters[k].top, 135, 195);
        TxtDir[k]->setAlignment(Qt::AlignCenter);
        QFont small = TxtDir[k]->font();
        small.setPointSizeF(6.5);
        TxtDir[k]->setFont(small);
    }
}

void Form1::createClocks() {
    Label4 = label(this, "Local Time:", 60, 2280, 1020, 255);
    Label5 = label(this, "Label5", 1110, 2280, 1020, 255);
    Label7 = label(this, "Zulu:", 60, 2535, 1020, 255);
    Label11 = label(this, "Label11", 1110, 2535, 1020, 255);
}

void Form1::createAirportList() {
    Frame4 = designPlaced(new QGroupBox(QStringLiteral("Aiarport"), this), 0, 3120, 2235, 1455);
    List1 = designPlaced(new ListBox(Frame4), 90, 240, 2052, 840);
    // Long items are cut at the edge, as in a plain list box.
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setToolTip(
        QString::fromUtf8("Click pour voir le graphique - Double Click pour faire un relevé."));
    List1->setClickHandler([this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    // Plain moves, without a button held, for the hover panel.
    setMouseTracking(true);
    List1->viewport()->setMouseTracking(true);
    List1->viewport()->installEventFilter(this);
}

void Form1::createDayGraph() {
    createDrawingSurface();
    createGraphLines();
    createDayLabels();
    createHoverPanel();
    createDateChooser();
    createAirportPicture();

    // Drawing at the bottom, the lines on it, every control above both; the
    // chooser overlaps the airport frame's top edge and stays in front of it.
    m_lines->lower();
    FormSurface->lower();
    ChoixDate->raise();
}

void Form1::createDrawingSurface() {
    FormSurface = designPlaced(new Canvas(this), 0, 0, static_cast<int>(m_design.ClientWidth),
                               static_cast<int>(m_design.ClientHeight));
    // Clicks and moves over the drawing are the window's own.
    FormSurface->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A move given to the drawing itself goes on to the window.
    FormSurface->setMouseTracking(true);
}

void Form1::createGraphLines() {
    const DayLayout& design = m_design;
    MaxFKNT = design.MaxFKNT;
    for (std::size_t k = 0; k < FKNT.size(); ++k) {
        const ControlRect& slot = design.FKNT[k];
        FKNT[k] = {slot.Left, slot.Top, slot.Width, slot.Height, false, {}, {}};
    }
    Vline = design.Vline;
    Line1 = design.Line1;
    Line1015 = design.Line1015;
    m_lines = new GraphLines(
        [this] {
            std::vector<const LineControl*> lines{&MaxFKNT, &Line1015};
            for (const auto& line : Vline) {
                lines.push_back(&line);
            }
            for (const auto& [member, line] : Line1) {
                lines.push_back(&line);
            }
            return lines;
        },
        this);
    m_lines->setGeometry(FormSurface->geometry());
}

void Form1::createDayLabels() {
    const DayLayout& design = m_design;
    const QFont windowFont = font();
    for (std::size_t h = 0; h < ICO.size(); ++h) {
        ICO[h] = designPlaced(new QLabel(this), design.ICO[h]);
        ICO[h]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label8[h] = designLabel(this, design.Label8[h], windowFont);
    }
    for (const auto& [member, caption] : design.Label9) {
        Label9[member] = designLabel(this, caption, windowFont);
    }
    for (const auto& [member, caption] : design.Label10) {
        Label10[member] = designLabel(this, caption, windowFont);
    }
}

void Form1::createHoverPanel() {
    const DayLayout& design = m_design;
    const QFont windowFont = font();
    LeBulletin =
        designPlaced(new PanelFrame(QString::fromStdString(design.LeBulletin.Caption), this),
                     design.LeBulletin.geometry);
    setBackColour(LeBulletin, *design.LeBulletin.BackColor);
    Shape1 = designPlaced(new QWidget(LeBulletin), design.Shape1.geometry);
    setBackColour(Shape1, design.Shape1.FillColor);
    Shape2 = designPlaced(new QWidget(LeBulletin), design.Shape2.geometry);
    setBackColour(Shape2, design.Shape2.FillColor);
    TXTtitre = designLabel(LeBulletin, design.TXTtitre, windowFont);
    TXTbulletin = designLabel(LeBulletin, design.TXTbulletin, windowFont);
    // Our fonts run wider than the design's: a condensed face keeps the seven
    // lines of a hovered report inside the panel, which never grows.
    QFont body = TXTbulletin->font();
    body.setFamilies({QStringLiteral("DejaVu Sans Condensed"), body.family()});
    body.setPointSizeF(7.0);
    TXTbulletin->setFont(body);
}

void Form1::createDateChooser() {
    ChoixDate = designPlaced(new ComboBox(this), m_design.ChoixDate);
    // The style's wide inner margins would cut the date at the design width.
    ChoixDate->setStyleSheet(
        QStringLiteral("QComboBox { padding-left: 2px; padding-right: 0px; }"));
    ChoixDate->setClickHandler([this] { ChoixDate_Click(); });
}

void Form1::createAirportPicture() {
    Picture1 = designPlaced(new QLabel(this), m_design.Picture1);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Form1::createTimers() {
    T = new QTimer(this);
    T->setInterval(1000);
    connect(T, &QTimer::timeout, this, &Form1::T_Timer);
    TimerWinsock = new QTimer(this);
    TimerWinsock->setInterval(20000);
    connect(TimerWinsock, &QTimer::timeout, this, &Form1::TimerWinsock_Timer);
}

void Form1::createSocket() {
    W = new TcpClient(this);
    connect(W, &TcpClient::connected, this, &Form1::W_Connect);
    connect(W, &TcpClient::dataArrival, this, &Form1::W_DataArrival);
    connect(W, &TcpClient::errorOccurred, this, &Form1::W_Error);
    connect(W, &TcpClient::closed, this, &Form1::W_Close);
}
