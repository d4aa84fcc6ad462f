#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

// A web server on 127.0.0.1 in a thread of its own, for code that waits for a
// page on the test's own thread. It answers each GET by its path.
class FakePageServer final {
public:
    struct Page {
        Page(int status_ = 200, std::string body_ = {}, std::string extraHeaders_ = {},
             bool withLength_ = true)
            : status(status_), body(std::move(body_)), extraHeaders(std::move(extraHeaders_)),
              withLength(withLength_) {}
        static Page Silent() {
            Page page;
            page.silent = true;
            return page;
        }

        int status = 200;
        std::string body;
        std::string extraHeaders; // whole lines, CR LF included
        bool withLength = true;   // without it, the body ends where the connection does
        bool silent = false;      // reads the request and never answers
    };

    FakePageServer();
    ~FakePageServer();
    FakePageServer(const FakePageServer&) = delete;
    FakePageServer& operator=(const FakePageServer&) = delete;

    std::uint16_t port() const { return m_port; }
    std::string url(const std::string& path) const;
    // A path with no page gets a 404.
    void setPage(const std::string& path, Page page);
    // The request lines received so far ("GET /x HTTP/1.1").
    std::vector<std::string> requests() const;

private:
    void serve();
    void answer(int connection);

    std::uint16_t m_port = 0; // before m_listener, which sets it
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    std::vector<std::string> m_requests;
    std::vector<int> m_held;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens: a connection there is refused.
std::uint16_t closedPort();

} // namespace test_support
