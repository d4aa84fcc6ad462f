#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Two kinds of text meet in the program. What arrives from outside (a reply from
// the network, a typed report line) is 8-bit text, ISO-8859-1: one byte is one
// character, as the report positions count. Every other text of the program is
// UTF-8: the database's text fields, the windows and the log.

// The control characters of ISO-8859-1 and of Unicode's first block: 0 to 31
// and 127 to 159.
constexpr bool isControlCharacter(char32_t c) {
    return c < 32 || (c >= 127 && c <= 159);
}

// Each byte as the character of the same number.
std::string latin1ToUtf8(std::string_view latin1);

// Each character of a UTF-8 text as its byte; a character beyond U+00FF and a
// byte that is not part of a valid UTF-8 sequence become "?".
std::string utf8ToLatin1(std::string_view utf8);

// The character of a valid UTF-8 sequence starting at `at`, which moves past
// it; no value for a byte that starts no valid sequence (overlong forms and
// surrogates included), and `at` moves past that byte alone.
std::optional<char32_t> readUtf8(std::string_view text, std::size_t& at);
