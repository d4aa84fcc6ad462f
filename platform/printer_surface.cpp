#include "platform/printer_surface.h"

#include "platform/failure.h"
#include "platform/twips_painter.h"

#include <QPainter>
#include <QSaveFile>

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

[[noreturn]] void printerError(std::string description) {
    throw Failure(failure_number::PrinterError, std::move(description));
}

} // namespace

PrinterSurface::PrinterSurface() : PrinterSurface(std::unique_ptr<PrintQueue>()) {
    try {
        m_queue = defaultPrintQueue();
        usePaper(m_queue->paper());
        m_unavailable.reset();
    } catch (const Failure& failure) {
        m_unavailable = failure.description();
    }
}

PrinterSurface::PrinterSurface(std::unique_ptr<PrintQueue> queue) : m_queue(std::move(queue)) {
    // The printer's own font at the platform's default size.
    if (m_font.pointSizeF() > 0) {
        setFontSize(m_font.pointSizeF());
    }
    if (m_queue) {
        usePaper(m_queue->paper());
    } else {
        usePaper(a4Paper());
        m_unavailable = "No printer is installed";
    }
}

PrinterSurface::PrinterSurface(const std::filesystem::path& pdfFile, PrinterPaper paper)
    : PrinterSurface(std::unique_ptr<PrintQueue>()) {
    m_pdfFile = pdfFile;
    usePaper(paper);
    if (pdfFile.empty()) {
        m_unavailable = "No file is named for the page";
    } else {
        m_unavailable.reset();
    }
}

PrinterSurface::~PrinterSurface() {
    cancelQueueJob();
}

void PrinterSurface::usePaper(const PrinterPaper& paper) {
    m_paper = paper;
    m_measuring.setResolution(paper.dotsPerInch);
}

double PrinterSurface::twipsPerPixel() const {
    return TwipsPerInch / m_paper.dotsPerInch;
}

double PrinterSurface::Width() const {
    return std::round(m_paper.layout.fullRectPoints().width() * TwipsPerPoint);
}

double PrinterSurface::Height() const {
    return std::round(m_paper.layout.fullRectPoints().height() * TwipsPerPoint);
}

double PrinterSurface::ScaleWidth() const {
    return m_paper.layout.paintRectPixels(m_paper.dotsPerInch).width() * twipsPerPixel();
}

double PrinterSurface::ScaleHeight() const {
    return m_paper.layout.paintRectPixels(m_paper.dotsPerInch).height() * twipsPerPixel();
}

double PrinterSurface::TextWidth(std::string_view text) const {
    return textWidthTwips(text, surfaceFont(m_font, FontSize()), &m_measuring, twipsPerPixel());
}

double PrinterSurface::TextHeight(std::string_view text) const {
    return textHeightTwips(text, surfaceFont(m_font, FontSize()), &m_measuring, twipsPerPixel());
}

void PrinterSurface::startJob() {
    if (m_jobStarted) {
        return;
    }
    if (m_unavailable) {
        printerError(*m_unavailable);
    }
    if (m_queue) {
        m_queueJob = m_queue->createJob(m_jobName);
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

QByteArray PrinterSurface::pageDocument(const std::vector<Mark>& page) const {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(m_paper.dotsPerInch);
    writer.setPageLayout(m_paper.layout);
    writer.setTitle(QString::fromStdString(m_jobName));
    writer.setCreator(QStringLiteral("Zarvo"));
    QPainter painter;
    if (!painter.begin(&writer)) {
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
    return pdf;
}

// The whole page or nothing: a file that cannot be written is left as it was.
void PrinterSurface::writeFile(const QByteArray& pdf) const {
    QSaveFile file(QString::fromStdString(m_pdfFile.string()));
    if (!file.open(QIODevice::WriteOnly)) {
        printerError("The printer cannot start the page");
    }
    if (file.write(pdf) != pdf.size() || !file.commit()) {
        printerError("The printer did not take the page");
    }
}

void PrinterSurface::EndDoc() {
    if (!m_jobStarted) {
        return;
    }
    std::vector<Mark> page;
    page.swap(m_page);
    m_jobStarted = false;
    try {
        const QByteArray pdf = pageDocument(page);
        if (m_queueJob) {
            m_queue->sendDocument(*m_queueJob, pdf);
            m_queueJob.reset();
        } else {
            writeFile(pdf);
        }
    } catch (...) {
        cancelQueueJob();
        throw;
    }
}

void PrinterSurface::KillDoc() {
    m_page.clear();
    m_jobStarted = false;
    cancelQueueJob();
}

void PrinterSurface::cancelQueueJob() noexcept {
    if (m_queueJob) {
        m_queue->cancelJob(*m_queueJob);
        m_queueJob.reset();
    }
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
