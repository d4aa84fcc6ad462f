#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The forecast page and the news page: their addresses, and the cutting of a
// forecast page into titled paragraphs. Texts are the page's UTF-8 bytes;
// positions and lengths count characters.

inline constexpr char ForecastStart[] = "<!--TEXT FORECAST-->";
inline constexpr char ForecastEnd[] = "<!--ENDTEXT FORECAST-->";
inline constexpr int ForecastPanels = 6;

// A forecast code goes into a URL path only when it is made of letters, digits,
// '/', '-' and '_', and holds no "..": a code from the database can then name
// no other page, query or host.
bool isSafeForecastCode(std::string_view code);

// "http://host[:port]/forecast/<code>.html"; nothing for an unsafe code.
std::optional<std::string> forecastUrl(const std::string& host, std::uint16_t port,
                                       std::string_view code);
// "http://host[:port]/Zarvo/promo.html".
std::string newsUrl(const std::string& host, std::uint16_t port);

// From the start marker up to and including the end tag; empty when there is no
// end marker after the start; nothing when the page has no start marker.
std::optional<std::string> forecastWorkingText(std::string_view page);

// Adds "(<celsius>)c" behind every two-character whole number that stands
// before an "F", as long as the next "F" is at the fourth character or later.
std::string convertFahrenheit(std::string_view paragraph);

struct ForecastParagraph {
    std::string title;
    std::string text; // converted
};

struct ForecastWalk {
    std::vector<ForecastParagraph> shown; // the first six paragraphs
    int paragraphs = 0;                   // every paragraph read
};

// Walks the working text tag by tag: "<b>" takes a new title, the text in front
// of a "<p>" is a paragraph, the end tag ends the walk.
ForecastWalk walkForecast(std::string_view working);
