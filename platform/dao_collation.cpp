#include "platform/dao_sql.h"

#include <array>
#include <optional>
#include <utility>

// The reading collation: texts compare letter by letter as a reader reads them.
namespace dao::sql {

namespace {

// The letters a reader sees in an accented or capital letter; empty for any
// other character, which compares as it stands.
std::string_view readingLetters(char32_t code) noexcept {
    static constexpr std::string_view Ascii = "abcdefghijklmnopqrstuvwxyz";
    // U+00C0 to U+00FF; the multiplication and division signs are no letters.
    static constexpr std::array<std::string_view, 64> Latin1 = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};
    // U+0100 to U+017F, one letter each; "ij" and "oe" are told apart below.
    static constexpr std::string_view ExtendedA =
        "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiijjjkkkllllllllllnnnnnnnnnoooooo"
        "oerrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
    static_assert(ExtendedA.size() == 128);
    if (code >= 'A' && code <= 'Z') {
        return Ascii.substr(code - 'A', 1);
    }
    if (code >= 0xC0 && code <= 0xFF) {
        return Latin1[code - 0xC0];
    }
    if (code == 0x132 || code == 0x133) {
        return "ij";
    }
    if (code == 0x152 || code == 0x153) {
        return "oe";
    }
    if (code >= 0x100 && code <= 0x17F) {
        return ExtendedA.substr(code - 0x100, 1);
    }
    return {};
}

// The characters of a UTF-8 text as a reader compares them, one at a time.
class ReadingCharacters {
public:
    explicit ReadingCharacters(std::string_view text) : m_text(text) {}

    std::optional<char32_t> next() noexcept {
        if (m_second != 0) {
            return std::exchange(m_second, 0);
        }
        if (m_at >= m_text.size()) {
            return std::nullopt;
        }
        const char32_t code = decode();
        const std::string_view letters = readingLetters(code);
        if (letters.empty()) {
            return code;
        }
        if (letters.size() > 1) {
            m_second = static_cast<unsigned char>(letters[1]);
        }
        return static_cast<unsigned char>(letters[0]);
    }

private:
    // A byte that starts no character compares after every character.
    static constexpr char32_t StrayByte = 0x110000;

    char32_t decode() noexcept {
        const auto lead = static_cast<unsigned char>(m_text[m_at]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x06 ? 2
                                   : (lead >> 4) == 0x0E ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || m_at + length > m_text.size()) {
            ++m_at;
            return StrayByte + lead;
        }
        char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(m_text[m_at + k]);
            if ((byte & 0xC0) != 0x80) {
                ++m_at;
                return StrayByte + lead;
            }
            code = (code << 6) | (byte & 0x3Fu);
        }
        m_at += length;
        return code;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    char32_t m_second = 0; // the second letter of "ae", "ss", "th", "ij", "oe"
};

} // namespace

int compareAsRead(std::string_view left, std::string_view right) noexcept {
    ReadingCharacters a(left);
    ReadingCharacters b(right);
    for (;;) {
        const auto x = a.next();
        const auto y = b.next();
        if (!x || !y) {
            if (x || y) {
                return x ? 1 : -1;
            }
            break;
        }
        if (*x != *y) {
            return *x < *y ? -1 : 1;
        }
    }
    const int bytes = left.compare(right);
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

} // namespace dao::sql
