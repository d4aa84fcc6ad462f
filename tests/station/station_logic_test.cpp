/*
 * Calls the station's text and polling functions with literal input and compares the exact result.
 * Many tests walk a table of cases and stream the input or count into the failure message, so a
 * failing row can be told from its neighbours. The reply functions work on one string:
 * appendToReply grows it piece by piece and returns its status, and reportTextFromReply cuts the
 * report line out of it. The tests share no state but the constant Report.
 */
#include "station/settings.h"
#include "station/station_logic.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Has no line end of its own, because the reply cases add "\n", "\r\n" or nothing to decide
// whether the line counts as whole.
const std::string Report = "LFLY 161500Z 27012KT 9999 FEW040 08/02 Q1021";

// --- settings ---

TEST(StationSettings, ObservationServerAndPort) {
    const StationSettings settings;
    EXPECT_EQ(settings.ObservationHost, "tgftp.nws.noaa.gov");
    EXPECT_EQ(settings.ObservationPort, 80);
}

// --- request ---

TEST(ObservationRequest, TheStationFileWithAnAbsoluteUri) {
    EXPECT_EQ(observationRequest("tgftp.nws.noaa.gov", "ABCD"),
              "GET http://tgftp.nws.noaa.gov/pub/data/observations/metar/stations/ABCD.TXT "
              "HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n");
    // Lower case letters and digits are accepted and go into the path unchanged.
    EXPECT_EQ(observationRequest("h", "k1g4"),
              "GET http://h/pub/data/observations/metar/stations/k1g4.TXT HTTP/1.0\r\n"
              "Accept: */*\r\nAccept: text/html\r\n\r\n");
}

// The code is pasted into the request path, so a blank, slash, dot or line break in it could
// change the path or add header lines. Such a code gives nullopt instead of a request, and so does
// an empty one.
TEST(ObservationRequest, OnlyLettersAndDigitsMakeARequest) {
    // The zero byte case passes its length of 4, since a plain literal would stop at "LF" and test
    // another code. The bytes C3 89 are one accented letter in UTF-8, which does not count as a
    // letter here.
    for (const std::string& code :
         std::vector<std::string>{"", "LF H", "LFTH\r\nHost: evil", "../../etc", "LFTH.TXT?",
                                  "LFT\xC3\x89", std::string("LF\0H", 4), "LFTH\n"}) {
        EXPECT_FALSE(observationRequest("h", code).has_value()) << code;
    }
}

// --- reply ---

struct ReplyCase {
    std::string reply;
    ReplyStatus status;
    // Empty both while the reply is incomplete and when a complete reply holds no report, so the
    // status is needed to tell the two apart.
    std::optional<std::string> report;
};

TEST(Reply, StatusAndReportText) {
    const std::string header = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
    const std::string date = "2003/12/16 15:00\n";
    // Its first line is 17 bytes with the line feed, as long as the date line. The heading
    // therefore stands where a report would, and a cut that ignored the 404 would return it.
    const std::string page = "<html>0123456789\n<h1>Not Found</h1>\n</html>\n";
    // An error status completes the reply as soon as its line has ended, even before the blank
    // line, while the 204 still waits for a report. "4040" is not a three-digit status, so that
    // reply is cut like a station file.
    const std::vector<ReplyCase> cases = {
        {"", ReplyStatus::Incomplete, std::nullopt},
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n", ReplyStatus::Incomplete, std::nullopt},
        {"HTTP/1.0 200 OK\n\n" + date + Report + "\n", ReplyStatus::Incomplete, std::nullopt},
        {header + date + Report + "\n", ReplyStatus::Complete, Report + "\n"},
        {header + date + Report + "\r\n", ReplyStatus::Complete, Report + "\r\n"},
        // the report line is whole only with its own line feed
        {header + date + Report, ReplyStatus::Incomplete, std::nullopt},
        {header + date + "L", ReplyStatus::Incomplete, std::nullopt},
        {header + date, ReplyStatus::Incomplete, std::nullopt},
        {header + "2003/12/16 15", ReplyStatus::Incomplete, std::nullopt},
        {header, ReplyStatus::Incomplete, std::nullopt},
        // what follows the report line is not part of it
        {header + date + Report + "\n" + std::string(500, 'x'), ReplyStatus::Complete,
         Report + "\n"},
        {header + date + "A\r\n\r\nB\n", ReplyStatus::Complete, "A\r\n"},
        // an empty report line holds no observation
        {header + date + "\n", ReplyStatus::Complete, std::nullopt},
        {header + date + "\r\n" + Report + "\n", ReplyStatus::Complete, std::nullopt},
        // a status other than 2xx is no station file, whatever its body holds
        {"HTTP/1.0 404 Not Found\r\n\r\n" + page, ReplyStatus::Complete, std::nullopt},
        {"HTTP/1.1 500 Internal Server Error\r\n", ReplyStatus::Complete, std::nullopt},
        {"HTTP/1.0 301 Moved Permanently\r\nLocation: http://x/\r\n\r\n", ReplyStatus::Complete,
         std::nullopt},
        {"HTTP/1.0 304\r\n\r\n", ReplyStatus::Complete, std::nullopt},
        {"HTTP/1.0 404 Not Found", ReplyStatus::Incomplete, std::nullopt},
        {"HTTP/1.1 204 No Content\r\n\r\n", ReplyStatus::Incomplete, std::nullopt},
        {"HTTP/1.1 203 Non-Authoritative\r\n\r\n" + date + Report + "\n", ReplyStatus::Complete,
         Report + "\n"},
        {"HTTP/1.1 200\r\n\r\n" + date + Report + "\n", ReplyStatus::Complete, Report + "\n"},
        // no status line: cut as a station file
        {"\r\n\r\n" + date + Report + "\n", ReplyStatus::Complete, Report + "\n"},
        {"HTTP/1.0 4040 x\r\n\r\n" + date + Report + "\n", ReplyStatus::Complete, Report + "\n"},
        {"HTTP/x 404 x\r\n\r\n" + date + Report + "\n", ReplyStatus::Complete, Report + "\n"},
        {"Status: 404\r\n\r\n" + date + Report + "\n", ReplyStatus::Complete, Report + "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replyStatus(c.reply), c.status) << c.reply;
        EXPECT_EQ(reportTextFromReply(c.reply), c.report) << c.reply;
    }
}

// The first two pieces split the blank line after the headers between them, so the end of the
// headers must be looked for in the joined string, not in the newest piece.
TEST(Reply, AppendingStopsPastTheBound) {
    std::string reply;
    EXPECT_EQ(appendToReply(reply, "HTTP/1.0 200 OK\r\n"), ReplyStatus::Incomplete);
    EXPECT_EQ(appendToReply(reply, "\r\n2003/12/16 15:00\nLFLY 161500Z"), ReplyStatus::Incomplete);
    EXPECT_EQ(appendToReply(reply, " 27012KT\n"), ReplyStatus::Complete);
    EXPECT_EQ(reportTextFromReply(reply), "LFLY 161500Z 27012KT\n");

    // At the bound the reply still waits for its line feed; one byte more ends it.
    std::string exact = "HTTP/1.0 200 OK\r\n\r\n";
    // Fills the reply to exactly ReplyLimit bytes without a line feed after the headers. The
    // single "\n" that follows completes it, which shows that the date is not found by a line feed
    // of its own.
    exact += std::string(ReplyLimit - exact.size(), 'x');
    std::string atBound;
    EXPECT_EQ(appendToReply(atBound, exact), ReplyStatus::Incomplete);
    EXPECT_EQ(appendToReply(atBound, "\n"), ReplyStatus::Complete);
    std::string pastBound = exact;
    // Two bytes arrive but one is kept past the limit, so the "x" takes that place, the line feed
    // is dropped and the report line never ends.
    EXPECT_EQ(appendToReply(pastBound, "x\n"), ReplyStatus::TooLong);

    // A report line that came whole is processed, however much follows it.
    std::string flood = "HTTP/1.0 200 OK\r\n\r\n2003/12/16 15:00\n" + Report + "\n";
    // The string keeps ReplyLimit + 1 bytes, however large the piece. The report line lies within
    // them, and being whole it outranks the excess length.
    EXPECT_EQ(appendToReply(flood, std::string(10 * 1024 * 1024, 'x')), ReplyStatus::Complete);
    EXPECT_EQ(flood.size(), ReplyLimit + 1);
    EXPECT_EQ(reportTextFromReply(flood), Report + "\n");

    std::string endless;
    const std::string chunk(10000, 'x');
    ReplyStatus status = ReplyStatus::Incomplete;
    // Twenty pieces make 200000 bytes, which is beyond the limit.
    for (int i = 0; i < 20; ++i) {
        status = appendToReply(endless, chunk);
    }
    EXPECT_EQ(status, ReplyStatus::TooLong);
    EXPECT_EQ(endless.size(), ReplyLimit + 1);
    // Once past the bound the string takes no more bytes, so a late blank line cannot change the
    // status.
    EXPECT_EQ(appendToReply(endless, "\r\n\r\n"), ReplyStatus::TooLong);
    EXPECT_EQ(endless.size(), ReplyLimit + 1);
}

// --- clocks, countdown, polling order, local port ---

TEST(Clock, LocalTimeFromTheSystemsTimeText) {
    struct Case {
        std::string timeText;
        std::string morning;
        std::optional<std::string> local;
    };
    // A time without a marker comes back unchanged, with its leading zero if it has one. An
    // afternoon hour gains 12, so 9 becomes 21, but 12 PM stays 12 and 12 AM becomes a single 0.
    // Markers match in either case and with or without a blank before them. A text without seconds
    // gives nullopt.
    const std::vector<Case> cases = {
        {"14:05:09", "AM", "14:05:09"},    {"09:05:09", "AM", "09:05:09"},
        {"9:05:09 PM", "AM", "21:05:09"},  {"9:05:09 pm", "am", "21:05:09"},
        {"12:30:00 PM", "AM", "12:30:00"}, {"12:30:00 AM", "AM", "0:30:00"},
        {"12:30:00 am", "AM", "0:30:00"},  {"9:05:09 AM", "AM", "9:05:09"},
        {"11:59:59 PM", "AM", "23:59:59"}, {"12:00:00", "", "12:00:00"},
        {"9:05:09PM", "AM", "21:05:09"},   {"14:05", "AM", std::nullopt},
        {"", "AM", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localClockText(c.timeText, c.morning), c.local) << c.timeText;
    }
}

// The hour is not padded, while minutes and seconds have two digits.
TEST(Clock, ZuluIsTheUtcClock) {
    EXPECT_EQ(zuluClockText(19, 5, 9), "19:05:09");
    EXPECT_EQ(zuluClockText(2, 5, 9), "2:05:09");
    EXPECT_EQ(zuluClockText(0, 0, 0), "0:00:00");
    EXPECT_EQ(zuluClockText(23, 59, 59), "23:59:59");
}

// The number shown is 10 less the count: 1 gives 9 and 10 gives 0. It is not held at zero, so 11
// gives -1.
TEST(Countdown, CaptionCountsDownToTheNextPoll) {
    EXPECT_EQ(countdownCaption("   Lyon - Bron", 1), "   Lyon - Bron - 9 secondes...");
    EXPECT_EQ(countdownCaption(" * Nice - Côte d'Azur", 10),
              " * Nice - Côte d'Azur - 0 secondes...");
    EXPECT_EQ(countdownCaption("x", 11), "x - -1 secondes...");
}

TEST(PollingOrder, RoundRobinFromPositionOne) {
    struct Case {
        int items;
        std::vector<int> order; // the start-up fetch, then the polls
    };
    const std::vector<Case> cases = {
        {3, {2, 1, 2, 0, 1, 2, 0}}, // preferred airport at position 2
        {1, {0, 0, 0, 0}},
        {2, {0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        // Polling starts from index 0 whatever the start-up fetch was, so with three airports the
        // first poll takes 1, then 2, then 0.
        std::int16_t pollIndex = 0;
        // The start-up fetch does not come from nextPollIndex, so it is copied from the expected
        // order.
        std::vector<int> order = {c.order.front()};
        while (order.size() < c.order.size()) {
            // Can be dereferenced because the cases have at least one airport; an empty list gives
            // nullopt, as checked below.
            pollIndex = *nextPollIndex(pollIndex, c.items);
            order.push_back(pollIndex);
        }
        EXPECT_EQ(order, c.order) << c.items << " airports";
    }
    EXPECT_EQ(nextPollIndex(0, 0), std::nullopt);
    EXPECT_EQ(nextPollIndex(4, 2), 0) << "a list that shrank starts over";
}

// The port is 91 plus the whole part of ten times the draw: 0.0999 gives 91 + 0, 0.1 gives 91 + 1
// and 0.95 gives 91 + 9. The draw must stay below 1, or the result would pass 100.
TEST(LocalPort, FromNinetyOneToOneHundred) {
    EXPECT_EQ(localPortFromDraw(0.0), 91);
    EXPECT_EQ(localPortFromDraw(0.0999), 91);
    EXPECT_EQ(localPortFromDraw(0.1), 92);
    EXPECT_EQ(localPortFromDraw(0.95), 100);
    EXPECT_EQ(localPortFromDraw(0.9999999), 100);
    std::set<std::uint16_t> drawn;
    for (int i = 0; i < 200; ++i) {
        drawn.insert(drawLocalPort());
    }
    // The set is ordered, so its first and last elements are the smallest and largest port drawn.
    EXPECT_GE(*drawn.begin(), 91);
    EXPECT_LE(*drawn.rbegin(), 100);
}

// --- panel texts ---

TEST(Panel, SpeedInKnotsAndKilometresPerHour) {
    struct Case {
        std::int16_t speed;
        std::string separator;
        std::string text;
    };
    // One knot is 1.852 km/h, so 12 gives 22.224. Trailing zeros are dropped, as in 46.3 for 25,
    // and the separator replaces the decimal point. The largest 16-bit speed must still print in
    // full, without an exponent.
    const std::vector<Case> cases = {
        {12, ".", "Speed : 12 Kt (22.224 km/h)."},
        {3, ".", "Speed : 3 Kt (5.556 km/h)."},
        {-3, ".", "Speed : -3 Kt (-5.556 km/h)."}, // a variable wind
        {0, ".", "Speed : 0 Kt (0 km/h)."},
        {5, ".", "Speed : 5 Kt (9.26 km/h)."},
        {25, ".", "Speed : 25 Kt (46.3 km/h)."},
        {12, ",", "Speed : 12 Kt (22,224 km/h)."},
        {32767, ".", "Speed : 32767 Kt (60684.484 km/h)."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(speedText(c.speed, c.separator), c.text);
    }
}

TEST(Panel, TextsOfTheRecord) {
    MetafRecord report;
    report.DateText = "16/12/2003";
    report.TimeText = "15:00";
    EXPECT_EQ(reportTimeText(report), "16/12/2003 - 15:00");
    EXPECT_EQ(directionText("270"), "Direction : 270°");
    EXPECT_EQ(directionText("0"), "Direction : 0°");
    EXPECT_EQ(windCaption("   Lyon - Bron"), "Wind :    Lyon - Bron");
}

// Blanks inside the name stay. With direction and force both empty, the blank that would join them
// goes too, and the text ends at the line break.
TEST(Panel, TrayTextLosesTheBlanksAtBothEnds) {
    EXPECT_EQ(trayText("   Lyon - Bron", "Ouest", "Force 4"), "Lyon - Bron\r\nOuest Force 4");
    EXPECT_EQ(trayText(" * Nice - Côte d'Azur", "Nord", "Force 2 / Force 6"),
              "* Nice - Côte d'Azur\r\nNord Force 2 / Force 6");
    EXPECT_EQ(trayText("   Lyon - Bron", "", ""), "Lyon - Bron\r\n");
}

TEST(TrayTip, RefreshTextIsTheTrimmedCaptionAndALineBreak) {
    EXPECT_EQ(tipRefreshText("  * Lyon - Bron\r\nWest Force 3  "),
              "* Lyon - Bron\r\nWest Force 3\r\n");
    EXPECT_EQ(tipRefreshText("   "), "\r\n");
    // Only blanks are trimmed, as the caption's own line break must stay.
    EXPECT_EQ(tipRefreshText("\tLyon\r\n"), "\tLyon\r\n\r\n");
}

} // namespace
