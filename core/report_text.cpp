/*
 * Wraps DecodeMetaf in text conversions: a report is decoded while each character is still one
 * byte, and only the results become UTF-8.
 */
#include "core/report_text.h"

#include "core/latin1.h"

std::string decodableReportText(std::string_view reportText) {
    std::string text(reportText);
    for (char& c : text) {
        if (isControlCharacter(static_cast<unsigned char>(c)) && c != '\r' && c != '\n' &&
            c != '\t') {
            c = '?';
        }
    }
    return text;
}

MetafRecord recordAsUtf8(const MetafRecord& record) {
    MetafRecord utf8 = record;
    for (std::string* text : {&utf8.Station, &utf8.DateText, &utf8.TimeText, &utf8.DirectionText,
                              &utf8.Visibility, &utf8.Weather, &utf8.Clouds}) {
        *text = latin1ToUtf8(*text);
    }
    return utf8;
}

DecodedReport decodeReportText(std::string_view reportText, UtcDate today) {
    // Record and Metaf both come from this one cleaned copy, so the text kept is the text decoded.
    const std::string decodable = decodableReportText(reportText);
    DecodedReport decoded;
    decoded.Record = recordAsUtf8(DecodeMetaf(decodable, today, decoded.TemperatureRead));
    decoded.Metaf = latin1ToUtf8(decodable);
    return decoded;
}

DecodedReport decodeReportText(std::string_view reportText) {
    return decodeReportText(reportText, currentUtcDate());
}

// DateText takes its month and year from the current UTC date, whatever day the text was stored.
MetafRecord decodeStoredReport(std::string_view storedText) {
    return recordAsUtf8(DecodeMetaf(utf8ToLatin1(storedText)));
}
