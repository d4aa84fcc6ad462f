#include "core/metaf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    // The 1st of January: every other day of the month steps back into last year.
    bool temperatureRead = false;
    const MetafRecord record = DecodeMetaf(line, UtcDate{2024, 1, 1}, temperatureRead);
    // The station is the first group of the line, never text from elsewhere.
    if (!line.empty() && !line.starts_with(record.Station)) {
        std::abort();
    }
    // No temperature read leaves the field as it started.
    if (!temperatureRead && record.Temperature != 0) {
        std::abort();
    }
    return 0;
}
