#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// Page retrieval in the manner of the old Internet Transfer control's OpenURL:
// one HTTP GET, synchronous, so the caller's thread waits for the page.

namespace page_failure {
inline constexpr int InvalidUrl = 35751;     // not an http:// URL
inline constexpr int ConnectFailed = 35754;  // no such host, refused, reset
inline constexpr int Timeout = 35761;        // the connect or the whole transfer took too long
inline constexpr int HttpStatus = 35762;     // the server answered with a status other than 2xx
inline constexpr int TooLarge = 35763;       // the page is over the size bound
inline constexpr int TransferFailed = 35764; // anything else on the way
} // namespace page_failure

struct PageLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxBytes = std::size_t{1} << 20;
};

// The page's bytes as the server sent them. Only http:// URLs are fetched, and a
// redirect is followed only to another http:// URL. Throws a Failure (number from
// page_failure) for anything but a complete 2xx page within the limits.
std::string OpenURL(const std::string& url, const PageLimits& limits = {});
