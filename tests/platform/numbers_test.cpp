/*
 * These tests fix how text becomes a number, how a number is rounded, and how both feed the
 * conversions to 16 and 32 bits. Parsing and converting answer with an empty optional instead of
 * throwing, so most cases are tables of an input and the exact answer expected. The later groups
 * cover long digit strings, values no double can hold, and padding to two digits.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(Numbers, WhatReadsAsANumber) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"9999", 9999},
        {"0800", 800},
        {"+12", 12},
        {"-3.5", -3.5},
        {" 1016\n", 1016},
        {"1016\r\n", 1016},
        {"\t7 ", 7},
        {"5.", 5},
        {".5", 0.5},
        {"", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"1e3", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12KT", std::nullopt},
        {"///", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {"0x10", std::nullopt},
    };
    // The comparison is between optionals, so text that is no number must give nullopt; a 0 in its
    // place would fail.
    for (const auto& c : cases) {
        EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Numbers, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        double rounded;
    } cases[] = {{2.5, 2}, {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                 {1.5, 2}, {9.72, 10}, {2.49, 2},  {-0.4, 0},  {1012.5, 1012}};
    // A tie goes to the even side whatever the sign: 1012.5 gives 1012 and -3.5 gives -4. For -0.4
    // the sign of the zero goes unchecked, since -0.0 equals 0.
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
    }
}

TEST(Numbers, WholeNumberConversionsFailOutsideTheirRange) {
    EXPECT_EQ(toInt16("32767"), 32767);
    EXPECT_EQ(toInt16("-32768"), -32768);
    // Rounding comes before the range check: 32767.4 rounds to 32767 and fits, while 32767.5 ties
    // to the even 32768 and does not.
    EXPECT_EQ(toInt16("32767.4"), 32767);
    EXPECT_EQ(toInt16("32767.5"), std::nullopt);
    EXPECT_EQ(toInt16("32768"), std::nullopt);
    EXPECT_EQ(toInt16("-32769"), std::nullopt);
    EXPECT_EQ(toInt16("2.5"), 2);
    EXPECT_EQ(toInt16("KT"), std::nullopt);
    EXPECT_EQ(toInt16(std::nan("")), std::nullopt);
    EXPECT_EQ(toInt32("2147483647"), 2147483647);
    EXPECT_EQ(toInt32("2147483648"), std::nullopt);
    EXPECT_EQ(toInt32(1e300), std::nullopt);
}

} // namespace

namespace {

// Digit strings up to 15 digits take a path of their own; longer ones and
// decimals go through from_chars. Both must agree.
TEST(Numbers, LongDigitStringsReadExactly) {
    // This has exactly 15 digits and the next has 16, one on each side of the switch. Both values
    // lie below 2 to the 53rd, so a double holds them exactly and equality is a fair check.
    EXPECT_EQ(parseNumber("123456789012345"), 123456789012345.0);
    EXPECT_EQ(parseNumber("1234567890123456"), 1234567890123456.0);
    // Leading zeros make this longer than 15 characters although its value has only four digits.
    EXPECT_EQ(parseNumber("000000000000000000001016"), 1016.0);
    EXPECT_EQ(toInt16("00032767"), 32767);
    EXPECT_EQ(toInt16("-0"), 0);
}

} // namespace

namespace {

// Beyond a double: still a number, but no whole-number conversion takes it.
TEST(Numbers, DigitStringsBeyondADoubleReadAsNumbersOutOfRange) {
    // The largest double is about 1.8e308, so 400 nines overflow it.
    const std::string nines(400, '9');
    for (const std::string& text : {nines, "-" + nines, nines + ".5", " " + nines + "\r\n"}) {
        const auto number = parseNumber(text);
        ASSERT_TRUE(number) << text;
        EXPECT_TRUE(std::isinf(*number)) << text;
        EXPECT_EQ(toInt16(text), std::nullopt) << text;
        EXPECT_EQ(toInt32(text), std::nullopt) << text;
    }
    // The loop accepts either infinity; this checks that the minus sign survives.
    EXPECT_EQ(parseNumber("-" + nines), -std::numeric_limits<double>::infinity());
    // Too small rather than too large: 0.
    EXPECT_EQ(parseNumber("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(toInt16("0." + std::string(400, '0') + "1"), 0);
}

} // namespace

namespace {

TEST(Numbers, TwoDigits) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "00"}, {5, "05"}, {9, "09"}, {10, "10"}, {31, "31"}, {2024, "2024"}};
    // Two digits are a minimum and not a limit: 5 gains a zero, and 2024 comes back whole.
    for (const auto& c : cases) {
        EXPECT_EQ(twoDigits(c.value), c.text) << c.value;
    }
}

} // namespace
