#pragma once

#include "platform/surface.h"

#include <QFont>
#include <QPrinter>

#include <filesystem>
#include <string>
#include <vector>

// The printer as a drawing surface: one page in twips, origin at the top-left
// corner of the printable area. The first drawing starts the print job; EndDoc
// prints the page and KillDoc cancels it.
//
// The page is held until EndDoc, so a cancelled job never reaches the printer:
// once a painter has begun on a QPrinter, the job can no longer be withdrawn.
// A printer that cannot start fails with PrinterError, at the first drawing when
// there is no printer at all, or at EndDoc when the device refuses the page.
class PrinterSurface final : public Surface {
public:
    // One mark of the page with the surface's state when it was drawn.
    struct Mark {
        enum class Kind { Line, Box, Ellipse, Text };
        Kind kind = Kind::Line;
        double a = 0;
        double b = 0;
        double c = 0;
        double d = 0;
        Rgb colour;
        std::string text;
        int drawWidth = 1;
        int fillStyle = FillTransparent;
        Rgb fillColor;
        Rgb foreColor;
        double fontSize = 0;
    };

    // The default printer of the machine.
    PrinterSurface();
    // A PDF file in place of a printer.
    explicit PrinterSurface(const std::filesystem::path& pdfFile);
    ~PrinterSurface() override;
    PrinterSurface(const PrinterSurface&) = delete;
    PrinterSurface& operator=(const PrinterSurface&) = delete;

    // The physical page, whole twips.
    double Width() const;
    double Height() const;
    // The printable area.
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TextWidth(std::string_view text) const override;
    double TextHeight(std::string_view text) const override;

    // Prints the page and ends the job; nothing happens when nothing was drawn.
    void EndDoc();
    // Cancels the job: nothing of it is printed.
    void KillDoc();

    bool jobStarted() const { return m_jobStarted; }

protected:
    void clearDrawing() override;
    void drawLine(double x1, double y1, double x2, double y2, Rgb colour) override;
    void drawBox(double x1, double y1, double x2, double y2, Rgb colour) override;
    void drawEllipse(double x, double y, double radiusX, double radiusY, Rgb colour) override;
    void drawText(double x, double y, std::string_view line) override;

private:
    void startJob();
    void keep(Mark::Kind kind, double a, double b, double c, double d, Rgb colour,
              std::string_view text = {});
    double twipsPerPixel() const;

    QPrinter m_printer;
    QFont m_font;
    bool m_jobStarted = false;
    std::vector<Mark> m_page;
};
