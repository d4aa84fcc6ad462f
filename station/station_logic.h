#pragma once

#include "core/metaf.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The main road's rules as functions of plain data: the request and the reply
// of one fetch, the clocks and countdown of the tick, the polling order and the
// current-observation panel's texts.

// --- One fetch ---

// HTTP/1.0 with the absolute URI, two Accept lines and no other header. Only a
// code of letters and digits gives a request: any other byte would go into the
// request line as it stands (a CR LF in a code would add header lines).
std::optional<std::string> observationRequest(std::string_view host, std::string_view stationCode);

// A station file is well under 1 KiB; past this bound the exchange is given up.
inline constexpr std::size_t ReplyLimit = 64 * 1024;

enum class ReplyStatus {
    Incomplete, // the report line has not ended yet: wait for the next data event
    Complete,   // the reply can be processed: the report line has arrived whole, or
                // the reply's status line says it is no station file
    TooLong,    // more than ReplyLimit bytes without the report line: the exchange
                // ends as a failed connection
};

// Appends what arrived. The reply never holds more than ReplyLimit + 1 bytes,
// so a server that sends without end cannot grow it without limit.
ReplyStatus appendToReply(std::string& replyText, std::string_view arrived);
ReplyStatus replyStatus(std::string_view replyText);

// The report line of a station file: after the header's end (CR LF CR LF) and
// the file's 17-character date line ("2003/12/16 15:00" and a line feed), up to
// and with the report line's own line feed; what follows is not part of it.
// No value for a reply whose first line is an HTTP status line with a code
// other than 2xx (an error page), nor for one that has not yet brought that line
// feed, nor for an empty report line: none holds an observation (the decoder
// would give its built-in sample for an empty text). A reply without status
// line is cut all the same.
std::optional<std::string> reportTextFromReply(std::string_view replyText);

// --- The tick ---

// The local clock from the system's time text: hour, minutes and seconds as the
// text writes them, the hour put on 24 hours ("9:05:09 PM" gives "21:05:09",
// the morning's "12:30:00 AM" gives "0:30:00"). No value for a text without two ':'.
std::optional<std::string> localClockText(std::string_view timeText,
                                          std::string_view morningDesignator);

// The "Zulu" clock from the computer's UTC time: "2:05:09".
std::string zuluClockText(int hour, int minute, int second);

// The window caption between polls: "<item> - 9 secondes...".
std::string countdownCaption(std::string_view itemText, int tickCount);

// The list position the polling step fetches after pollIndex, round robin; no
// value for an empty list.
std::optional<std::int16_t> nextPollIndex(std::int16_t pollIndex, int itemCount);

// The local port of a fetch, 91 to 100, from r uniform in [0, 1).
std::uint16_t localPortFromDraw(double r);
// Draws it from a generator seeded by the clock.
std::uint16_t drawLocalPort();

// --- The current-observation panel ---

// "<date> - <time>"
std::string reportTimeText(const MetafRecord& report);

// "Speed : 12 Kt (22.224 km/h)." A knot is 1.852 km/h; the km/h figure has up
// to 15 significant digits and no trailing zeros. A variable wind's negative
// speed shows negative numbers.
std::string speedText(std::int16_t speed, std::string_view decimalSeparator = ".");

// "Direction : 270°"
std::string directionText(std::string_view direction);

// The main window's caption after a reply: "Wind : <item>".
std::string windCaption(std::string_view itemText);

// After a reply that held no report (an error page, a connection that ended
// before the report line's end, an empty report line): the main window's caption "Pas de relevé :
// <item>", and the second line of the tray text.
inline constexpr std::string_view NoReportText = "Pas de relevé";
std::string noReportCaption(std::string_view itemText);

// The tray window's caption (the tray tip): item, CR LF, compass name, a blank,
// Beaufort text, with the blanks at both ends of the whole removed.
std::string trayText(std::string_view itemText, std::string_view compassText,
                     std::string_view forceText);

// The tip refreshed from the tray form's caption: its blanks at both ends
// removed, then CR LF.
std::string tipRefreshText(std::string_view caption);
