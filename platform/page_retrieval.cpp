/*
 * Fetches a page over HTTP with libcurl while the caller waits. OpenURL checks the URL, sets up a
 * transfer handle, runs it and turns whatever went wrong into a Failure. During the transfer
 * libcurl hands the body piece by piece to receive, which gathers it in a Download and notes there
 * when the size bound is passed.
 */
#include "platform/page_retrieval.h"

#include "platform/failure.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

struct Download {
    std::string page;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& download = *static_cast<Download*>(user);
    const std::size_t bytes = size * count;
    // The bound itself is allowed: with maxBytes 10 and 6 bytes held, 4 more are taken and 5 are
    // refused whole.
    if (download.page.size() + bytes > download.maxBytes) {
        download.tooLarge = true;
        return 0; // ends the transfer
    }
    download.page.append(data, bytes);
    return bytes;
}

bool isHttpUrl(const std::string& url) {
    constexpr std::string_view scheme = "http://";
    if (url.size() <= scheme.size()) {
        return false;
    }
    return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// libcurl's global set-up has to be finished before a handle is made; call_once also holds back
// other threads until it is.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

std::string OpenURL(const std::string& url, const PageLimits& limits) {
    if (!isHttpUrl(url) || url.find_first_of(" \t\r\n") != std::string::npos) {
        throw Failure(page_failure::InvalidUrl, "Invalid URL: " + url);
    }
    initialiseOnce();
    const Easy easy(curl_easy_init());
    if (!easy) {
        throw Failure(page_failure::TransferFailed, "Unable to start the transfer");
    }
    Download download;
    download.maxBytes = limits.maxBytes;
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // A sixth redirect ends the transfer with an error that falls to the default case below,
    // TransferFailed.
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    // This stops a page whose announced length is too great before its body is read; receive
    // covers a length that was not announced.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // The UI thread waits here: no signal may cut into it.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);

    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(handle);
    // The buffer starts empty, so text in it is libcurl's detail on this transfer; without any,
    // the general text for the code serves.
    const std::string why = error[0] != '\0' ? error : curl_easy_strerror(code);
    // Tested before the switch, because a stop by receive comes back as a write error and would
    // otherwise be reported as TransferFailed.
    if (download.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        throw Failure(page_failure::TooLarge, "Page too large: " + url);
    }
    switch (code) {
    case CURLE_OK:
        break;
    case CURLE_OPERATION_TIMEDOUT:
        throw Failure(page_failure::Timeout, "Request timed out: " + why);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        throw Failure(page_failure::ConnectFailed, "Unable to connect: " + why);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        throw Failure(page_failure::InvalidUrl, "Invalid URL: " + why);
    default:
        throw Failure(page_failure::TransferFailed, "Transfer failed: " + why);
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // A completed transfer is not yet a good page: a 404 with a body also ends in CURLE_OK. After
    // redirects this is the status of the last answer.
    if (status < 200 || status > 299) {
        throw Failure(page_failure::HttpStatus, "HTTP status " + std::to_string(status));
    }
    // A member is not moved by a plain return, so without std::move the whole page would be
    // copied.
    return std::move(download.page);
}
