/*
 * Converts text between one byte per character and UTF-8. Decoding rests on readUtf8, which moves
 * its position forward on every call, valid or not, so a loop over it always ends.
 */
#include "core/latin1.h"

namespace {

// The lead byte carries the top bits, each following byte six more: U+00E9 becomes C3 A9.
void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string latin1ToUtf8(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size());
    for (const char c : latin1) {
        // Without the unsigned step, a signed char such as E9 would widen to a huge number.
        appendUtf8(text, static_cast<unsigned char>(c));
    }
    return text;
}

std::string utf8ToLatin1(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto c = readUtf8(utf8, at);
        // A valid three-byte character gives one "?", a cut-off pair E2 82 gives two.
        text += c && *c <= 0xFF ? static_cast<char>(*c) : '?';
    }
    return text;
}

// `at` must lie inside the text; the first byte is read unchecked.
std::optional<char32_t> readUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Advancing first makes each failing return skip one byte; only success moves further.
    const std::size_t start = at++;
    if (lead < 0x80) {
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0; // below it the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the loop indexes the following bytes.
    if (text.size() - start < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[start + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // C0 80 would decode to 0, below 0x80, and is refused here.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    at = start + length;
    return c;
}
