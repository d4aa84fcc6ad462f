/*
 * Builds the page addresses and cuts a fetched forecast page into at most six titled paragraphs. A
 * page goes through forecastWorkingText, which keeps the marked part, and then walkForecast, which
 * passes each paragraph it keeps through convertFahrenheit. The functions share no state. Searches
 * work on byte offsets; the character helpers step in where a rule counts characters.
 */
#include "station/forecast_text.h"

#include "platform/numbers.h"

#include <cctype>

namespace {

std::string hostPart(const std::string& host, std::uint16_t port) {
    // Port 80 is HTTP's default and is left out; 8080 gives ":8080" after the host.
    return "http://" + host + (port == 80 ? "" : ":" + std::to_string(port));
}

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The character position (from 1) of a byte offset, UTF-8 sequences counting once.
std::size_t characterPosition(std::string_view text, std::size_t offset) {
    // The offset must not exceed the text's size. In "é/" the slash is at byte 2 and at position
    // 2.
    std::size_t position = 1;
    for (std::size_t k = 0; k < offset; ++k) {
        position += isUtf8Continuation(text[k]) ? 0 : 1;
    }
    return position;
}

// The first `count` characters of the text, UTF-8 sequences counting once.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size(); ++end) {
        // Only a byte that begins a character is counted, so the cut never falls inside a
        // sequence; a count beyond the text gives all of it.
        if (!isUtf8Continuation(text[end]) && characters++ == count) {
            break;
        }
    }
    return text.substr(0, end);
}

// "75", " 5", "-5": two characters that read as a whole number.
std::optional<std::int16_t> twoCharacterNumber(std::string_view text) {
    if (text.find('.') != std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = parseNumber(text);
    if (!number) {
        return std::nullopt;
    }
    return toInt16(*number);
}

} // namespace

bool isSafeForecastCode(std::string_view code) {
    if (code.empty() || code.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : code) {
        const auto u = static_cast<unsigned char>(c);
        // The ASCII test comes first because isalnum follows the locale and might accept higher
        // bytes.
        if (!(u < 0x80 && (std::isalnum(u) || c == '/' || c == '-' || c == '_'))) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> forecastUrl(const std::string& host, std::uint16_t port,
                                       std::string_view code) {
    if (!isSafeForecastCode(code)) {
        return std::nullopt;
    }
    return hostPart(host, port) + "/forecast/" + std::string(code) + ".html";
}

std::string newsUrl(const std::string& host, std::uint16_t port) {
    return hostPart(host, port) + "/Zarvo/promo.html";
}

std::optional<std::string> forecastWorkingText(std::string_view page) {
    const auto start = page.find(ForecastStart);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    // The end is found without its "<".
    constexpr std::string_view end = ForecastEnd + 1;
    const auto stop = page.find(end, start);
    if (stop == std::string_view::npos) {
        // Empty, not nullopt, so a caller can tell a missing end from a missing start.
        return std::string();
    }
    return std::string(page.substr(start, stop + end.size() - start));
}

std::string convertFahrenheit(std::string_view paragraph) {
    std::string result;
    std::string_view rest = paragraph;
    for (;;) {
        const auto f = rest.find('F');
        // An "F" too near the start ends the loop, leaving later temperatures unconverted as well.
        // The limit also makes f at least 3, which keeps f - 2 in range. Positions are counted
        // afresh behind each "F" passed.
        if (f == std::string_view::npos || characterPosition(rest, f) < 4) {
            break;
        }
        result.append(rest.substr(0, f + 1));
        // "Highs 75F" gives (75 - 32) * 5 = 215, and 215 / 9 = 23.9, so the result is "Highs
        // 75F(24)c".
        if (const auto t = twoCharacterNumber(rest.substr(f - 2, 2))) {
            // 16-bit arithmetic, then a real division; halves cannot occur here.
            const int celsius =
                static_cast<int>(roundHalfEven(static_cast<std::int16_t>((*t - 32) * 5) / 9.0));
            result += "(" + std::to_string(celsius) + ")c";
        }
        rest.remove_prefix(f + 1);
    }
    result.append(rest);
    return result;
}

ForecastWalk walkForecast(std::string_view working) {
    ForecastWalk walk;
    std::string title;
    std::size_t at = 0; // the remaining text starts here
    // The first "/" at or after the remaining text, looked for again only once passed.
    std::size_t slash = working.find('/');
    while (at < working.size()) {
        const auto open = working.find('<', at);
        if (open == std::string_view::npos) {
            break;
        }
        const auto close = working.find('>', open);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view tag = working.substr(open, close - open + 1);
        if (tag == ForecastEnd) {
            break;
        }
        if (open == at) {
            if (tag == "<b>") {
                // Once no slash is left, npos stays: a further search could not find one.
                if (slash != std::string_view::npos && slash < at) {
                    slash = working.find('/', at);
                }
                // p counts characters from 1 at the "<" of "<b>"; the title is the
                // p - 6 characters from the fourth.
                const auto rest = working.substr(at);
                const long p = slash == std::string_view::npos
                                   ? 0
                                   : static_cast<long>(characterPosition(rest, slash - at));
                // In "<b>Tonight:</b>" the slash is character 13, so 7 characters are taken:
                // "Tonight", without the one just before "</b>". With no slash, or p below 7, the
                // title is empty.
                title = p - 6 < 1 ? std::string()
                                  : std::string(firstCharacters(rest.substr(3),
                                                                static_cast<std::size_t>(p - 6)));
            }
            at = close + 1;
        } else if (open == at + 1 && working[at] == '\n') {
            // Only the newline is skipped; the next round meets the tag at the cursor, so a lone
            // newline before "<p>" makes no paragraph.
            at += 1;
        } else {
            // Text before another tag is dropped: of "a<br>b<p>" only "b" is a paragraph. The
            // title stays in force until the next "<b>".
            if (tag == "<p>") {
                ++walk.paragraphs;
                if (walk.paragraphs <= ForecastPanels) {
                    walk.shown.push_back({title, convertFahrenheit(working.substr(at, open - at))});
                }
            }
            at = close + 1;
        }
    }
    return walk;
}
