#include "core/log.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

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
    EXPECT_EQ(logLine({2026, 1, 5, 0, 0, 0}, "x"), "05/01/2026 x\r\n");
    EXPECT_EQ(logLine({2026, 1, 5, 0, 0, 1}, "x"), "05/01/2026 00:00:01 x\r\n");
    EXPECT_EQ(logLine({2026, 1, 5, 12, 0, 0}, ""), "05/01/2026 12:00:00 \r\n");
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
