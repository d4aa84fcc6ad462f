/*
 * Each test starts a local page server, gives it canned answers by path, and fetches them with
 * OpenURL. A page that arrives is compared byte for byte, and one that doesn't is checked by the
 * number of the Failure thrown. The limits on time and size are small, so the cases that run into
 * them end quickly.
 */
#include "platform/page_retrieval.h"

#include "platform/failure.h"
#include "tests/support/fake_page_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;
using test_support::FakePageServer;

// Short enough that the silent server costs the suite little.
const PageLimits Quick{500ms, 800ms, 1024};

// Turns the outcome into a value that fits in a table: the failure's number, or nullopt when the
// page came. Only a Failure is caught, so another exception still breaks the test.
std::optional<int> failureOf(const std::string& url, const PageLimits& limits = Quick) {
    try {
        OpenURL(url, limits);
    } catch (const Failure& failure) {
        return failure.number();
    }
    return std::nullopt;
}

TEST(OpenURL, GivesThePageBytesAsSent) {
    FakePageServer server;
    const std::string page = "<html>\r\n<!--TEXT FORECAST-->\n<b>Today:</b>caf\xc3\xa9<p>\n</html>";
    server.setPage("/forecast/fr/lyon.html", {200, page});
    EXPECT_EQ(OpenURL(server.url("/forecast/fr/lyon.html"), Quick), page);
    ASSERT_EQ(server.requests().size(), 1u);
    // A search backwards from position 0 can match only at the start, so this is a prefix check.
    // It stops before the minor HTTP version, which is left open.
    EXPECT_EQ(server.requests()[0].rfind("GET /forecast/fr/lyon.html HTTP/1.", 0), 0u);
}

TEST(OpenURL, FollowsARedirectOnlyToHttp) {
    FakePageServer server;
    server.setPage("/new", {200, "moved here"});
    server.setPage("/old", {302, "", "Location: /new\r\n"});
    server.setPage("/away", {302, "", "Location: file:///etc/passwd\r\n"});
    EXPECT_EQ(OpenURL(server.url("/old"), Quick), "moved here");
    // A redirect target must pass the same rule as an address given directly: leaving http fails
    // as an invalid URL.
    EXPECT_EQ(failureOf(server.url("/away")), page_failure::InvalidUrl);
}

TEST(OpenURL, FailsWithANumberForEveryPageItCannotGive) {
    FakePageServer server;
    server.setPage("/silent", FakePageServer::Page::Silent());
    // One byte over the 1024 that Quick allows. The /exact page below has just 1024 and must be
    // delivered, so the limit itself is still permitted.
    server.setPage("/big", {200, std::string(1025, 'x')});
    server.setPage("/bigUnannounced", {200, std::string(4096, 'x'), "", false});
    server.setPage("/exact", {200, std::string(1024, 'x'), "", false});
    // A port with no listener makes the connection itself fail, which must be told apart from a
    // server that answers with an error status.
    const std::string refused = "http://127.0.0.1:" + std::to_string(test_support::closedPort());
    const struct {
        std::string url;
        std::optional<int> failure;
    } cases[] = {
        {server.url("/missing"), page_failure::HttpStatus},
        {refused + "/x", page_failure::ConnectFailed},
        {server.url("/silent"), page_failure::Timeout},
        {server.url("/big"), page_failure::TooLarge},
        {server.url("/bigUnannounced"), page_failure::TooLarge},
        {server.url("/exact"), std::nullopt},
        {"https://127.0.0.1/x", page_failure::InvalidUrl},
        {"file:///etc/passwd", page_failure::InvalidUrl},
        {"ftp://127.0.0.1/x", page_failure::InvalidUrl},
        {"http://", page_failure::InvalidUrl},
        {server.url("/a b"), page_failure::InvalidUrl},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(c.url), c.failure) << c.url;
    }
}

TEST(OpenURL, ASilentServerCostsNoMoreThanTheTotalTimeOut) {
    FakePageServer server;
    server.setPage("/silent", FakePageServer::Page::Silent());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf(server.url("/silent"), {200ms, 300ms, 1024}), page_failure::Timeout);
    // The bound is ten times the larger limit of 300 ms, so a busy machine doesn't fail the test,
    // while a wait without end does.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

} // namespace
