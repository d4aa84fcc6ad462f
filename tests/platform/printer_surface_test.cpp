/*
 * These tests check a printer surface in three settings: writing a PDF file, finding no printer,
 * and feeding a recording print queue. Drawing opens a job on first use, EndDoc prints it, and
 * KillDoc or destroying the surface withdraws it; the tests follow that cycle and its failures.
 * Queue tests read the outcome from a record shared with the queue, and some render the printed
 * PDF back to an image to look at its size and pixels. Coordinates are in twips, 1440 to the inch.
 */
#include "platform/printer_surface.h"

#include "platform/failure.h"
#include "tests/support/print_support.h"
#include "tests/support/test_support.h"

#include <QImage>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// What the first drawing of a printer that cannot start says; empty when it starts.
std::string firstDrawingFailure(PrinterSurface& printer) {
    try {
        printer.Line(0, 0, 100, 100);
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), failure_number::PrinterError);
        // A start that fails must leave no job behind, or a later EndDoc would have something to
        // finish.
        EXPECT_FALSE(printer.jobStarted());
        return failure.description();
    }
    return {};
}

class PrinterSurfaceTest : public ::testing::Test {
protected:
    // The folder carries the name of the running test, so tests don't find each other's page.pdf.
    // GoogleTest has set the current test by the time it constructs the fixture.
    std::filesystem::path folder = test_support::freshFolder(
        std::string("printer-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from folder, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::filesystem::path pdf = folder / "page.pdf";
};

TEST_F(PrinterSurfaceTest, ThePageIsMeasuredInTwips) {
    PrinterSurface printer(pdf);
    // Whole twips of the physical page; the printable area lies inside it.
    EXPECT_EQ(printer.Width(), std::round(printer.Width()));
    EXPECT_GT(printer.Width(), 11000);
    EXPECT_GT(printer.Height(), printer.Width());
    EXPECT_GT(printer.ScaleWidth(), 0.8 * printer.Width());
    EXPECT_LE(printer.ScaleWidth(), printer.Width());
    EXPECT_LE(printer.ScaleHeight(), printer.Height());

    // 10 points is 200 twips; a line of text is somewhat taller than its size.
    printer.setFontSize(10);
    const double height = printer.TextHeight("99 Nds ");
    EXPECT_GT(height, 200);
    EXPECT_LT(height, 400);
    // A carriage return with a line feed counts as one break, so this is two lines and not three.
    EXPECT_DOUBLE_EQ(printer.TextHeight("a\r\nb"), 2 * height);
    EXPECT_GT(printer.TextWidth("99 Nds "), printer.TextWidth("99"));
    printer.setFontSize(20);
    // Twice the size need not give exactly twice the height, as font metrics are rounded; 1.8
    // leaves room for that.
    EXPECT_GT(printer.TextHeight("99 Nds "), 1.8 * height);
}

TEST_F(PrinterSurfaceTest, TheFirstDrawingStartsTheJobAndEndDocPrintsIt) {
    PrinterSurface printer(pdf);
    printer.EndDoc(); // nothing drawn: no job
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(printer.jobStarted());

    printer.Line(100, 200, 1000, 2000, Rgb{255, 0, 0});
    EXPECT_TRUE(printer.jobStarted());
    EXPECT_DOUBLE_EQ(printer.CurrentX(), 1000);
    EXPECT_DOUBLE_EQ(printer.CurrentY(), 2000);
    printer.Circle(500, 600, 48);
    // The circle leaves its centre, (500, 600), as the current position. Only x is changed before
    // Print, so the text starts at y 600 and the position ends one line lower, at x 0.
    EXPECT_DOUBLE_EQ(printer.CurrentX(), 500);
    printer.setCurrentX(300);
    printer.Print("Relevé");
    EXPECT_DOUBLE_EQ(printer.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(printer.CurrentY(), 600 + printer.TextHeight("Relevé"));
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "the page waits for EndDoc";
    printer.EndDoc();
    EXPECT_FALSE(printer.jobStarted());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 0U);
}

TEST_F(PrinterSurfaceTest, KillDocCancelsTheJob) {
    PrinterSurface printer(pdf);
    printer.Box(0, 0, 1000, 1000);
    printer.KillDoc();
    EXPECT_FALSE(printer.jobStarted());
    // The killed job is gone, so EndDoc has nothing to print and must not write the file after
    // all.
    printer.EndDoc();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrinterSurfaceTest, APrinterThatCannotStartFails) {
    // The parent folder does not exist. Drawing still works, because the file is written only at
    // EndDoc, and that is where the failure shows.
    PrinterSurface printer(folder / "missing" / "page.pdf");
    printer.Line(0, 0, 100, 100);
    try {
        printer.EndDoc();
        FAIL() << "a file that cannot be written";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), failure_number::PrinterError);
        EXPECT_EQ(failure.description(), "The printer cannot start the page");
    }
    EXPECT_FALSE(printer.jobStarted());

    // Neither an unnamed file nor a missing queue falls back on a real printer.
    PrinterSurface noFile{std::filesystem::path()};
    EXPECT_EQ(firstDrawingFailure(noFile), "No file is named for the page");
    PrinterSurface noQueue{std::unique_ptr<PrintQueue>()};
    EXPECT_EQ(firstDrawingFailure(noQueue), "No printer is installed");
}

TEST_F(PrinterSurfaceTest, WithoutAPrintSystemTheDefaultPrinterFails) {
    // A print server that is not there: no printer, and none is made up.
    cupsSetServer((folder / "no-cupsd.sock").c_str());
    PrinterSurface printer;
    // The setting would outlast the test. It is restored before the drawing below, so the test
    // relies on the lookup having been made at construction.
    cupsSetServer(nullptr);
    // 595 points, the width of A4, times 20 twips each.
    EXPECT_DOUBLE_EQ(printer.Width(), 11900) << "measures of A4 all the same";
    EXPECT_EQ(firstDrawingFailure(printer), "No printer is installed");
}

// A queue of the print system, in the test: Letter with quarter-inch margins.
class PrinterQueueTest : public PrinterSurfaceTest {
protected:
    // Puts the paper into the current record and builds a surface on a queue that writes to it. A
    // test that wants a fresh record must replace it before calling this.
    std::unique_ptr<PrinterSurface> printer(int dotsPerInch = 300) {
        record->paper = test_support::letterPaper(dotsPerInch);
        return std::make_unique<PrinterSurface>(test_support::recordingQueue(record));
    }

    // Shared with the queue, so what happened can still be read after the surface is destroyed.
    std::shared_ptr<test_support::QueueRecord> record =
        std::make_shared<test_support::QueueRecord>();
};

TEST_F(PrinterQueueTest, TheQueueGetsOneNamedJobOnItsOwnPaper) {
    auto surface = printer();
    // Letter is 8.5 x 11 inches; the printable area is half an inch narrower.
    EXPECT_DOUBLE_EQ(surface->Width(), 12240);
    EXPECT_DOUBLE_EQ(surface->Height(), 15840);
    EXPECT_DOUBLE_EQ(surface->ScaleWidth(), 11520);
    EXPECT_DOUBLE_EQ(surface->ScaleHeight(), 15120);

    surface->setJobName("Relevé Météo March 2004 :  * Lyon - Saint-Exupéry");
    surface->setFontSize(10);
    surface->Print("Relevé");
    ASSERT_EQ(record->jobNames.size(), 1U) << "the first drawing starts the job";
    EXPECT_EQ(record->jobNames[0], "Relevé Météo March 2004 :  * Lyon - Saint-Exupéry");
    surface->Line(0, 500, 1000, 500);
    EXPECT_EQ(record->jobNames.size(), 1U);
    EXPECT_TRUE(record->documents.empty()) << "the page waits for EndDoc";
    surface->EndDoc();
    // Documents are kept by job number, and the first job is 1. This is asserted before the
    // document is used below.
    ASSERT_EQ(record->documents.count(1), 1U);
    EXPECT_TRUE(record->cancelled.empty());

    // At 72 dots per inch one pixel is one point, so Letter comes out as 612 x 792.
    const auto pages = test_support::pdfPages(record->documents[1], 72);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages[0].size(), QSize(612, 792)) << "a Letter page";
}

TEST_F(PrinterQueueTest, ARefusedJobFailsAsThePrintSystemSaysAndIsCancelled) {
    const std::string notAccepting = "Destination \"PDF\" is not accepting jobs.";
    // A refused job never got a number, so there is nothing to cancel. When only the page is
    // refused, job 1 is already open and must be withdrawn, just as when the job is killed.
    const struct {
        const char* what;
        bool refuseJob;
        bool refusePage;
        bool endDoc;
        std::vector<int> cancelled;
    } cases[] = {
        {"the queue refuses the job", true, false, false, {}},
        {"the queue refuses the page", false, true, true, {1}},
        {"the job is killed", false, false, false, {1}},
    };
    for (const auto& c : cases) {
        // Jobs and cancellations pile up in a record, so each case starts with its own and its
        // first job is number 1 again.
        record = std::make_shared<test_support::QueueRecord>();
        if (c.refuseJob) {
            record->refuseJobs = notAccepting;
        }
        if (c.refusePage) {
            record->refuseDocuments = notAccepting;
        }
        auto surface = printer();
        std::string said;
        try {
            // The first drawing asks for the job, so a refused one throws here and neither EndDoc
            // nor KillDoc is reached.
            surface->Box(0, 0, 1000, 1000);
            if (c.endDoc) {
                surface->EndDoc();
            } else {
                surface->KillDoc();
            }
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failure_number::PrinterError) << c.what;
            said = failure.description();
        }
        EXPECT_EQ(said, c.refuseJob || c.refusePage ? notAccepting : "") << c.what;
        EXPECT_FALSE(surface->jobStarted()) << c.what;
        EXPECT_TRUE(record->documents.empty()) << c.what;
        EXPECT_EQ(record->cancelled, c.cancelled) << c.what;
        // Destroying the surface cancels an open job; here it is already closed, so the list must
        // not grow.
        surface.reset();
        EXPECT_EQ(record->cancelled, c.cancelled) << c.what << ": nothing more to cancel";
    }

    // A printer that goes away with its job open withdraws it.
    record = std::make_shared<test_support::QueueRecord>();
    // The temporary surface dies at the end of this statement, before the record is checked.
    printer()->Line(0, 0, 100, 100);
    EXPECT_EQ(record->cancelled, std::vector<int>{1});
}

TEST_F(PrinterQueueTest, PensArePixelsOfThePrintersOwnResolution) {
    const QColor olive(128, 128, 0);
    const QColor blue(33, 138, 255);
    for (int dotsPerInch : {100, 200, 300}) {
        record = std::make_shared<test_support::QueueRecord>();
        auto surface = printer(dotsPerInch);
        // An inch under the printable area's top: a thick olive line, a thin black
        // one across it, and a filled box beside them.
        surface->setDrawWidth(5);
        surface->Line(0, 1440, 2880, 1440, Rgb{128, 128, 0});
        surface->setDrawWidth(1);
        surface->Line(1440, 720, 1440, 2160, Rgb{0, 0, 0});
        surface->setFillStyle(Surface::FillSolid);
        surface->setFillColor(Rgb{33, 138, 255});
        surface->Box(4320, 720, 5760, 2160, Rgb{0, 0, 0});
        surface->EndDoc();
        ASSERT_EQ(record->documents.count(1), 1U) << dotsPerInch;

        // Rendered at the printer's own resolution, so one image pixel is one printer dot and a
        // width of 5 must measure 5 at 100, 200 and 300 dots per inch alike.
        const auto pages = test_support::pdfPages(record->documents[1], dotsPerInch);
        ASSERT_EQ(pages.size(), 1U) << dotsPerInch;
        const QImage& page = pages[0];
        // The image shows the whole page, while drawing starts inside the margin. At 300 dots per
        // inch the margin is 75, so the olive line lies at y 75 + 300 = 375.
        const int margin = dotsPerInch / 4;
        const int inch = dotsPerInch;
        // Measured half an inch along the line, clear of the black one that crosses it at one
        // inch.
        EXPECT_EQ(test_support::verticalRun(page, {margin + inch / 2, margin + inch}, olive), 5)
            << dotsPerInch;
        EXPECT_EQ(page.pixelColor(margin + inch, margin + inch / 2), QColor(Qt::black))
            << dotsPerInch;
        // The box spans 4320 to 5760 twips, three to four inches, so 3.5 inches across and one
        // inch down is its middle.
        EXPECT_EQ(page.pixelColor(margin + inch * 7 / 2, margin + inch), blue) << dotsPerInch;
        if (dotsPerInch == 300) {
            page.save(QString::fromStdString(
                test_support::outputFile("printer_pens_300dpi.png").string()));
        }
    }
}

} // namespace
