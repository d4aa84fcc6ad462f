/*
 * Checks the text side of the forecast without a window or a network. A page is first cut to its
 * working text, which is then walked into titled paragraphs with Celsius values added, and page
 * addresses are built from airport codes. Most tests run a table of inputs and print the failing
 * input beside the mismatch.
 */
#include "station/forecast_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The two characters before an "F" are read as the number, whatever stands before them. So 105F is
// taken as "05" and gives (5 - 32) * 5 / 9 = -15, 212F as "12" gives -11, and -5F as "-5" gives
// -21. Where they are no number, as before "Fog", the text stays as it is.
TEST(ConvertFahrenheit, AddsCelsiusBehindEveryTwoCharacterNumber) {
    const struct {
        const char* paragraph;
        const char* converted;
    } cases[] = {
        {"High 75F.", "High 75F(24)c."},
        {"Low 5F.", "Low 5F(-15)c."},
        {"Up to 105F", "Up to 105F(-15)c"},
        {"Partly cloudy. High 75F. Low 50F.", "Partly cloudy. High 75F(24)c. Low 50F(10)c."},
        {"Patchy Fog. High 60F.", "Patchy Fog. High 60F(16)c."},
        {" Fog. High 60F.", " Fog. High 60F."}, // its first F stands second: nothing more
        {"Low -5F", "Low -5F(-21)c"},
        {"Low 32F and 212F", "Low 32F(0)c and 212F(-11)c"},
        {"No temperature", "No temperature"},
        {"Fine 1.F", "Fine 1.F"},
        {"", ""},
        {"été 75F", "été 75F(24)c"}, // characters, not bytes, count for the position
        {"éF 75F", "éF 75F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertFahrenheit(c.paragraph), c.converted) << c.paragraph;
    }
}

// Two kinds of failure are kept apart: no start marker gives nullopt, while a start marker without
// an end tag after it gives an empty string. The markers are matched with their exact case, and
// both are part of the result.
TEST(ForecastWorkingText, RunsFromTheStartMarkerToTheEndTag) {
    const struct {
        const char* page;
        std::optional<std::string> working;
    } cases[] = {
        {"a<!--TEXT FORECAST-->x<p><!--ENDTEXT FORECAST-->z",
         "<!--TEXT FORECAST-->x<p><!--ENDTEXT FORECAST-->"},
        {"a<!--TEXT FORECAST-->x<p>", std::string()},
        {"<!--ENDTEXT FORECAST--><!--TEXT FORECAST-->x<p>", std::string()},
        {"<!--text forecast-->x<p><!--ENDTEXT FORECAST-->", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forecastWorkingText(c.page), c.working) << c.page;
    }
}

// Turns the walk's result into plain pairs, which can be compared with a table entry in one step.
// The paragraph count is left out and checked separately.
std::vector<std::pair<std::string, std::string>> paragraphsOf(const std::string& working) {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& p : walkForecast(working).shown) {
        shown.emplace_back(p.title, p.text);
    }
    return shown;
}

// Builds a working text of numbered days, so that paragraph k is expected to have the title "Day
// k" and the text "\nText k".
std::string paragraphs(int count) {
    std::string text = "<!--TEXT FORECAST-->\n";
    for (int k = 1; k <= count; ++k) {
        text += "<b>Day " + std::to_string(k) + ":</b>\nText " + std::to_string(k) + "<p>\n";
    }
    return text + "<!--ENDTEXT FORECAST-->";
}

// A title is the text between the bold tags less its last character, normally the colon. That is
// why "Today:" gives "Today", but "ab" gives "a" and a single letter gives an empty title.
TEST(WalkForecast, TitlesAndParagraphs) {
    using Shown = std::vector<std::pair<std::string, std::string>>;
    const struct {
        std::string working;
        Shown shown;
    } cases[] = {
        {paragraphs(3), {{"Day 1", "\nText 1"}, {"Day 2", "\nText 2"}, {"Day 3", "\nText 3"}}},
        // A line feed alone before a tag goes; a longer text before "<b>" goes
        // with the "<b>", which then takes no title.
        {"<!--TEXT FORECAST-->\n<b>Today:</b>Sunny. High 75F.<p>\n<b>Tonight:</b>Clear<p>"
         "\n\n<b>Sunday:</b>Windy<p><!--ENDTEXT FORECAST-->",
         {{"Today", "Sunny. High 75F(24)c."}, {"Tonight", "Clear"}, {"Tonight", "Windy"}}},
        // Paragraphs without a new title carry the last one; text before other tags goes.
        {"<b>Today:</b>One<p>Two<p>lost<br>Three<p>",
         {{"Today", "One"}, {"Today", "Two"}, {"Today", "Three"}}},
        // A "<b>" without a later "/" gives an empty title.
        {"<b>Today: One<p>", {{"", "Today: One"}}},
        {"<b>ab</b>x<p>", {{"a", "x"}}},
        {"<b>a</b>x<p>", {{"", "x"}}},
        // Characters, not bytes, for the position of the "/" and the title's length.
        {"<b>Café</b>x<p>", {{"Caf", "x"}}},
        {"<b>Café:</b>x<p>", {{"Café", "x"}}},
        {"<b>Été à Nîmes:</b>x<p>", {{"Été à Nîmes", "x"}}},
        // The end tag ends the walk; no tag, no paragraph.
        {"<b>A:</b>x<p><!--ENDTEXT FORECAST-->y<p>", {{"A", "x"}}},
        {"text without tags", {}},
        {"x<p", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paragraphsOf(c.working), c.shown) << c.working;
    }
}

// The walk goes on counting after the sixth paragraph but stores no more. The one placed after the
// end tag must not be counted, or the total would be 18.
TEST(WalkForecast, ShowsTheFirstSixOfManyAndStillEndsAtTheEndTag) {
    const ForecastWalk walk = walkForecast(paragraphs(17) + "<b>After:</b>z<p>");
    EXPECT_EQ(walk.paragraphs, 17);
    ASSERT_EQ(walk.shown.size(), 6u);
    EXPECT_EQ(walk.shown[5].title, "Day 6");
    EXPECT_EQ(walk.shown[5].text, "\nText 6");
}

// A refused code gives nullopt and is not escaped or repaired. The accepted ones show that
// letters, digits, slash, hyphen and underscore pass.
TEST(ForecastUrl, OnlySafeCodesNameAPage) {
    const struct {
        const char* code;
        std::optional<std::string> url;
    } cases[] = {
        {"fr/lyon", "http://site.example/forecast/fr/lyon.html"},
        {"us/new-york_2", "http://site.example/forecast/us/new-york_2.html"},
        {"../admin", std::nullopt},
        {"fr/lyon?x=1", std::nullopt},
        {"fr/lyon#top", std::nullopt},
        {"fr%2flyon", std::nullopt},
        {"fr lyon", std::nullopt},
        {"fr/lyon\r\nHost: x", std::nullopt},
        {"@evil.example/x", std::nullopt},
        {"lyon.html", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forecastUrl("site.example", 80, c.code), c.url) << c.code;
    }
    // Any port but 80 has to appear in the address. Port 80 is left out, as the cases above and
    // the news address show.
    EXPECT_EQ(forecastUrl("127.0.0.1", 8080, "fr/lyon"),
              "http://127.0.0.1:8080/forecast/fr/lyon.html");
    EXPECT_EQ(newsUrl("www.zarvo.net", 80), "http://www.zarvo.net/Zarvo/promo.html");
}

} // namespace
