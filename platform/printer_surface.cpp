#include "platform/printer_surface.h"

#include "platform/failure.h"
#include "platform/twips_painter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>

#include <cmath>

namespace {

constexpr double TwipsPerPoint = 20;
constexpr double TwipsPerInch = 1440;

// The state a mark was drawn with, for the painter that puts it on the page.
class MarkState final : public Surface {
public:
    void use(const PrinterSurface::Mark& mark) {
        setDrawWidth(mark.drawWidth);
        setFillStyle(mark.fillStyle);
        setFillColor(mark.fillColor);
        setForeColor(mark.foreColor);
        setFontSize(mark.fontSize);
    }

    double TextWidth(std::string_view) const override { return 0; }
    double TextHeight(std::string_view) const override { return 0; }
    double ScaleWidth() const override { return 0; }
    double ScaleHeight() const override { return 0; }

protected:
    void clearDrawing() override {}
    void drawLine(double, double, double, double, Rgb) override {}
    void drawBox(double, double, double, double, Rgb) override {}
    void drawEllipse(double, double, double, double, Rgb) override {}
    void drawText(double, double, std::string_view) override {}
};

[[noreturn]] void printerError(const char* description) {
    throw Failure(failure_number::PrinterError, description);
}

} // namespace

PrinterSurface::PrinterSurface() : m_printer(QPrinter::HighResolution) {
    // The printer's own font at the platform's default size.
    if (m_font.pointSizeF() > 0) {
        setFontSize(m_font.pointSizeF());
    }
}

PrinterSurface::PrinterSurface(const std::filesystem::path& pdfFile) : PrinterSurface() {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(QString::fromStdString(pdfFile.string()));
}

PrinterSurface::~PrinterSurface() = default;

double PrinterSurface::twipsPerPixel() const {
    return TwipsPerInch / m_printer.resolution();
}

double PrinterSurface::Width() const {
    return std::round(m_printer.pageLayout().fullRectPoints().width() * TwipsPerPoint);
}

double PrinterSurface::Height() const {
    return std::round(m_printer.pageLayout().fullRectPoints().height() * TwipsPerPoint);
}

double PrinterSurface::ScaleWidth() const {
    return m_printer.pageRect(QPrinter::DevicePixel).width() * twipsPerPixel();
}

double PrinterSurface::ScaleHeight() const {
    return m_printer.pageRect(QPrinter::DevicePixel).height() * twipsPerPixel();
}

double PrinterSurface::TextWidth(std::string_view text) const {
    return textWidthTwips(text, surfaceFont(m_font, FontSize()), &m_printer, twipsPerPixel());
}

double PrinterSurface::TextHeight(std::string_view text) const {
    return textHeightTwips(text, surfaceFont(m_font, FontSize()), &m_printer, twipsPerPixel());
}

void PrinterSurface::startJob() {
    if (m_jobStarted) {
        return;
    }
    // Without a printer Qt falls back to a PDF file it has no name for.
    const bool toFile = m_printer.outputFormat() == QPrinter::PdfFormat;
    const bool hasDevice =
        toFile ? !m_printer.outputFileName().isEmpty() : !m_printer.printerName().isEmpty();
    if (!hasDevice || !m_printer.isValid()) {
        printerError("No printer is installed");
    }
    m_jobStarted = true;
}

void PrinterSurface::keep(Mark::Kind kind, double a, double b, double c, double d, Rgb colour,
                          std::string_view text) {
    startJob();
    Mark mark;
    mark.kind = kind;
    mark.a = a;
    mark.b = b;
    mark.c = c;
    mark.d = d;
    mark.colour = colour;
    mark.text = std::string(text);
    mark.drawWidth = DrawWidth();
    mark.fillStyle = FillStyle();
    mark.fillColor = FillColor();
    mark.foreColor = ForeColor();
    mark.fontSize = FontSize();
    m_page.push_back(std::move(mark));
}

void PrinterSurface::EndDoc() {
    if (!m_jobStarted) {
        return;
    }
    std::vector<Mark> page;
    page.swap(m_page);
    m_jobStarted = false;
    QPainter painter;
    if (!painter.begin(&m_printer)) {
        printerError("The printer cannot start the page");
    }
    MarkState state;
    TwipsPainter twips(painter, state, twipsPerPixel());
    for (const Mark& mark : page) {
        state.use(mark);
        switch (mark.kind) {
        case Mark::Kind::Line:
            twips.line(mark.a, mark.b, mark.c, mark.d, mark.colour);
            break;
        case Mark::Kind::Box:
            twips.box(mark.a, mark.b, mark.c, mark.d, mark.colour);
            break;
        case Mark::Kind::Ellipse:
            twips.ellipse(mark.a, mark.b, mark.c, mark.d, mark.colour);
            break;
        case Mark::Kind::Text:
            twips.text(mark.a, mark.b, mark.text, m_font);
            break;
        }
    }
    if (!painter.end()) {
        printerError("The printer did not take the page");
    }
}

void PrinterSurface::KillDoc() {
    m_page.clear();
    m_jobStarted = false;
}

// What is on the page so far goes; the job goes on.
void PrinterSurface::clearDrawing() {
    m_page.clear();
}

void PrinterSurface::drawLine(double x1, double y1, double x2, double y2, Rgb colour) {
    keep(Mark::Kind::Line, x1, y1, x2, y2, colour);
}

void PrinterSurface::drawBox(double x1, double y1, double x2, double y2, Rgb colour) {
    keep(Mark::Kind::Box, x1, y1, x2, y2, colour);
}

void PrinterSurface::drawEllipse(double x, double y, double radiusX, double radiusY, Rgb colour) {
    keep(Mark::Kind::Ellipse, x, y, radiusX, radiusY, colour);
}

void PrinterSurface::drawText(double x, double y, std::string_view line) {
    keep(Mark::Kind::Text, x, y, 0, 0, ForeColor(), line);
}
