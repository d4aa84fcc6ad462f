#pragma once

#include "platform/print_queue.h"
#include "platform/surface.h"

#include <QBuffer>
#include <QFont>
#include <QPdfWriter>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The printer as a drawing surface: one page in twips, origin at the top-left
// corner of the printable area, laid out on the printer's own paper, with pen
// widths in pixels of its own resolution. The first drawing starts the print
// job; EndDoc prints the page and KillDoc cancels the job.
//
// The page is held until EndDoc and goes to its queue (or file) as one PDF
// document. A printer that cannot take a job fails with PrinterError: at the
// first drawing when there is no printer or the queue refuses the job, at EndDoc
// when the page is refused; a job that fails is cancelled.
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

    // The default printer of the machine; without one, the first drawing fails.
    PrinterSurface();
    // A given queue; none is as no printer at all.
    explicit PrinterSurface(std::unique_ptr<PrintQueue> queue);
    // A PDF file in place of a printer; an empty path fails at the first drawing.
    explicit PrinterSurface(const std::filesystem::path& pdfFile, PrinterPaper paper = a4Paper());
    ~PrinterSurface() override;
    PrinterSurface(const PrinterSurface&) = delete;
    PrinterSurface& operator=(const PrinterSurface&) = delete;

    // The name the next job gets in the queue (and the PDF's title).
    void setJobName(std::string name) { m_jobName = std::move(name); }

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
    void usePaper(const PrinterPaper& paper);
    void startJob();
    void keep(Mark::Kind kind, double a, double b, double c, double d, Rgb colour,
              std::string_view text = {});
    QByteArray pageDocument(const std::vector<Mark>& page) const;
    void writeFile(const QByteArray& pdf) const;
    void cancelQueueJob() noexcept;
    double twipsPerPixel() const;

    std::unique_ptr<PrintQueue> m_queue;
    std::filesystem::path m_pdfFile;
    // Why no job can start, when none can.
    std::optional<std::string> m_unavailable;
    PrinterPaper m_paper;
    // Text is measured on a device of the page's resolution.
    QBuffer m_measuringBuffer;
    QPdfWriter m_measuring{&m_measuringBuffer};
    QFont m_font;
    std::string m_jobName;
    bool m_jobStarted = false;
    std::optional<int> m_queueJob;
    std::vector<Mark> m_page;
};
