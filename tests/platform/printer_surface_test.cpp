#include "platform/printer_surface.h"

#include "platform/failure.h"
#include "tests/support/test_support.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

class PrinterSurfaceTest : public ::testing::Test {
protected:
    std::filesystem::path folder = test_support::freshFolder(
        std::string("printer-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    EXPECT_DOUBLE_EQ(printer.TextHeight("a\r\nb"), 2 * height);
    EXPECT_GT(printer.TextWidth("99 Nds "), printer.TextWidth("99"));
    printer.setFontSize(20);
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
    printer.EndDoc();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrinterSurfaceTest, APrinterThatCannotStartFails) {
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

    // No file name is the default printer: none to start only where none is installed.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        PrinterSurface noFile{std::filesystem::path()};
        EXPECT_THROW(noFile.Line(0, 0, 100, 100), Failure) << "no printer to start";
        EXPECT_FALSE(noFile.jobStarted());
    }
}

} // namespace
