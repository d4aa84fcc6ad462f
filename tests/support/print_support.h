#pragma once

#include "platform/print_queue.h"

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// What a test queue was asked and what it answers, kept by the test while the
// printer owns the queue.
struct QueueRecord {
    PrinterPaper paper;
    // The print system's answers to a new job and to a page, when it refuses them.
    std::optional<std::string> refuseJobs;
    std::optional<std::string> refuseDocuments;
    std::vector<std::string> jobNames; // job n is at n - 1
    std::map<int, QByteArray> documents;
    std::vector<int> cancelled;
};

// A queue of the print system in the test process: no real queue is reached.
std::unique_ptr<PrintQueue> recordingQueue(std::shared_ptr<QueueRecord> record);

// Letter, a quarter inch of margin all round, at the given resolution.
PrinterPaper letterPaper(int dotsPerInch);

// The pages of a PDF document as poppler renders them, hard-edged, at the given
// resolution; empty when the document cannot be read.
std::vector<QImage> pdfPages(const QByteArray& pdf, int dotsPerInch);
std::vector<QImage> pdfPages(const std::filesystem::path& pdf, int dotsPerInch);

// How many pixels high the run of this colour through a pixel is; 0 when the
// pixel has another colour.
int verticalRun(const QImage& image, QPoint at, const QColor& colour);

} // namespace test_support
