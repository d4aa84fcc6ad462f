/*
 * Offers the user's default CUPS printer as a PrintQueue. defaultPrintQueue looks up the
 * destination and its capabilities and hands both to a CupsQueue, which owns them and passes them
 * to its CUPS requests. A job starts with createJob, whose number then goes to sendDocument or
 * cancelJob. Failures are thrown as PrinterError with CUPS's own words where it has some; paper
 * falls back on A4 values instead, and cancelJob reports nothing.
 */
#include "platform/print_queue.h"

#include "platform/failure.h"

#include <QSize>

#include <cups/cups.h>

#include <cmath>
#include <string_view>

namespace {

// CUPS gives paper sizes in hundredths of a millimetre, 2540 to the inch, and a point is 1/72
// inch.
constexpr double PointsPerHundredthMm = 72.0 / 2540.0;
constexpr double CentimetresPerInch = 2.54;

[[noreturn]] void printerError(std::string_view description) {
    throw Failure(failure_number::PrinterError, std::string(description));
}

bool succeeded(ipp_status_t status) {
    // The success codes stand at the low end of the enumeration, so this accepts the qualified
    // ones too, such as success with some attributes ignored.
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// What the print system said of its last request, when it said why.
[[noreturn]] void refused(std::string_view fallback) {
    // CUPS's text is used only when its last status is an error; after a success it would describe
    // that success, so the caller's fallback is used. Call this before any other CUPS request,
    // which would replace the last error.
    const char* said = succeeded(cupsLastError()) ? nullptr : cupsLastErrorString();
    printerError(said != nullptr && *said != '\0' ? std::string_view(said) : fallback);
}

// cupsGetNamedDest returns a single destination, which CUPS frees as an array of one.
struct DestinationFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

class CupsQueue final : public PrintQueue {
public:
    CupsQueue(std::unique_ptr<cups_dest_t, DestinationFree> dest,
              std::unique_ptr<cups_dinfo_t, InfoFree> info)
        : m_dest(std::move(dest)), m_info(std::move(info)) {}

    PrinterPaper paper() const override {
        // Starts from the A4 values and replaces only what the queue answers, so layout and
        // resolution fall back independently of each other.
        PrinterPaper paper = a4Paper();
        cups_size_t size{};
        if (defaultMedia(size)) {
            // QPageSize takes whole points here: A4, 21000 by 29700, becomes 595.28 by 841.89 and
            // so 595 by 842. The margins keep their fractions.
            const QSize points(static_cast<int>(std::lround(size.width * PointsPerHundredthMm)),
                               static_cast<int>(std::lround(size.length * PointsPerHundredthMm)));
            const QMarginsF margins(
                size.left * PointsPerHundredthMm, size.top * PointsPerHundredthMm,
                size.right * PointsPerHundredthMm, size.bottom * PointsPerHundredthMm);
            paper.layout = QPageLayout(QPageSize(points, QString()), QPageLayout::Portrait, margins,
                                       QPageLayout::Point);
        }
        if (ipp_attribute_t* resolution = cupsFindDestDefault(CUPS_HTTP_DEFAULT, m_dest.get(),
                                                              m_info.get(), "printer-resolution")) {
            int vertical = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            // Returns the horizontal resolution; the vertical one is fetched because the call
            // wants a place for it, and is not used.
            int dots = ippGetResolution(resolution, 0, &vertical, &units);
            if (units == IPP_RES_PER_CM) {
                // A resolution per centimetre is brought to inches: 118 gives 299.72, rounded to
                // 300.
                dots = static_cast<int>(std::lround(dots * CentimetresPerInch));
            }
            if (dots > 0) {
                paper.dotsPerInch = dots;
            }
        }
        return paper;
    }

    int createJob(const std::string& name) override {
        int job = 0;
        // No options are sent with the job, so the queue's defaults apply, the same ones that
        // paper reads.
        const ipp_status_t status = cupsCreateDestJob(CUPS_HTTP_DEFAULT, m_dest.get(), m_info.get(),
                                                      &job, name.c_str(), 0, nullptr);
        // The job number is checked as well as the status, since the later calls need a valid one.
        if (!succeeded(status) || job <= 0) {
            refused("The print system did not take the job");
        }
        return job;
    }

    void sendDocument(int job, const QByteArray& pdf) override {
        // The closing 1 marks this as the job's last document, so a job takes one PDF. CONTINUE
        // means that the server is ready for the data.
        if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, m_dest.get(), m_info.get(), job, nullptr,
                                  CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
            refused("The print system did not take the page");
        }
        // A failed write is only remembered here and thrown after the request has been finished.
        const bool written =
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(),
                                 static_cast<std::size_t>(pdf.size())) == HTTP_STATUS_CONTINUE;
        // The answer is read in any case, so the connection stays usable.
        const ipp_status_t status =
            cupsFinishDestDocument(CUPS_HTTP_DEFAULT, m_dest.get(), m_info.get());
        if (!written || !succeeded(status)) {
            refused("The print system did not take the page");
        }
    }

    void cancelJob(int job) noexcept override {
        // The result is ignored: a job that could not be cancelled, perhaps because it has already
        // printed, raises no failure.
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, m_dest.get(), job);
    }

private:
    // The queue's own default paper, with its margins: what a job without
    // options of its own is printed on. Its size is read first, since the
    // queue's default name can be empty for a size that its driver names.
    // (cupsGetDestMediaDefault answers Letter for a queue the user set nothing
    // for.)
    bool defaultMedia(cups_size_t& size) const {
        // The attribute and the collections inside it belong to m_info and must not be freed here.
        ipp_attribute_t* media =
            cupsFindDestDefault(CUPS_HTTP_DEFAULT, m_dest.get(), m_info.get(), "media-col");
        ipp_t* col = media != nullptr ? ippGetCollection(media, 0) : nullptr;
        // The collection is nested: the dimensions lie in "media-size", the margins beside it in
        // the outer collection. Each step passes a null on, so a missing part leads to the lookup
        // by name.
        ipp_attribute_t* sheet = col != nullptr
                                     ? ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION)
                                     : nullptr;
        if (ipp_t* dimensions = sheet != nullptr ? ippGetCollection(sheet, 0) : nullptr) {
            const auto member = [](ipp_t* collection, const char* name) {
                // Only a plain integer is found. A missing margin therefore counts as 0, and a
                // missing dimension, or one given as a range, fails the test for a size above 0.
                ipp_attribute_t* value = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
                return value != nullptr ? ippGetInteger(value, 0) : 0;
            };
            size.width = member(dimensions, "x-dimension");
            size.length = member(dimensions, "y-dimension");
            size.left = member(col, "media-left-margin");
            size.top = member(col, "media-top-margin");
            size.right = member(col, "media-right-margin");
            size.bottom = member(col, "media-bottom-margin");
            if (size.width > 0 && size.length > 0) {
                return true;
            }
        }
        ipp_attribute_t* name =
            cupsFindDestDefault(CUPS_HTTP_DEFAULT, m_dest.get(), m_info.get(), "media");
        const char* keyword = name != nullptr ? ippGetString(name, 0, nullptr) : nullptr;
        // On failure the size may be partly filled, so callers must use it only when this returns
        // true.
        return keyword != nullptr && *keyword != '\0' &&
               cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, m_dest.get(), m_info.get(), keyword,
                                      CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
    }

    std::unique_ptr<cups_dest_t, DestinationFree> m_dest;
    std::unique_ptr<cups_dinfo_t, InfoFree> m_info;
};

} // namespace

PrinterPaper a4Paper() {
    // The margins are in points, 10 being about 3.5 mm.
    return {QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                        QPageLayout::Point),
            300};
}

std::unique_ptr<PrintQueue> defaultPrintQueue() {
    // A null name asks for the default destination.
    std::unique_ptr<cups_dest_t, DestinationFree> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest) {
        // The list is fetched only to choose the message: no printers at all, or some but none set
        // as default.
        cups_dest_t* all = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &all);
        cupsFreeDests(count, all);
        printerError(count == 0 ? "No printer is installed" : "No default printer is chosen");
    }
    // The capabilities are fetched up front, so a printer that does not answer fails here and a
    // CupsQueue always starts with both pointers set.
    std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) {
        refused("The default printer does not answer");
    }
    return std::make_unique<CupsQueue>(std::move(dest), std::move(info));
}
