#pragma once

#include <QByteArray>
#include <QPageLayout>

#include <memory>
#include <string>

// The paper a page is drawn for: the sheet and its printable area, and the
// device's resolution, which says how wide a pixel of DrawWidth is.
struct PrinterPaper {
    QPageLayout layout;
    int dotsPerInch = 300;
};

// A4 with 10-point margins at 300 dots per inch: the paper of a PDF file, and
// of a queue that names none of its own.
PrinterPaper a4Paper();

// One queue of the print system. A job is created when its page gets its first
// mark and receives the page as one PDF document when the page is done. Every
// refusal fails with PrinterError and the print system's own description.
class PrintQueue {
public:
    virtual ~PrintQueue() = default;

    // The queue's default paper and resolution.
    virtual PrinterPaper paper() const = 0;
    // A new job under this name; its number on the queue.
    virtual int createJob(const std::string& name) = 0;
    // The job's one document; the job is complete with it.
    virtual void sendDocument(int job, const QByteArray& pdf) = 0;
    // Withdraws a job that is not complete; never fails.
    virtual void cancelJob(int job) noexcept = 0;

protected:
    PrintQueue() = default;
    PrintQueue(const PrintQueue&) = default;
    PrintQueue& operator=(const PrintQueue&) = default;
};

// The default queue of the machine's print system (CUPS). Fails with
// PrinterError when no printer is installed or none is chosen as the default:
// another printer never stands in for the default one.
std::unique_ptr<PrintQueue> defaultPrintQueue();
