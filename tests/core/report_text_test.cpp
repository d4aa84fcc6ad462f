#include "core/latin1.h"
#include "core/report_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(Latin1, EveryByteIsTheCharacterOfItsNumber) {
    const struct {
        std::string latin1;
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"LFLL 161500Z", "LFLL 161500Z"},
        {"A\xE9roport", "Aéroport"},
        {"Z\xFCrich \xB0", "Zürich °"},
        {"\xFF", "ÿ"},
        {"\x80\x9F", "\xC2\x80\xC2\x9F"},
        {"a\0b"s, "a\0b"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(latin1ToUtf8(c.latin1), c.utf8) << c.utf8;
        EXPECT_EQ(utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
    }
}

TEST(Latin1, WhatLatinOneCannotHoldBecomesAQuestionMark) {
    const struct {
        std::string utf8;
        std::string latin1;
    } cases[] = {
        {"€", "?"},                   // U+20AC
        {"a😀b", "a?b"},               // four bytes, one character
        {"→x", "?x"},                 // three bytes
        {"\xE9t\xE9", "?t?"},         // Latin-1 bytes are no UTF-8
        {"\xC3", "?"},                // cut short
        {"\xC0\xAF", "??"},           // overlong
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // past U+10FFFF
        {"\x80", "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
    }
}

TEST(ReportText, ControlCharactersOtherThanLineEndsAndTabBecomeQuestionMarks) {
    EXPECT_EQ(decodableReportText("A\0B\x1B[2J\x7F\x85\x9F\xA0\xE9\r\n\tZ\x01\x1F"s),
              "A?B?[2J???\xA0\xE9\r\n\tZ??");
    EXPECT_EQ(decodableReportText(""), "");
}

TEST(ReportText, DecodedAsEightBitTextAndGivenOnInUtf8) {
    const UtcDate today{2003, 12, 16};
    // Positions count bytes: the Latin-1 letters of the visibility group are
    // its first two characters.
    const DecodedReport decoded =
        decodeReportText("LFLL 161500Z 27012KT \xE9\xE9SM FEW040 08/02 Q1021 \x1B\0\n"s, today);
    EXPECT_EQ(decoded.Record.Visibility, "éé Statut Miles");
    EXPECT_EQ(decoded.Record.Speed, 12);
    EXPECT_EQ(decoded.Record.Pressure, 1021);
    EXPECT_EQ(decoded.Record.DateText, "16/12/2003");
    EXPECT_EQ(decoded.Metaf, "LFLL 161500Z 27012KT ééSM FEW040 08/02 Q1021 ??\n");

    // A station code and a wind group the decoder copies as they stand.
    const DecodedReport odd = decodeReportText("L\xC9LL 161500Z \xB0\x31\x32\x31\x32KT\n", today);
    EXPECT_EQ(odd.Record.Station, "LÉLL");
    EXPECT_EQ(odd.Record.DirectionText, "°12");
    EXPECT_EQ(odd.Record,
              recordAsUtf8(DecodeMetaf("L\xC9LL 161500Z \xB0\x31\x32\x31\x32KT\n", today)));
}

TEST(ReportText, SaysWhetherATemperatureWasRead) {
    const UtcDate today{2003, 12, 16};
    EXPECT_TRUE(
        decodeReportText("LFLL 161500Z 27012KT 9999 FEW040 00/M02 Q1021\n", today).TemperatureRead);
    const DecodedReport none = decodeReportText("LFPG 161750Z 22013KT 9999 FEW016 Q1015", today);
    EXPECT_FALSE(none.TemperatureRead);
    EXPECT_EQ(none.Record.Pressure, 1015);
}

TEST(ReportText, AStoredReportIsDecodedAsTheEightBitTextItCameAs) {
    // What the database holds is UTF-8: one letter, two bytes, is one character
    // for the decoder again.
    const MetafRecord stored = decodeStoredReport("L\xC3\x89LL 161500Z 27012KT ééSM FEW040");
    EXPECT_EQ(stored.Station, "LÉLL");
    EXPECT_EQ(stored.Visibility, "éé Statut Miles");
    EXPECT_EQ(stored.Speed, 12);
    // A byte that was never UTF-8 (a row stored long ago) is a "?".
    EXPECT_EQ(decodeStoredReport("LFLL 161500Z 27012KT \xE9\xE9SM").Visibility, "?? Statut Miles");
}

} // namespace
