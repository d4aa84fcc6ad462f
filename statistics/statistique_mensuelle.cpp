/*
 * Builds a fixed-size window whose controls are placed from twip coordinates, and turns the
 * airport, month and year picked in it into a chart or a printed page. The constructor makes the
 * controls, then Form_Load fills them and sets StatsLoaded, without which neither drawing nor
 * printing does anything. A click in a list or on a curve box leads to DrawMonthChart, which reads
 * the month's rows, draws them on Picture1 and keeps one summary text per day in JourTag;
 * eventFilter shows those texts in Bulletin as the pointer moves. Printing reads the rows again
 * for the same selection instead of reusing those of the chart. The opener at the end creates,
 * prepares, loads and shows the window, in that order.
 */
#include "statistics/statistique_mensuelle.h"
#include "platform/design_layout.h"

#include "core/airports.h"
#include "core/month_rows.h"
#include "core/sources.h"
#include "core/steps.h"
#include "core/wind.h"
#include "platform/canvas.h"
#include "platform/failure.h"
#include "platform/list_box.h"
#include "platform/numbers.h"
#include "platform/printer_surface.h"
#include "platform/twips.h"
#include "statistics/monthly_report.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Client size in twips, without the menu bar. The picture's bottom edge is at 204 + 5535 = 5739,
// just inside the 5790 of the height.
constexpr double ClientWidth = 10635;
constexpr double ClientHeight = 5790;

// Navy is for the knot and degree captions, Olive for the 1015 caption, Grey for a curve box that
// is switched off.
constexpr Rgb Navy{0, 0, 128};
constexpr Rgb Olive{128, 128, 0};
constexpr Rgb Grey{128, 128, 128};
constexpr Rgb FrameRed{255, 0, 0};

// The order matters: list index + 1 is the month number given to the query. The texts themselves
// also go into the printed title.
const char* const MonthItems[] = {"January",    "Febuary", "March",    "April",
                                  "May",        "June",    "July",     "August",
                                  "Septemberr", "October", "November", "Décember"};
// The year list runs from the station's first year to the clock's: item index
// plus FirstYear is the year.
constexpr int FirstYear = 2003;

// Sets both text roles, so one call serves labels and check boxes alike. checkCourbeColour reads
// the colour back from WindowText, so that role must stay among those written here.
void setTextColour(QWidget* control, Rgb colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, qColour(colour));
    palette.setColor(QPalette::ButtonText, qColour(colour));
    control->setPalette(palette);
}

QFont arial(double points) {
    QFont font;
    // Qt takes the first of these families that is installed, so captions keep a similar width on
    // systems without Arial.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    return font;
}

// A small scale caption: transparent, Arial 6.75 pt.
QLabel* scaleLabel(QWidget* parent, const QString& caption, double left, double top, Rgb colour,
                   Qt::Alignment alignment) {
    auto* label = designPlaced(new QLabel(caption, parent), left, top, 495, 195);
    label->setTextFormat(Qt::PlainText);
    label->setFont(arial(6.75));
    label->setAlignment(alignment | Qt::AlignTop);
    setTextColour(label, colour);
    return label;
}

// The background: 16 bands from light cyan at the top to almost white.
QImage gradientPicture() {
    constexpr int Width = 525;
    constexpr int Height = 367;
    constexpr int Bands = 16;
    QImage picture(Width, Height, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int band = 0; band < Bands; ++band) {
        // Integer division makes bands of 22 or 23 rows: band 0 covers rows 0 to 21, band 1 rows
        // 22 to 44. Each band ends where the next begins and the last ends at 367, so no row is
        // left unpainted.
        const int top = band * Height / Bands;
        const int bottom = (band + 1) * Height / Bands;
        // Red climbs from 193 to 193 + 4 * 15 = 253. More bands would need a smaller step to stay
        // within 255.
        painter.fillRect(0, top, Width, bottom - top, QColor(193 + 4 * band, 255, 255));
    }
    return picture;
}

QIcon windowIcon16() {
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(193, 255, 255));
    QPainter painter(&pixmap);
    painter.setPen(QColor(255, 0, 0));
    // A one-pixel outline reaches one pixel beyond the given size, so 15 by 15 fills the 16 by 16
    // icon to its edge.
    painter.drawRect(0, 0, 15, 15);
    const int heights[] = {5, 9, 7, 12};
    for (int k = 0; k < 4; ++k) {
        // Bars two pixels wide with a gap of one, all standing on row 14: the first, 5 high,
        // starts at row 9.
        painter.fillRect(2 + 3 * k, 14 - heights[k], 2, heights[k], QColor(33, 138, 255));
    }
    painter.setPen(QColor(192, 0, 192));
    painter.drawLine(2, 6, 13, 3);
    return QIcon(pixmap);
}

// The frame lines, the two reference lines and the red strip of Picture1: above
// what is drawn on it, below its labels.
class ChartFrame final : public QWidget {
public:
    // The layout is copied, so the frame doesn't see later changes to the window's own m_layout.
    ChartFrame(const MonthLayout& layout, QWidget* parent) : QWidget(parent), m_layout(layout) {
        // The frame covers the whole picture, so it must let the pointer through, and must not
        // paint a background over the chart beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // A position names the pixel it falls in, as on the drawing.
        const auto pixel = [](double x, double y) {
            // The added half aims at the middle of a pixel: twip 0 becomes 0.5, the centre of the
            // first pixel, which keeps rounding from moving a line to its neighbour.
            return QPointF(x / TwipsPerPixel + 0.5, y / TwipsPerPixel + 0.5);
        };
        const auto pen = [](Rgb colour, int width) {
            QPen result(qColour(colour));
            // A cosmetic pen keeps its width in pixels whatever the painter's scale. The square
            // cap extends a line by half its width, so the end pixels are painted too.
            result.setCosmetic(true);
            result.setWidth(width);
            result.setCapStyle(Qt::SquareCap);
            return result;
        };
        const ControlRect& strip = m_layout.Shape1;
        painter.setPen(pen(FrameRed, 1));
        painter.setBrush(Qt::NoBrush);
        // The far corner is drawn one pixel short, because the outline itself occupies that pixel:
        // a strip 10 pixels wide has its right edge on the tenth pixel, not the eleventh.
        painter.drawRect(
            QRectF(pixel(strip.Left, strip.Top), pixel(strip.Left + strip.Width - TwipsPerPixel,
                                                       strip.Top + strip.Height - TwipsPerPixel)));
        for (const LineControl* line :
             {&m_layout.Line1[0], &m_layout.Line1[1], &m_layout.Lverticale, &m_layout.Lhorizontale,
              &m_layout.Line2, &m_layout.Line3}) {
            painter.setPen(pen(line->BorderColor, line->BorderWidth));
            painter.drawLine(pixel(line->X1, line->Y1), pixel(line->X2, line->Y2));
        }
    }

private:
    MonthLayout m_layout;
};

// Alpha is dropped; the three channels are within 0 to 255, so the casts lose nothing.
Rgb fromQColor(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

} // namespace

StatistiqueMensuelle::StatistiqueMensuelle(std::filesystem::path databaseFile, QWidget* parent)
    : QMainWindow(parent), m_databaseFile(std::move(databaseFile)),
      m_today([] { return QDate::currentDate(); }),
      m_makePrinter([] { return std::make_unique<PrinterSurface>(); }) {
    // Closing the box without an answer counts as No, so nothing is printed by accident.
    m_printQuestion = [this](const QString& prompt, const QString& title) {
        return QMessageBox::question(this, title, prompt, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    m_printMessage = [this](const QString& prompt, const QString& title) {
        QMessageBox::critical(this, title, prompt, QMessageBox::Ok);
    };
    // The client area comes first because it is the parent of the controls. createPicture1 must
    // precede the day labels and the bulletin, which are children of Picture1.
    setUpWindow();
    createClientArea();
    createLists();
    createCurveBoxes();
    // The knot scale's 0; the load makes the others.
    TxtTemp[0] = scaleLabel(m_client, QStringLiteral("0 nds"), 2160, 5100, Navy, Qt::AlignRight);
    createPicture1();
    createDegreeLabels();
    createDayLabels();
    createBulletin();

    // Connected once all controls exist, as a click ends in DrawMonthChart, which uses the boxes,
    // the picture and the day labels.
    Aeroports->setClickHandler([this] { Aeroports_Click(); });
    Mois->setClickHandler([this] { Mois_Click(); });
    Année->setClickHandler([this] { Année_Click(); });

    // The central widget lies below the menu bar, so the bar's height is added to keep the full
    // design height for the controls.
    setFixedSize(m_client->width(), m_client->height() + menuBar()->sizeHint().height());
}

void StatistiqueMensuelle::setUpWindow() {
    setWindowTitle(QStringLiteral("Monthly Statistic"));
    setWindowIcon(windowIcon16());
    // A fixed dialog border without a task bar entry: title and close box only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Done before the controls are made: createBulletin derives its condensed face from the
    // window's font.
    setDesignFont(this);

    MenuStat = menuBar()->addMenu(QStringLiteral("Menu"));
    MenuStatImprimer = MenuStat->addAction(QStringLiteral("Imprimer..."));
    MenuStatFermer = MenuStat->addAction(QStringLiteral("Fermer"));
    connect(MenuStatImprimer, &QAction::triggered, this, [this] { MenuStatImprimer_Click(); });
    connect(MenuStatFermer, &QAction::triggered, this, [this] { MenuStatFermer_Click(); });
}

void StatistiqueMensuelle::createClientArea() {
    m_client = new QWidget(this);
    m_client->setFixedSize(designPixels(ClientWidth), designPixels(ClientHeight));
    // With tracking on, moves arrive even when no button is held. The filter passes them to
    // eventFilter, which hides the day panel over the bare background.
    m_client->setMouseTracking(true);
    m_client->installEventFilter(this);
    setCentralWidget(m_client);
}

void StatistiqueMensuelle::createLists() {
    Label1 = designPlaced(new QLabel(QStringLiteral("Airport"), m_client), 120, 60, 1335, 255);
    Aeroports = designPlaced(new ListBox(m_client), 60, 300, 2055, 1035);
    Aeroports->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Année = designPlaced(new ListBox(m_client), 840, 1800, 1275, 255);
    Label2 = designPlaced(new QLabel(QStringLiteral("Mois"), m_client), 120, 1980, 1335, 255);
    Mois = designPlaced(new ListBox(m_client), 60, 2160, 2055, 2010);
    // Only the months are known at this point; Form_Load fills the airports and the years.
    for (const char* month : MonthItems) {
        Mois->AddItem(month);
    }
}

void StatistiqueMensuelle::createCurveBoxes() {
    const struct {
        const char* caption;
        Rgb colour;
        const char* toolTip;
    } boxes[] = {
        {"Pressure Curve", Rgb{255, 255, 0},
         "Montrer ou masquer la courbe de pression (moyenne + mini + maxi)"},
        {"Temperature Curve", Rgb{255, 0, 255},
         "Montrer ou masquer la courbe de température (moyenne + mini + maxi)"},
        {"Wind Curve", Rgb{0, 0, 255},
         "Montrer ou masquer la courbe de brize (moyenne + maxi + heure de maxi)"},
    };
    // Slot 0 of CheckCourbe stays null, so loops over the boxes start at 1. The tops are 4620,
    // 4860 and 5100 twips.
    for (int index = 1; index <= 3; ++index) {
        const auto& design = boxes[index - 1];
        auto* box = designPlaced(new QCheckBox(QString::fromUtf8(design.caption), m_client), 60,
                                 4380 + 240 * index, 2055, 255);
        // Checked before the signal is connected, so this first change does not run
        // CheckCourbe_Click.
        box->setChecked(true);
        box->setToolTip(QString::fromUtf8(design.toolTip));
        setTextColour(box, design.colour);
        connect(box, &QCheckBox::toggled, this, [this, index] { CheckCourbe_Click(index); });
        CheckCourbe[static_cast<std::size_t>(index)] = box;
    }
}

void StatistiqueMensuelle::createPicture1() {
    // Must be set before ChartFrame copies the layout. The same colour is the canvas background
    // and is later handed to the printed page.
    m_layout.WindowBackground = fromQColor(palette().color(QPalette::Base));
    Picture1 = designPlaced(new Canvas(m_client), Picture1Design.Left, Picture1Design.Top,
                            Picture1Design.Width, Picture1Design.Height);
    Picture1->setForeColor(fromQColor(palette().color(QPalette::Text)));
    Picture1->setBackColor(m_layout.WindowBackground);
    Picture1->setPicture(gradientPicture());
    // The first child of Picture1, so the day labels and the bulletin made afterwards lie over it.
    // Picture1 owns it and deletes it.
    auto* frame = new ChartFrame(m_layout, Picture1);
    frame->setGeometry(Picture1->rect());
}

void StatistiqueMensuelle::createDegreeLabels() {
    // The index is the slot in TxtDeg, not the order down the window: slot 0 holds the lowest
    // caption, and slot 3 is the pressure mark sharing the column.
    const struct {
        int index;
        const char* caption;
        double top;
        Rgb colour;
    } degrees[] = {{1, "40 °C", 120, Navy},
                   {2, "20 °C", 1320, Navy},
                   {3, "1015", 1680, Olive},
                   {0, "0 °C", 2580, Navy}};
    for (const auto& design : degrees) {
        TxtDeg[static_cast<std::size_t>(design.index)] =
            scaleLabel(m_client, QString::fromUtf8(design.caption), 10200, design.top,
                       design.colour, Qt::AlignLeft);
    }
}

void StatistiqueMensuelle::createDayLabels() {
    for (int d = 1; d <= MonthDays; ++d) {
        const ControlRect& design = m_layout.jour(d);
        // "00" holds the place until Form_Load writes the day numbers.
        auto* label = designPlaced(new QLabel(QStringLiteral("00"), Picture1), design.Left,
                                   design.Top, design.Width, design.Height);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFont(arial(8.25));
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, QColor(224, 224, 224));
        label->setPalette(palette);
        // A label paints no background of its own by default; without this the grey set above
        // would not show.
        label->setAutoFillBackground(true);
        label->setMouseTracking(true);
        // The labels have no handler of their own: eventFilter recognises the label and works out
        // its day.
        label->installEventFilter(this);
        Jour[static_cast<std::size_t>(d)] = label;
    }
}

void StatistiqueMensuelle::createBulletin() {
    // Last, so that it lies over the day labels' neighbours and the frame.
    const ControlRect& panel = m_layout.Bulletin;
    Bulletin = designPlaced(new QLabel(Picture1), panel.Left, panel.Top, panel.Width, panel.Height);
    Bulletin->setTextFormat(Qt::PlainText);
    // As in the hover panel: a condensed face keeps each line of a day
    // ("Maxi    17 Nds à 18:00:00") on one line of the panel, which never grows.
    Bulletin->setFont(condensedFace(font(), 7.5));
    Bulletin->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A line too long for the panel goes on at the next line, as in a label.
    Bulletin->setWordWrap(true);
    Bulletin->setFrameShape(QFrame::Box);
    Bulletin->setLineWidth(1);
    QPalette palette = Bulletin->palette();
    palette.setColor(QPalette::Window, QColor(192, 255, 255));
    Bulletin->setPalette(palette);
    Bulletin->setAutoFillBackground(true);
    // An explicit hide keeps the panel closed when its parent is first shown; Jour_MouseMove opens
    // it.
    Bulletin->hide();
}

StatistiqueMensuelle::~StatistiqueMensuelle() {
    // The lists outlive this object's members: none may call back into it.
    Aeroports->setClickHandler({});
    Mois->setClickHandler({});
    Année->setClickHandler({});
    for (int index = 1; index <= 3; ++index) {
        // The boxes are children deleted by the base class, after the tags and the other members
        // are gone. Qt would drop these connections by itself only later still, so they are cut
        // here.
        CheckCourbe[static_cast<std::size_t>(index)]->disconnect(this);
    }
}

void StatistiqueMensuelle::setClock(std::function<QDate()> today) {
    // The clock is read once, in Form_Load, so a replacement has to be set before the load.
    m_today = std::move(today);
}

void StatistiqueMensuelle::setPrintBoxes(PrintQuestion question, PrintMessage message) {
    m_printQuestion = std::move(question);
    m_printMessage = std::move(message);
}

void StatistiqueMensuelle::setPrinter(PrinterMaker makePrinter) {
    // The maker is called for each printing, so a replacement applies from the next one on.
    m_makePrinter = std::move(makePrinter);
}

// The load is split into steps so that an unreadable database still leaves the months, years and
// knot labels in place. Call it once per window: each call makes a new set of knot labels.
void StatistiqueMensuelle::Form_Load() {
    Steps steps;
    steps.run([] { fillWindPalette(); });
    steps.run([&] {
        for (int d = 1; d <= MonthDays; ++d) {
            Jour[static_cast<std::size_t>(d)]->setText(QString::fromStdString(twoDigits(d)));
        }
    });
    // Its selection runs Aeroports_Click, which draws nothing yet. A database that
    // cannot be read leaves the list empty: the window still opens.
    steps.run([&] { FillAirportList(m_databaseFile, *Aeroports); });
    // Read a single time, so the month and the year come from the same date even around midnight.
    const QDate today = m_today();
    steps.run([&] { Mois->setListIndex(today.month() - 1); });
    steps.run([&] {
        Année->Clear();
        // There is at least one item, whatever the clock says. In 2024 the list holds 2003 to 2024
        // and position 21 is selected; in 2001 it holds 2003 alone and the position is -2, so
        // nothing is.
        for (int year = FirstYear; year <= std::max(FirstYear, today.year()); ++year) {
            Année->AddItem(std::to_string(year));
        }
        const int position = today.year() - FirstYear;
        // A clock before the first year leaves the list without a selection.
        if (position >= 0 && position < Année->ListCount()) {
            Année->setListIndex(position);
        }
    });
    steps.run([&] {
        const QLabel* model = TxtTemp.at(0);
        // The caption of 0, made by the constructor, serves as the model. Its height is in pixels
        // and is turned back into twips for the sum below.
        const double height = model->height() * TwipsPerPixel;
        const LineControl& scale = m_layout.Lverticale;
        for (int i = 5; i <= 50; i += 5) {
            // Y1 is the position of 0 knots and Y2 that of 50, so 10 knots lies one fifth of the
            // way from Y1 to Y2. Picture1's top is added because the captions belong to the client
            // area, and half the height is taken off to centre the text on its mark.
            const double top = roundHalfEven(Picture1Design.Top + scale.Y1 -
                                             (scale.Y1 - scale.Y2) * i / 50 - height / 2);
            TxtTemp[i] = scaleLabel(m_client, QString::number(i) + QStringLiteral(" nds"), 2160,
                                    top, Navy, Qt::AlignRight);
            // A child added to a window already on screen stays hidden until shown, so the load
            // works before or after the window appears.
            TxtTemp[i]->show();
        }
    });
    // Set last, so the selections made during the load return early from DrawMonthChart instead of
    // reading the database for a half-filled form.
    StatsLoaded = true;
}

void StatistiqueMensuelle::DrawMonthChart() {
    if (!StatsLoaded) {
        return;
    }
    // No airport or no year chosen, a database or a query that cannot be read:
    // the chart is cleared and gridded with no row.
    std::vector<MonthRow> rows;
    Steps steps;
    steps.run([&] {
        const std::int32_t airport = Aeroports->ItemData(Aeroports->ListIndex());
        const int month = Mois->ListIndex() + 1;
        const auto text = monthlyQueryText(airport, month, Année->Text());
        if (!text) {
            // Leaves the step with rows still empty, the same way out as a failed read.
            throw Failure(failure_number::InvalidPropertyValue, "No year chosen.");
        }
        // Assigned after the whole month has been read, so a failure midway cannot leave part of a
        // month in the chart.
        rows = readMonth(m_databaseFile, *text);
    });
    const CurveToggles toggles{CheckCourbe[1]->isChecked(), CheckCourbe[2]->isChecked(),
                               CheckCourbe[3]->isChecked()};
    // Outside the step, so it also runs with no rows and clears the previous chart.
    const MonthDrawing drawing = drawMonth(*Picture1, rows, m_layout, toggles);
    for (int d = 1; d <= MonthDays; ++d) {
        // A day without a row gets an empty text, so its panel never shows
        // another month's or another airport's day.
        const std::string summary =
            drawing.DaySummary[static_cast<std::size_t>(d - 1)].value_or("");
        // JourTag counts days from 1 and DaySummary from 0: day 1 takes element 0.
        JourTag[static_cast<std::size_t>(d)] = summary;
        Jour[static_cast<std::size_t>(d)]->setToolTip(captionText(summary));
    }
}

void StatistiqueMensuelle::Aeroports_Click() {
    DrawMonthChart();
}

void StatistiqueMensuelle::Mois_Click() {
    DrawMonthChart();
}

// Choosing a year redraws at once, like choosing an airport or a month, so the
// chart never shows another year than the one selected.
void StatistiqueMensuelle::Année_Click() {
    DrawMonthChart();
}

// The tag keeps a box's own colour while the box is grey. Unchecking the yellow pressure box
// stores 255 + 256 * 255 = "65535" and checking it again restores yellow. The toggled signal comes
// after the change, so isChecked() is already the new state. A tag that holds no number leaves the
// colour as it is.
void StatistiqueMensuelle::CheckCourbe_Click(int index) {
    const auto position = static_cast<std::size_t>(index);
    if (CheckCourbe[position]->isChecked()) {
        if (const auto packed = toInt32(CheckCourbeTag[position])) {
            setCheckCourbeColour(index, *packed);
        }
    } else {
        CheckCourbeTag[position] = std::to_string(checkCourbeColour(index));
        setCheckCourbeColour(index, Grey.packed());
    }
    // The rows are not kept between drawings, so switching a curve reads the month again.
    DrawMonthChart();
}

void StatistiqueMensuelle::Jour_MouseMove(int day) {
    if (Bulletin->isHidden()) {
        Bulletin->show();
    }
    // Set on every move, so the text follows the pointer straight from one label to the next
    // without the panel closing.
    Bulletin->setText(captionText(JourTag[static_cast<std::size_t>(day)]));
}

void StatistiqueMensuelle::Form_MouseMove() {
    if (!Bulletin->isHidden()) {
        Bulletin->hide();
    }
}

void StatistiqueMensuelle::MenuStatImprimer_Click() {
    if (!m_printQuestion(QStringLiteral("Tu veux imprimer le relevé ?"),
                         QStringLiteral("Question"))) {
        return;
    }
    if (!StatsLoaded) {
        return;
    }
    // One handler for every failure: the job is cancelled and the window stays as it was.
    std::unique_ptr<PrinterSurface> printer;
    // Declared with the printer outside the try block, since the code after the handlers needs
    // both.
    std::string description;
    try {
        // If this throws, printer stays null and there is no job to cancel.
        printer = m_makePrinter();
        const std::int32_t airport = Aeroports->ItemData(Aeroports->ListIndex());
        const auto text = monthlyQueryText(airport, Mois->ListIndex() + 1, Année->Text());
        if (!text) {
            throw Failure(failure_number::InvalidPropertyValue, "No year chosen.");
        }
        // The month is read before the page is drawn, so the database is closed
        // again before the first mark.
        const std::vector<MonthRow> rows = readMonth(m_databaseFile, *text);
        const CurveToggles toggles{CheckCourbe[1]->isChecked(), CheckCourbe[2]->isChecked(),
                                   CheckCourbe[3]->isChecked()};
        // Built from the texts as listed, so the title reads exactly like the current selection;
        // it also names the job.
        const std::string title = reportTitle(Mois->Text(), Année->Text(), Aeroports->Text());
        printer->setJobName(title);
        const PageSize size{printer->Width(), printer->Height(), printer->ScaleWidth()};
        printMonthReport(*printer, size, rows, toggles, title, m_layout.WindowBackground);
        // The job is complete only here. A failure in this call still goes through the cancelling
        // below.
        printer->EndDoc();
        return;
    } catch (const Failure& failure) {
        description = failure.description();
    } catch (const std::exception& failure) {
        description = failure.what();
    } catch (...) {
        description = "Unexpected error";
    }
    if (printer) {
        // Cancelled before the message appears, so the job isn't left open while a modal box waits
        // for an answer.
        printer->KillDoc();
    }
    // The description is read as UTF-8, which keeps accented letters intact.
    m_printMessage(QStringLiteral("Impossible d'imprimer ") + QString::fromStdString(description),
                   QStringLiteral("Oups !"));
}

void StatistiqueMensuelle::MenuStatFermer_Click() {
    // Nothing is drawn on the window itself; Picture1 goes with the window.
    close();
}

std::int32_t StatistiqueMensuelle::checkCourbeColour(int index) const {
    // Reads the role that setTextColour writes; the packed value goes back through
    // setCheckCourbeColour unchanged.
    const QColor colour =
        CheckCourbe[static_cast<std::size_t>(index)]->palette().color(QPalette::WindowText);
    return fromQColor(colour).packed();
}

void StatistiqueMensuelle::setCheckCourbeColour(int index, std::int32_t packed) {
    setTextColour(CheckCourbe[static_cast<std::size_t>(index)], Rgb::fromPacked(packed));
}

void StatistiqueMensuelle::closeEvent(QCloseEvent* event) {
    // Unloaded before the base class handles the close, so a click still arriving afterwards
    // neither draws nor prints.
    Form_Unload();
    QMainWindow::closeEvent(event);
}

void StatistiqueMensuelle::Form_Unload() {
    StatsLoaded = false;
}

bool StatistiqueMensuelle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (watched == m_client) {
            // Only the window's own background: moves over a control that lets
            // them through (a label, the picture box) are that control's.
            const auto* move = static_cast<QMouseEvent*>(event);
            // The position is relative to the client area, as childAt expects. Over the chart a
            // child is found, so the panel stays open there until the pointer reaches the bare
            // background.
            if (m_client->childAt(move->position().toPoint()) == nullptr) {
                Form_MouseMove();
            }
        } else {
            for (int d = 1; d <= MonthDays; ++d) {
                if (watched == Jour[static_cast<std::size_t>(d)]) {
                    Jour_MouseMove(d);
                    // Ends the event here: the label itself does not receive the move.
                    return true;
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

StatistiqueMensuelleOpener::StatistiqueMensuelleOpener(std::filesystem::path databaseFile)
    : m_databaseFile(std::move(databaseFile)) {}

StatistiqueMensuelleOpener::~StatistiqueMensuelleOpener() {
    // The pointer is null if the window has already been closed and destroyed, and deleting null
    // does nothing.
    delete m_window.data();
}

void StatistiqueMensuelleOpener::setPrepare(std::function<void(StatistiqueMensuelle&)> prepare) {
    // Applies to windows created from now on; one already open is not prepared again.
    m_prepare = std::move(prepare);
}

void StatistiqueMensuelleOpener::showWindow() {
    // m_window turns null by itself when the window is destroyed, so the next call builds and
    // loads a new one. While it is open, the block is skipped and the selection is kept.
    if (!m_window) {
        m_window = new StatistiqueMensuelle(m_databaseFile);
        // Closing destroys the window, which is what resets m_window.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        if (m_prepare) {
            // Must come before Form_Load, which reads the clock that the preparation may replace.
            m_prepare(*m_window);
        }
        m_window->Form_Load();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

std::function<void()> statistiqueMensuelleHook(std::filesystem::path databaseFile) {
    // The opener can't be copied but a std::function must be, so the hook holds it by shared
    // pointer. All copies of the hook share one opener and thus one window, which goes when the
    // last copy does.
    auto opener = std::make_shared<StatistiqueMensuelleOpener>(std::move(databaseFile));
    return [opener] { opener->showWindow(); };
}
