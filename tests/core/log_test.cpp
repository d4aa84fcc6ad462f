/*
 * Checks the format of a log line and the file that log lines go to. The logLine tests compare the
 * whole text for a fixed date and time. The WriteLog tests first make a fresh folder the current
 * one, because WriteLog is given no path. Their stamp is not known in advance, so they look at
 * line ends and message ends only.
 */
#include "core/log.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps every \r\n as it was written, which the callers search for. A file that did
// not open gives an empty string, so the caller's check for a first line end fails.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Log, LineHasDayFirstDateAndTwentyFourHourTime) {
    EXPECT_EQ(logLine({2003, 12, 17, 10, 3, 27}, "Zarvo Starting"),
              "17/12/2003 10:03:27 Zarvo Starting\r\n");
    EXPECT_EQ(logLine({2026, 1, 5, 23, 0, 9}, "x"), "05/01/2026 23:00:09 x\r\n");
    // Exactly midnight leaves out the time and its blank; one second later, the time is shown
    // again.
    EXPECT_EQ(logLine({2026, 1, 5, 0, 0, 0}, "x"), "05/01/2026 x\r\n");
    EXPECT_EQ(logLine({2026, 1, 5, 0, 0, 1}, "x"), "05/01/2026 00:00:01 x\r\n");
    EXPECT_EQ(logLine({2026, 1, 5, 12, 0, 0}, ""), "05/01/2026 12:00:00 \r\n");
}

TEST(Log, ControlCharactersOfAMessageAreWrittenAsQuestionMarks) {
    using namespace std::string_literals;
    const LocalDateTime when{2003, 12, 17, 10, 3, 27};
    const struct {
        std::string message;
        std::string written;
    } cases[] = {
        // A message cannot end its line early or forge the next one.
        {"Weather Received from x\r\n17/12/2003 10:03:28 Zarvo Terminated",
         "Weather Received from x??17/12/2003 10:03:28 Zarvo Terminated"},
        {"a\nb\rc\td", "a?b?c?d"},
        {"NUL \0 ESC \x1B[2J DEL \x7F"s, "NUL ? ESC ?[2J DEL ?"},
        // C1 controls, U+0080 to U+009F; U+00A0 and above stay.
        {"\xC2\x80\xC2\x9F\xC2\xA0", "??\xC2\xA0"},
        {"Nouvelle Aéroport enregistré Zürich € 😀", "Nouvelle Aéroport enregistré Zürich € 😀"},
        // A byte of no valid UTF-8 sequence.
        {"A\xE9roport \xC3", "A?roport ?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(logLine(when, c.message), "17/12/2003 10:03:27 " + c.written + "\r\n")
            << c.written;
    }
}

TEST(Log, AMessageWithLineBreaksIsOneLineOfTheFile) {
    const auto folder = test_support::freshFolder("log_one_line");
    // The test makes the log folder itself, since WriteLog does not create it and stays silent
    // without it.
    std::filesystem::create_directory(folder / "log");
    test_support::CurrentFolder here(folder);
    WriteLog("first\r\nforged");
    WriteLog("second");
    const std::string text = readFile(folder / "log" / "log.txt");
    const auto firstEnd = text.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_TRUE(text.substr(0, firstEnd).ends_with(" first??forged"));
    EXPECT_TRUE(text.ends_with(" second\r\n"));
    // The sum equals the size only when the second line end closes the file, so there are exactly
    // two lines. Were it missing, npos + 2 would wrap to 1 and the check would fail.
    EXPECT_EQ(text.find("\r\n", firstEnd + 2) + 2, text.size());
}

TEST(Log, AppendsUnderTheCurrentFoldersLogFolder) {
    const auto folder = test_support::freshFolder("log_appends");
    std::filesystem::create_directory(folder / "log");
    test_support::CurrentFolder here(folder);

    WriteLog("first");
    WriteLog("Nouvelle Aéroport enregistré Bron");
    const std::string text = readFile(folder / "log" / "log.txt");

    const auto firstEnd = text.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_TRUE(text.substr(0, firstEnd).ends_with(" first"));
    EXPECT_TRUE(text.ends_with(" Nouvelle Aéroport enregistré Bron\r\n"));
    EXPECT_EQ(text.find("\r\n", firstEnd + 2) + 2, text.size());
}

TEST(Log, IsSilentWithoutALogFolder) {
    const auto folder = test_support::freshFolder("log_silent");
    test_support::CurrentFolder here(folder);
    WriteLog("nowhere");
    EXPECT_FALSE(std::filesystem::exists(folder / "log"));
}

} // namespace
