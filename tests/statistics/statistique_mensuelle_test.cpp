#include "statistics/statistique_mensuelle.h"

#include "core/airports.h"
#include "core/wind.h"
#include "platform/canvas.h"
#include "platform/list_box.h"
#include "platform/printer_surface.h"
#include "statistics/monthly_report.h"
#include "tests/support/print_support.h"
#include "tests/support/received_rows.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

Rgb pixelAt(const QImage& image, double x, double y) {
    const QColor c = image.pixelColor(static_cast<int>(x / 15), static_cast<int>(y / 15));
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// The load selected March already: another month first, so the click is a change.
void chooseMarch(StatistiqueMensuelle& w) {
    w.Mois->setListIndex(0);
    w.Mois->setListIndex(2);
}

void moveOver(QWidget* widget, QPoint position = {2, 2}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(position), widget->mapToGlobal(QPointF(position)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class StatistiqueMensuelleTest : public ::testing::Test {
protected:
    StatistiqueMensuelleTest()
        : database(test_support::freshDatabase(
              std::string("stats-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}

    // One received report of Lyon; the date day first.
    void store(const std::string& date, const std::string& time, int knots,
               std::optional<int> temperature, std::optional<int> pressure,
               const std::string& code = "LFLL") const {
        test_support::storeReceivedRow(database, date, time, knots, temperature, pressure, code);
    }

    void storeMarch2004() const { test_support::storeMarch2004(database); }

    StatistiqueMensuelle& open(QDate today = QDate(2004, 3, 9)) {
        opener = std::make_unique<StatistiqueMensuelleOpener>(database);
        opener->setPrepare(
            [today](StatistiqueMensuelle& w) { w.setClock([today] { return today; }); });
        opener->showWindow();
        return *opener->window();
    }

    std::filesystem::path database;
    std::unique_ptr<StatistiqueMensuelleOpener> opener;
};

TEST_F(StatistiqueMensuelleTest, TheLoadFillsTheListsAndDrawsNoChart) {
    auto& w = open();
    EXPECT_TRUE(w.StatsLoaded);
    EXPECT_EQ(w.windowTitle(), "Monthly Statistic");

    ASSERT_EQ(w.Mois->ListCount(), 12);
    EXPECT_EQ(w.Mois->List(1), "Febuary");
    EXPECT_EQ(w.Mois->List(8), "Septemberr");
    EXPECT_EQ(w.Mois->List(11), "Décember");
    EXPECT_EQ(w.Mois->ListIndex(), 2) << "March";
    ASSERT_EQ(w.Année->ListCount(), 2) << "2003 up to the clock's year";
    EXPECT_EQ(w.Année->List(0), "2003");
    EXPECT_EQ(w.Année->Text(), "2004");
    EXPECT_EQ(w.Aeroports->Text(), " * Lyon - Saint-Exupéry") << "the preferred airport";
    EXPECT_EQ(w.Aeroports->ListCount(), 4);

    for (int d = 1; d <= 31; ++d) {
        char caption[3];
        std::snprintf(caption, sizeof caption, "%02d", d);
        EXPECT_EQ(w.Jour[static_cast<std::size_t>(d)]->text(), caption);
        EXPECT_EQ(w.JourTag[static_cast<std::size_t>(d)], "");
    }
    EXPECT_EQ(w.Jour[31]->geometry().right() + 1, w.Picture1->width()) << "day 31 ends on the edge";

    // The knot labels: "0 nds" at 5100, then 500 apart from 4606 up to 106.
    ASSERT_EQ(w.TxtTemp.size(), 11u);
    EXPECT_EQ(w.TxtTemp.at(0)->text(), "0 nds");
    EXPECT_EQ(w.TxtTemp.at(0)->y(), 340);
    for (int i = 5; i <= 50; i += 5) {
        const QLabel* label = w.TxtTemp.at(i);
        EXPECT_EQ(label->text(), QString::number(i) + " nds");
        EXPECT_EQ(label->x(), 144);
        EXPECT_EQ(label->y(), std::lround((4606 - 500 * (i / 5 - 1)) / 15.0)) << i;
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        EXPECT_FALSE(label->isHidden());
    }

    // No chart: the background alone where a bar would stand.
    const QImage& image = w.Picture1->image();
    EXPECT_EQ(pixelAt(image, 300, 5200), (Rgb{253, 255, 255}));
    EXPECT_EQ(pixelAt(image, 300, 30), (Rgb{193, 255, 255}));
    EXPECT_NE(pixelAt(image, 255, 2000), (Rgb{224, 224, 224})) << "no grid either";
}

// The years run from 2003 to the clock's, so the clock's year is always selected;
// only a clock before 2003 leaves the list ("2003" alone) without a selection.
TEST_F(StatistiqueMensuelleTest, TheYearListRunsFrom2003ToTheClocksYear) {
    const struct {
        QDate today;
        int month;
        int year;
        int years;
    } cases[] = {{QDate(2007, 9, 1), 8, 4, 5},
                 {QDate(2003, 1, 31), 0, 0, 1},
                 {QDate(2005, 12, 1), 11, 2, 3},
                 {QDate(2026, 6, 15), 5, 23, 24},
                 {QDate(2002, 6, 1), 5, -1, 1}};
    for (const auto& c : cases) {
        auto& w = open(c.today);
        EXPECT_TRUE(w.StatsLoaded);
        EXPECT_EQ(w.Mois->ListIndex(), c.month);
        EXPECT_EQ(w.Année->ListIndex(), c.year) << c.today.year();
        ASSERT_EQ(w.Année->ListCount(), c.years) << c.today.year();
        for (int k = 0; k < c.years; ++k) {
            EXPECT_EQ(w.Année->List(k), std::to_string(2003 + k));
        }
        w.Aeroports_Click(); // no rows stored: none drawn
        EXPECT_EQ(w.JourTag[1], "");
    }
}

TEST_F(StatistiqueMensuelleTest, ThisMonthsRowsAreChartedOnTodaysClock) {
    store("02/05/2026", "10:00", 10, 4, 1013);
    store("02/05/2026", "14:30", 25, 12, 1017);
    store("19/05/2026", "08:00", 15, 8, 1015);
    auto& w = open(QDate(2026, 5, 19));
    EXPECT_EQ(w.Année->Text(), "2026");
    EXPECT_EQ(w.Mois->Text(), "May");
    w.Aeroports_Click();
    EXPECT_EQ(w.JourTag[2].rfind("Secteur South West °\r\nMoyen   18 Nds\r\n", 0), 0u)
        << w.JourTag[2];
    EXPECT_NE(w.JourTag[19], "");
    EXPECT_EQ(w.JourTag[3], "");
    // Day 19's bar: 15 knots, class 3.
    EXPECT_EQ(pixelAt(w.Picture1->image(), 18 * 240 + 120, 4500), WindPalette[3]);
    ASSERT_TRUE(w.grab().save(QString::fromStdString(
        test_support::outputFile("statistique_mensuelle_2026.png").string())));
}

TEST_F(StatistiqueMensuelleTest, ClickingAMonthDrawsItAndFillsTheDayTexts) {
    storeMarch2004();
    auto& w = open();
    chooseMarch(w); // January has no rows

    EXPECT_EQ(w.JourTag[1], "");
    EXPECT_EQ(w.JourTag[4], "");
    EXPECT_EQ(w.JourTag[7], "") << "another airport's day";
    EXPECT_EQ(w.JourTag[2],
              "Secteur South West °\r\nMoyen   18 Nds\r\nMaxi    25 Nds à 14:30:00\r\n\r\n"
              "T° moy  8 °C\r\nT° maxi 12 °C\r\nT° mini 4 °C\r\n"
              "P  moy  1015 Hpa\r\nP  maxi 1017 Hpa\r\nP  mini 1013 Hpa\r\n");
    EXPECT_NE(w.JourTag[3].find("\r\nMoyen   6 Nds\r\nMaxi    6 Nds à 09:00:00\r\n"),
              std::string::npos);
    EXPECT_NE(w.JourTag[3].find("T° moy   °C\r\n"), std::string::npos);
    EXPECT_TRUE(w.Jour[2]->toolTip().startsWith(QString::fromUtf8("Secteur South West °\nMoyen")));

    // Pointing at a day shows its text; the chart keeps it shown, the window's
    // background hides it.
    moveOver(w.Jour[5]);
    EXPECT_FALSE(w.Bulletin->isHidden());
    EXPECT_EQ(w.Bulletin->text().toStdString().substr(0, 36),
              "Secteur South West °\nMoyen   10 Nds");
    moveOver(w.Picture1, {300, 100});
    EXPECT_FALSE(w.Bulletin->isHidden());
    moveOver(w.Aeroports->viewport());
    EXPECT_FALSE(w.Bulletin->isHidden());
    moveOver(w.Label1);
    EXPECT_FALSE(w.Bulletin->isHidden()) << "the label's own move";
    moveOver(w.centralWidget(), {5, 380});
    EXPECT_TRUE(w.Bulletin->isHidden());

    // Another month empties the texts of the days it has no row for.
    w.Mois->setListIndex(5);
    for (int d = 1; d <= 31; ++d) {
        EXPECT_EQ(w.JourTag[static_cast<std::size_t>(d)], "") << d;
        EXPECT_EQ(w.Jour[static_cast<std::size_t>(d)]->toolTip(), "") << d;
    }
    moveOver(w.Jour[2]);
    EXPECT_EQ(w.Bulletin->text(), "");
}

// The panel never grows: each line of a day's text fits its width.
TEST_F(StatistiqueMensuelleTest, TheDayPanelHoldsEachLineOfADayWhole) {
    store("02/03/2004", "18:00", 17, 4, 1013);
    auto& w = open();
    chooseMarch(w);
    moveOver(w.Jour[2]);
    const QStringList shown = w.Bulletin->text().split('\n');
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown[2], QString::fromUtf8("Maxi    17 Nds à 18:00:00"));
    const QFontMetrics metrics(w.Bulletin->font());
    QStringList widest = shown;
    widest << QString::fromUtf8("Secteur North North West °")
           << QString::fromUtf8("Maxi    100 Nds à 23:30:00") << QString::fromUtf8("T° mini -10 °C")
           << QString::fromUtf8("P  maxi 1040 Hpa");
    for (const QString& line : widest) {
        EXPECT_LE(metrics.horizontalAdvance(line), w.Bulletin->contentsRect().width())
            << line.toStdString();
    }
}

TEST_F(StatistiqueMensuelleTest, ADayPanelBeforeAnyChartIsEmpty) {
    auto& w = open();
    moveOver(w.Jour[12]);
    EXPECT_FALSE(w.Bulletin->isHidden());
    EXPECT_EQ(w.Bulletin->text(), "");
}

TEST_F(StatistiqueMensuelleTest, UntickingABoxGreysItAndRedrawsWithoutItsCurve) {
    storeMarch2004();
    auto& w = open();
    chooseMarch(w);
    const QImage& image = w.Picture1->image();
    // Day 5: mean 10 knots up to 4000, maximum 15 up to 3500.
    const double x = 4 * 240 + 120;
    const Rgb meanColour = WindPalette[2];
    EXPECT_EQ(pixelAt(image, x, 4500), meanColour);

    const struct {
        int index;
        std::int32_t legend;
    } cases[] = {{1, 255 + 256 * 255}, {2, 255 + 65536 * 255}, {3, 65536 * 255}};
    for (const auto& c : cases) {
        const auto box = static_cast<std::size_t>(c.index);
        EXPECT_EQ(w.checkCourbeColour(c.index), c.legend);
        w.CheckCourbe[box]->setChecked(false);
        EXPECT_EQ(w.checkCourbeColour(c.index), 128 + 256 * 128 + 65536 * 128);
        EXPECT_EQ(w.CheckCourbeTag[box], std::to_string(c.legend));
        if (c.index == 3) {
            EXPECT_NE(pixelAt(image, x, 4500), meanColour) << "no wind bars";
        }
        w.CheckCourbe[box]->setChecked(true);
        EXPECT_EQ(w.checkCourbeColour(c.index), c.legend);
        EXPECT_EQ(pixelAt(image, x, 4500), meanColour);
    }

    // Closing with a box unticked: the next opening has all three in their colours.
    w.CheckCourbe[3]->setChecked(false);
    w.MenuStatFermer->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(opener->window(), nullptr) << "destroyed on close";
    auto& again = open();
    for (const auto& c : cases) {
        EXPECT_TRUE(again.CheckCourbe[static_cast<std::size_t>(c.index)]->isChecked());
        EXPECT_EQ(again.checkCourbeColour(c.index), c.legend);
        EXPECT_EQ(again.CheckCourbeTag[static_cast<std::size_t>(c.index)], "");
    }
    EXPECT_EQ(again.JourTag[2], "");
}

TEST_F(StatistiqueMensuelleTest, OpeningWhileOpenKeepsTheWindowAsItIs) {
    storeMarch2004();
    auto& w = open();
    chooseMarch(w);
    w.CheckCourbe[1]->setChecked(false);
    opener->showWindow();
    EXPECT_EQ(opener->window(), &w);
    EXPECT_EQ(w.Mois->ListIndex(), 2);
    EXPECT_FALSE(w.CheckCourbe[1]->isChecked());
    EXPECT_NE(w.JourTag[2], "");

    // Closing by the close box unloads it too.
    StatistiqueMensuelle* before = opener->window();
    before->close();
    EXPECT_FALSE(before->StatsLoaded);
}

TEST_F(StatistiqueMensuelleTest, AMissingDatabaseLeavesTheWindowWorking) {
    database = database.parent_path() / "missing.mdb";
    auto& w = open();
    EXPECT_TRUE(w.StatsLoaded);
    EXPECT_EQ(w.Aeroports->ListCount(), 0);
    w.Mois->setListIndex(4); // draws the grid alone
    EXPECT_EQ(pixelAt(w.Picture1->image(), 255, 2000), (Rgb{224, 224, 224}));
}

TEST_F(StatistiqueMensuelleTest, TheTrayMenuOpensTheWindow) {
    auto hook = statistiqueMensuelleHook(database);
    hook();
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<StatistiqueMensuelle*>(widget);
            window && window->isVisible()) {
            found = window;
        }
    }
    ASSERT_NE(found, nullptr);
    hook();
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        open += qobject_cast<StatistiqueMensuelle*>(widget) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(open, 1) << "one window, brought to the front";
    hook = {}; // the window goes with its opener
}

TEST_F(StatistiqueMensuelleTest, PictureOfADrawnMonth) {
    storeMarch2004();
    store("10/03/2004", "12:00", 55, -3, 998);
    store("11/03/2004", "12:00", 2, 20, 1035);
    auto& w = open();
    chooseMarch(w);
    moveOver(w.Jour[2]);
    const QImage picture = w.grab().toImage();
    ASSERT_TRUE(picture.save(
        QString::fromStdString(test_support::outputFile("statistique_mensuelle.png").string())));

    const QImage& chart = w.Picture1->image();
    // Day 5's mean bar (10 knots, class 2) and the maximum above it (15 knots, class 3).
    EXPECT_EQ(pixelAt(chart, 4 * 240 + 120, 4500), WindPalette[2]);
    EXPECT_EQ(pixelAt(chart, 4 * 240 + 120, 3700), WindPalette[3]);
    // Day 10: 55 knots, class 11 held at 10.
    EXPECT_EQ(pixelAt(chart, 9 * 240 + 120, 1000), WindPalette[10]);
    // Day 11's mean pressure point at 1035 hPa (312.5), filled pale yellow.
    EXPECT_EQ(pixelAt(chart, 10 * 240 + 127, 300), (Rgb{255, 255, 192}));
    // The wind arrow's dot of day 2 (from 220°) in the strip under the chart.
    const double angle = -(220 + 90) * 3.141592 / 180;
    EXPECT_EQ(pixelAt(chart, 127.5 + 240 - std::cos(angle) * 63, 5120 + std::sin(angle) * 63),
              (Rgb{150, 0, 0}));
}

// The printing, answered by the test: Yes or No to the question, the messages
// kept, the page written to a PDF file of the test's own.
class PrintTest : public StatistiqueMensuelleTest {
protected:
    StatistiqueMensuelle& openForPrint(QDate today = QDate(2004, 3, 9)) {
        auto& w = open(today);
        w.setPrintBoxes(
            [this](const QString& prompt, const QString& title) {
                questions.push_back((title + "|" + prompt).toStdString());
                return answer;
            },
            [this](const QString& prompt, const QString& title) {
                messages.push_back((title + "|" + prompt).toStdString());
            });
        w.setPrinter([this] {
            ++printers;
            return std::make_unique<PrinterSurface>(pdf);
        });
        return w;
    }

    std::uintmax_t pdfSize() const {
        return std::filesystem::exists(pdf) ? std::filesystem::file_size(pdf) : 0;
    }

    // Each printing goes to a queue of the test's own.
    void printToQueue(StatistiqueMensuelle& w, PrinterPaper paper) {
        queue->paper = std::move(paper);
        w.setPrinter([this] {
            ++printers;
            return std::make_unique<PrinterSurface>(test_support::recordingQueue(queue));
        });
    }

    std::filesystem::path folder = test_support::freshFolder(
        std::string("print-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path pdf = folder / "page.pdf";
    bool answer = true;
    int printers = 0;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::shared_ptr<test_support::QueueRecord> queue =
        std::make_shared<test_support::QueueRecord>();
};

// Where the chart lies on a printed page rendered at some resolution: the page's
// geometry as the printing measures it on that paper, in pixels of the rendering.
struct PrintedChart {
    PrintedChart(const PrinterPaper& paper, int renderDotsPerInch)
        : pixelsPerTwip(renderDotsPerInch / 1440.0),
          corner(paper.layout.paintRectPoints().topLeft() * 20) {
        PrinterSurface measure{std::filesystem::path("unused.pdf"), paper};
        chart = reportPage(measure.TextWidth("99 Nds "), measure.TextHeight("99 Nds "),
                           {measure.Width(), measure.Height(), measure.ScaleWidth()});
    }

    double centre(int day) const { return chart.ChartLeft + (day - 0.5) * chart.ChartWidth / 31.0; }
    double knots(double v) const { return chart.ChartBottom - v * chart.ChartHeight / 50; }
    double pressure(double hPa) const {
        return chart.ChartBottom - (hPa - 960) / 80 * chart.ChartHeight;
    }
    QPoint pixel(double x, double y) const {
        return {static_cast<int>((corner.x() + x) * pixelsPerTwip),
                static_cast<int>((corner.y() + y) * pixelsPerTwip)};
    }

    double pixelsPerTwip;
    QPointF corner; // of the printable area, twips of the sheet
    ReportPage chart;
};

Rgb rgbOf(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

TEST_F(PrintTest, NoOrAWindowNotLoadedPrintsNothing) {
    storeMarch2004();
    auto& w = openForPrint();
    chooseMarch(w);
    answer = false;
    w.MenuStatImprimer_Click();
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0], "Question|Tu veux imprimer le relevé ?");
    answer = true;
    w.StatsLoaded = false;
    w.MenuStatImprimer_Click();
    EXPECT_EQ(printers, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintTest, AMonthPrintsOnOnePage) {
    storeMarch2004();
    auto& w = openForPrint();
    chooseMarch(w);
    w.MenuStatImprimer_Click();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(printers, 1);
    ASSERT_GT(pdfSize(), 1000U);
    std::ifstream file(pdf, std::ios::binary);
    std::string head(5, ' ');
    file.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST_F(PrintTest, AStormPrintsInTheDarkestClass) {
    storeMarch2004();
    store("10/03/2004", "12:00", 60, 5, 1010);
    auto& w = openForPrint();
    chooseMarch(w);
    w.MenuStatImprimer_Click();
    EXPECT_TRUE(messages.empty()) << messages.front();
    const auto pages = test_support::pdfPages(pdf, 100);
    ASSERT_EQ(pages.size(), 1U);
    // Day 10, mean and maximum 60 knots: class 11 held at 10.
    const PrintedChart printed(a4Paper(), 100);
    EXPECT_EQ(rgbOf(pages[0].pixelColor(printed.pixel(printed.centre(10), printed.knots(30)))),
              WindPalette[10]);
}

TEST_F(PrintTest, NoYearOrNoPrinterShowsTheMessageAndPrintsNothing) {
    storeMarch2004();
    {
        auto& w = openForPrint(QDate(2002, 3, 9)); // before the list's first year
        w.MenuStatImprimer_Click();
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].rfind("Oups !|Impossible d'imprimer ", 0), 0U) << messages[0];
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
    {
        // A printer that refuses the page: a file in a folder that does not exist.
        auto& w = openForPrint();
        w.setPrinter(
            [this] { return std::make_unique<PrinterSurface>(folder / "none" / "x.pdf"); });
        chooseMarch(w);
        w.MenuStatImprimer_Click();
        ASSERT_EQ(messages.size(), 2U);
        EXPECT_EQ(messages[1], "Oups !|Impossible d'imprimer The printer cannot start the page");
        EXPECT_TRUE(w.StatsLoaded);
    }
    {
        // No default printer: no queue at all, never another printer.
        auto& w = openForPrint();
        w.setPrinter(
            [] { return std::make_unique<PrinterSurface>(std::unique_ptr<PrintQueue>()); });
        chooseMarch(w);
        w.MenuStatImprimer_Click();
        ASSERT_EQ(messages.size(), 3U);
        EXPECT_EQ(messages[2], "Oups !|Impossible d'imprimer No printer is installed");
    }
}

TEST_F(PrintTest, AJobThePrintSystemRefusesIsCancelledWithItsWords) {
    storeMarch2004();
    const std::string notAccepting = "Destination \"PDF\" is not accepting jobs.";
    {
        // The queue rejects jobs: the first mark fails, no page is sent.
        queue->refuseJobs = notAccepting;
        auto& w = openForPrint();
        printToQueue(w, test_support::letterPaper(300));
        chooseMarch(w);
        w.MenuStatImprimer_Click();
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0], "Oups !|Impossible d'imprimer " + notAccepting);
        EXPECT_TRUE(queue->jobNames.empty());
        EXPECT_TRUE(queue->documents.empty());
    }
    {
        // The queue takes the job but not its page: the job is withdrawn.
        queue = std::make_shared<test_support::QueueRecord>();
        queue->refuseDocuments = "Unable to print the page";
        auto& w = openForPrint();
        printToQueue(w, test_support::letterPaper(300));
        chooseMarch(w);
        w.MenuStatImprimer_Click();
        ASSERT_EQ(messages.size(), 2U);
        EXPECT_EQ(messages[1], "Oups !|Impossible d'imprimer Unable to print the page");
        EXPECT_EQ(queue->jobNames.size(), 1U);
        EXPECT_EQ(queue->cancelled, std::vector<int>{1});
    }
    {
        // A failure of the page itself (a temperature of -3000 °C lies far off
        // the page) cancels the job that the first mark opened.
        queue = std::make_shared<test_support::QueueRecord>();
        store("12/03/2004", "12:00", 10, -3000, 1015);
        auto& w = openForPrint();
        printToQueue(w, test_support::letterPaper(300));
        chooseMarch(w);
        w.MenuStatImprimer_Click();
        ASSERT_EQ(messages.size(), 3U);
        EXPECT_EQ(messages[2], "Oups !|Impossible d'imprimer Overflow");
        EXPECT_EQ(queue->cancelled, std::vector<int>{1});
        EXPECT_TRUE(queue->documents.empty());
    }
}

TEST_F(PrintTest, PictureOfAPrintedPage) {
    storeMarch2004();
    store("10/03/2004", "12:00", 45, -3, 998);
    store("11/03/2004", "12:00", 2, 20, 1035);
    {
        // The PDF file, to be looked at with a PDF viewer.
        auto& w = openForPrint();
        chooseMarch(w);
        w.MenuStatImprimer_Click();
        ASSERT_TRUE(messages.empty()) << messages.front();
        ASSERT_GT(pdfSize(), 0U);
        std::filesystem::copy_file(pdf, test_support::outputFile("printed_month.pdf"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The same month on a Letter queue of 300 dots per inch, rendered at its resolution.
    auto& w = openForPrint();
    printToQueue(w, test_support::letterPaper(300));
    chooseMarch(w);
    w.MenuStatImprimer_Click();
    ASSERT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(queue->jobNames.size(), 1U);
    EXPECT_EQ(queue->jobNames[0], "Relevé Météo March 2004 :  * Lyon - Saint-Exupéry");
    ASSERT_EQ(queue->documents.count(1), 1U);
    const auto pages = test_support::pdfPages(queue->documents[1], 300);
    ASSERT_EQ(pages.size(), 1U) << "one page";
    const QImage& page = pages[0];
    EXPECT_EQ(page.size(), QSize(2550, 3300)) << "Letter";
    ASSERT_TRUE(
        page.save(QString::fromStdString(test_support::outputFile("printed_month.png").string())));

    const PrintedChart printed(test_support::letterPaper(300), 300);
    // Day 5: the mean bar (10 knots, class 2) and the maximum above it (15 knots, class 3).
    EXPECT_EQ(rgbOf(page.pixelColor(printed.pixel(printed.centre(5), printed.knots(5)))),
              WindPalette[2]);
    EXPECT_EQ(rgbOf(page.pixelColor(printed.pixel(printed.centre(5), printed.knots(12.5)))),
              WindPalette[3]);
    // Day 10: 45 knots, class 9.
    EXPECT_EQ(rgbOf(page.pixelColor(printed.pixel(printed.centre(10), printed.knots(30)))),
              WindPalette[9]);
    // Outside the bars: the paper.
    EXPECT_EQ(page.pixelColor(printed.pixel(printed.centre(20) + 40, printed.knots(3) + 40)),
              QColor(Qt::white));

    // The thick lines are 5 pixels of the printer: the 1015 hPa line, and the
    // pink 25-knot line on both sides of the black one drawn over it.
    const double between = printed.centre(20) + 50;
    EXPECT_EQ(test_support::verticalRun(page, printed.pixel(between, printed.pressure(1015)),
                                        QColor(128, 128, 0)),
              5);
    const QPoint on25 = printed.pixel(between, printed.knots(25));
    EXPECT_EQ(page.pixelColor(on25), QColor(Qt::black));
    const QColor pink(255, 192, 255);
    EXPECT_EQ(test_support::verticalRun(page, on25 - QPoint(0, 2), pink) +
                  test_support::verticalRun(page, on25 + QPoint(0, 2), pink) + 1,
              5);
}

} // namespace
