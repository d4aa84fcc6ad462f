/*
 * Stands in for the print system and measures what was printed. The queue writes jobs, documents
 * and cancellations into a QueueRecord it shares with the test, so the test can still read them
 * once the queue is gone. The PDF helpers turn a document into images with the external pdftoppm,
 * and verticalRun measures marks in such an image.
 */
#include "tests/support/print_support.h"

#include "platform/failure.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace test_support {

namespace {

class RecordingQueue final : public PrintQueue {
public:
    explicit RecordingQueue(std::shared_ptr<QueueRecord> record) : m_record(std::move(record)) {}

    PrinterPaper paper() const override { return m_record->paper; }

    int createJob(const std::string& name) override {
        // Looked up at each call, so a test can set or lift the refusal between jobs. A refused
        // job is not recorded and uses up no number.
        if (m_record->refuseJobs) {
            throw Failure(failure_number::PrinterError, *m_record->refuseJobs);
        }
        m_record->jobNames.push_back(name);
        return static_cast<int>(m_record->jobNames.size());
    }

    void sendDocument(int job, const QByteArray& pdf) override {
        if (m_record->refuseDocuments) {
            throw Failure(failure_number::PrinterError, *m_record->refuseDocuments);
        }
        m_record->documents[job] = pdf;
    }

    void cancelJob(int job) noexcept override { m_record->cancelled.push_back(job); }

private:
    std::shared_ptr<QueueRecord> m_record;
};

} // namespace

std::unique_ptr<PrintQueue> recordingQueue(std::shared_ptr<QueueRecord> record) {
    return std::make_unique<RecordingQueue>(std::move(record));
}

PrinterPaper letterPaper(int dotsPerInch) {
    return {QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                        QMarginsF(18, 18, 18, 18), QPageLayout::Point),
            dotsPerInch};
}

std::vector<QImage> pdfPages(const std::filesystem::path& pdf, int dotsPerInch) {
    const std::filesystem::path folder = freshFolder("pdf-pages-" + currentTestName());
    const QString prefix = QString::fromStdString((folder / "page").string());
    QProcess pdftoppm;
    // Without anti-aliasing an edge has no blended pixels, so verticalRun can compare colours
    // exactly.
    pdftoppm.start(QStringLiteral(ZARVO_PDFTOPPM),
                   {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-png"),
                    QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                    QStringLiteral("no"), QString::fromStdString(pdf.string()), prefix});
    std::vector<QImage> pages;
    // A renderer that does not start, crashes, runs past 60 seconds or exits with an error gives
    // an empty list.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitStatus() != QProcess::NormalExit ||
        pdftoppm.exitCode() != 0) {
        return pages;
    }
    // page-1.png, page-2.png, ... (with leading zeros past nine pages).
    QStringList files = QDir(QString::fromStdString(folder.string()))
                            .entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    // Name order is page order thanks to the zeros: of twelve pages, page-02 sorts before page-10.
    for (const QString& file : files) {
        pages.emplace_back(QString::fromStdString(folder.string()) + "/" + file);
    }
    return pages;
}

std::vector<QImage> pdfPages(const QByteArray& pdf, int dotsPerInch) {
    // The folder's name must differ from the one the other overload uses: that one empties its
    // folder first and would delete this file before rendering it.
    const std::filesystem::path file =
        freshFolder("pdf-document-" + currentTestName()) / "page.pdf";
    QFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) {
        return {};
    }
    // Puts buffered bytes in the file before another process reads it.
    out.close();
    return pdfPages(file, dotsPerInch);
}

int verticalRun(const QImage& image, QPoint at, const QColor& colour) {
    if (image.pixelColor(at) != colour) {
        return 0;
    }
    int top = at.y();
    while (top > 0 && image.pixelColor(at.x(), top - 1) == colour) {
        --top;
    }
    int bottom = at.y();
    while (bottom + 1 < image.height() && image.pixelColor(at.x(), bottom + 1) == colour) {
        ++bottom;
    }
    // Both ends belong to the run: rows 10 to 14 give 14 - 10 + 1 = 5.
    return bottom - top + 1;
}

} // namespace test_support
