#include "core/metaf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    // The 1st of January: every other day of the month steps back into last year.
    const MetafRecord record = DecodeMetaf(line, UtcDate{2024, 1, 1});
    // The station is the first group of the line, never text from elsewhere.
    if (!line.empty() && !line.starts_with(record.Station)) {
        std::abort();
    }
    return 0;
}
