/*
 * Does the station's text and number work without touching sockets or windows. Arriving bytes go
 * through appendToReply until the status is no longer Incomplete, and reportTextFromReply then
 * cuts the report out of the same text. Both rely on the same tests for an error page and for the
 * report's end, so they agree on when a reply is usable. The caller owns the reply text, and
 * nothing is remembered between calls.
 */
#include "station/station_logic.h"

#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr std::string_view HeaderEnd = "\r\n\r\n";
// The header's end, then the date line: 16 characters and a line feed.
constexpr std::size_t ReportOffset = HeaderEnd.size() + 17;

// Plain ASCII ranges, so the result doesn't depend on the locale and accented letters fail.
bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    // std::search finds an empty part in any text. Without this test an empty morning designator
    // would match every time and turn hour 12 into 0.
    if (part.empty()) {
        return false;
    }
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) { return upper(a) == upper(b); });
    return found != text.end();
}

std::string decimalText(double value, std::string_view decimalSeparator) {
    std::array<char, 64> buffer{};
    // Fifteen significant digits hide binary rounding, and trailing zeros are dropped: 13.0 gives
    // "13". The longest such text is far shorter than the buffer, so the error code is not looked
    // at.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 15);
    std::string text(buffer.data(), result.ptr);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

bool isDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// The code of a first line "HTTP/1.0 404 Not Found" (the version's digits, one
// blank, three digits, then a blank or the line's end), once that line has
// arrived; no value for a reply whose first line is no status line.
std::optional<int> statusCode(std::string_view replyText) {
    const auto lineEnd = replyText.find('\n');
    if (lineEnd == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view line = replyText.substr(0, lineEnd);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    constexpr std::string_view Protocol = "HTTP/";
    if (!line.starts_with(Protocol)) {
        return std::nullopt;
    }
    std::size_t at = Protocol.size();
    const auto digits = [&] {
        const std::size_t first = at;
        while (at < line.size() && isDigitChar(line[at])) {
            ++at;
        }
        return at > first;
    };
    if (!digits()) {
        return std::nullopt;
    }
    if (at < line.size() && line[at] == '.') {
        ++at;
        if (!digits()) {
            return std::nullopt;
        }
    }
    // The length is tested first, which keeps the indexes after it inside the line. "HTTP/1.0 404"
    // passes with nothing behind the code, "HTTP/1.0 4040" does not.
    if (line.size() < at + 4 || line[at] != ' ' || !isDigitChar(line[at + 1]) ||
        !isDigitChar(line[at + 2]) || !isDigitChar(line[at + 3]) ||
        (line.size() > at + 4 && line[at + 4] != ' ')) {
        return std::nullopt;
    }
    return (line[at + 1] - '0') * 100 + (line[at + 2] - '0') * 10 + (line[at + 3] - '0');
}

// A reply that says it is no station file: a 404, a 500, a redirect.
bool isErrorPage(std::string_view replyText) {
    const auto code = statusCode(replyText);
    // No code means no error page: a reply without a status line is still searched for a report.
    return code && (*code < 200 || *code > 299);
}

// Where the report line's own line feed stands, once it has arrived.
std::optional<std::size_t> reportLineEnd(std::string_view replyText) {
    const auto headerEnd = replyText.find(HeaderEnd);
    if (headerEnd == std::string_view::npos) {
        return std::nullopt;
    }
    // Starting past the date line keeps its line feed from being taken for the report's. With the
    // header's end at 100 the search starts at 121; a start beyond the text finds nothing, so a
    // short reply counts as unfinished.
    const auto end = replyText.find('\n', headerEnd + ReportOffset);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return end;
}

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::optional<std::string> observationRequest(std::string_view host, std::string_view stationCode) {
    // The code goes into the request line as it is, where a blank, a slash or a line break would
    // change the request's meaning.
    if (stationCode.empty() ||
        !std::all_of(stationCode.begin(), stationCode.end(), isLetterOrDigit)) {
        return std::nullopt;
    }
    std::string request = "GET ";
    request += "http://";
    request += host;
    request += "/pub/data/observations/metar/stations/";
    request += stationCode;
    request += ".TXT";
    request += " HTTP/1.0\r\n";
    request += "Accept: */*\r\n";
    request += "Accept: text/html\r\n";
    request += "\r\n";
    return request;
}

ReplyStatus appendToReply(std::string& replyText, std::string_view arrived) {
    // At most ReplyLimit + 1 characters are kept; the extra one lets replyStatus see that the
    // limit was passed. The min stops the unsigned subtraction from wrapping when the text is
    // already longer.
    const std::size_t room = ReplyLimit + 1 - std::min(replyText.size(), ReplyLimit + 1);
    replyText.append(arrived.substr(0, room));
    return replyStatus(replyText);
}

ReplyStatus replyStatus(std::string_view replyText) {
    // Completeness is judged before size, so a report whose line feed is the last character kept
    // still counts.
    if (isErrorPage(replyText) || reportLineEnd(replyText)) {
        return ReplyStatus::Complete;
    }
    return replyText.size() > ReplyLimit ? ReplyStatus::TooLong : ReplyStatus::Incomplete;
}

std::optional<std::string> reportTextFromReply(std::string_view replyText) {
    if (isErrorPage(replyText)) {
        return std::nullopt;
    }
    const auto end = reportLineEnd(replyText);
    if (!end) {
        return std::nullopt;
    }
    // This find can't fail, since reportLineEnd has already found the same header end. The report
    // keeps its line feed: start 121 and end 160 give 40 characters.
    const std::size_t start = replyText.find(HeaderEnd) + ReportOffset;
    std::string report(replyText.substr(start, *end + 1 - start));
    if (report == "\n" || report == "\r\n") {
        return std::nullopt;
    }
    return report;
}

std::optional<std::string> localClockText(std::string_view timeText,
                                          std::string_view morningDesignator) {
    // "2:05:09 PM" has its colons at 1 and 4, which gives hour "2", minutes "05" and seconds "09",
    // and the result "14:05:09".
    const auto firstColon = timeText.find(':');
    if (firstColon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto secondColon = timeText.find(':', firstColon + 1);
    if (secondColon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string hourText(timeText.substr(0, firstColon));
    const std::string_view minuteText =
        timeText.substr(firstColon + 1, secondColon - firstColon - 1);
    // As many second digits as minute digits: what follows them is the designator.
    const std::string_view secondText = timeText.substr(secondColon + 1, minuteText.size());

    // An hour that is no number is passed on unchanged. Hour 12 is left out of the PM case, since
    // noon is already right and adding 12 would give 24.
    if (const auto hour = parseNumber(hourText)) {
        if (containsIgnoringCase(timeText, "PM") && *hour < 12) {
            hourText = decimalText(*hour + 12, ".");
        } else if (containsIgnoringCase(timeText, morningDesignator) && *hour == 12) {
            // Not `= "0"`: g++ 12 at -O3 warns of an overlap that is not there.
            hourText.assign(1, '0');
        }
    }
    std::string text = hourText;
    text += ':';
    text += minuteText;
    text += ':';
    text += secondText;
    return text;
}

std::string zuluClockText(int hour, int minute, int second) {
    std::array<char, 32> buffer{};
    // Only the hour goes without a leading zero: 7, 5 and 9 give "7:05:09".
    std::snprintf(buffer.data(), buffer.size(), "%d:%02d:%02d", hour, minute, second);
    return buffer.data();
}

std::string countdownCaption(std::string_view itemText, int tickCount) {
    std::string caption(itemText);
    caption += " - ";
    // Tick 3 shows 7; a count above 10 would show a negative number.
    caption += std::to_string(10 - tickCount);
    caption += " secondes...";
    return caption;
}

std::optional<std::int16_t> nextPollIndex(std::int16_t pollIndex, int itemCount) {
    if (itemCount <= 0) {
        return std::nullopt;
    }
    // The sum is an int, so the largest 16-bit index doesn't overflow. With three items 2 wraps to
    // 0, and so does an index left beyond the end of a list that has become shorter.
    const int next = pollIndex + 1;
    return static_cast<std::int16_t>(next > itemCount - 1 ? 0 : next);
}

std::uint16_t localPortFromDraw(double r) {
    // 0.37 gives step 3 and port 94. The clamp holds a draw of exactly 1.0 at step 9, so ports run
    // from 91 to 100; the conversion comes before it, so r * 10 must fit an int.
    const int step = std::clamp(static_cast<int>(r * 10), 0, 9);
    return static_cast<std::uint16_t>(91 + step);
}

std::uint16_t drawLocalPort() {
    // Each call seeds its own generator from the clock, so calls share no state.
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return localPortFromDraw(uniform(generator));
}

std::string reportTimeText(const MetafRecord& report) {
    return report.DateText + " - " + report.TimeText;
}

std::string speedText(std::int16_t speed, std::string_view decimalSeparator) {
    constexpr double KilometresPerKnot = 1.852;
    std::string text = "Speed : ";
    text += std::to_string(speed);
    text += " Kt (";
    // A speed of 10 reads "10 Kt (18.52 km/h)."; the separator affects only this converted value.
    text += decimalText(speed * KilometresPerKnot, decimalSeparator);
    text += " km/h).";
    return text;
}

std::string directionText(std::string_view direction) {
    std::string text = "Direction : ";
    text += direction;
    text += "°";
    return text;
}

std::string windCaption(std::string_view itemText) {
    std::string caption = "Wind : ";
    caption += itemText;
    return caption;
}

std::string noReportCaption(std::string_view itemText) {
    std::string caption(NoReportText);
    caption += " : ";
    caption += itemText;
    return caption;
}

std::string trayText(std::string_view itemText, std::string_view compassText,
                     std::string_view forceText) {
    std::string whole(itemText);
    whole += "\r\n";
    whole += compassText;
    whole += ' ';
    whole += forceText;
    // Only blanks are trimmed, not line ends: with both wind texts empty the joining blank goes,
    // but the line break after the item stays.
    return std::string(trimBlanks(whole));
}

std::string tipRefreshText(std::string_view caption) {
    // The line end is added after the trim, so a caption that already ends in one gets a second.
    return std::string(trimBlanks(caption)) + "\r\n";
}
