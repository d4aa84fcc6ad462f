#pragma once

#include "core/metaf.h"

#include <string>
#include <string_view>

// A report line as it arrives, from the network or typed: 8-bit text
// (ISO-8859-1), decoded as such, then turned into UTF-8 for the database, the
// windows and the log.

// The report text with every control character (0 to 31, 127 to 159) other
// than CR, LF and TAB, a NUL included, as "?".
std::string decodableReportText(std::string_view reportText);

// The record's texts, decoded from 8-bit text, as UTF-8.
MetafRecord recordAsUtf8(const MetafRecord& record);

struct DecodedReport {
    MetafRecord Record; // its texts in UTF-8
    std::string Metaf;  // the report text that was decoded, in UTF-8, for the METAF field
    // Whether the temperature group was read: else the record's 0 is no 0 °C.
    bool TemperatureRead = false;
};

// Control characters made "?", decoded, then the record and the text in UTF-8.
DecodedReport decodeReportText(std::string_view reportText, UtcDate today);
DecodedReport decodeReportText(std::string_view reportText);

// A report text as the database holds it (UTF-8), decoded as the 8-bit text it
// came as; the record's texts in UTF-8.
MetafRecord decodeStoredReport(std::string_view storedText);
