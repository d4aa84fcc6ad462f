/*
 * Serves canned pages over plain POSIX sockets: one thread polls the listener, takes one
 * connection at a time, reads its request up to the blank line, looks the path up and writes the
 * reply before it accepts again. The test's thread and the server's thread share the page map and
 * the request list, both under the mutex, and the atomic stop flag. The destructor raises that
 * flag and joins the thread before it closes a descriptor, so the thread never polls a closed one.
 */
#include "tests/support/fake_page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

namespace {

int listenOnLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 has the system pick a free port at bind; getsockname then reads back which one it
    // was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits a bounded time, so that the loops around it get back to m_stop. A hang-up also counts as
// readable, and the recv that follows reports it.
bool readable(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

void sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a write to a
        // closed connection return an error instead of raising SIGPIPE, which would end the test
        // process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return; // the client went away, as it may for an oversize page
        }
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

FakePageServer::FakePageServer() : m_listener(listenOnLoopback(m_port)) {
    m_thread = std::thread([this] { serve(); });
}

FakePageServer::~FakePageServer() {
    m_stop = true;
    m_thread.join();
    for (const int fd : m_held) {
        ::close(fd);
    }
    ::close(m_listener);
}

std::string FakePageServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void FakePageServer::setPage(const std::string& path, Page page) {
    const std::lock_guard lock(m_mutex);
    m_pages[path] = std::move(page);
}

std::vector<std::string> FakePageServer::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void FakePageServer::serve() {
    while (!m_stop) {
        if (!readable(m_listener, 20)) {
            continue;
        }
        const int connection = ::accept(m_listener, nullptr, nullptr);
        if (connection >= 0) {
            answer(connection);
        }
    }
}

void FakePageServer::answer(int connection) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && !m_stop) {
        if (!readable(connection, 20)) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    const auto first = line.find(' ');
    const auto second = line.find(' ', first + 1);
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, so this takes 2 characters from 4: "/x".
    // Without a second space the count is huge and substr stops at the line's end.
    const std::string path =
        first == std::string::npos ? "" : line.substr(first + 1, second - first - 1);
    Page page(404, "<html>Not Found</html>");
    {
        const std::lock_guard lock(m_mutex);
        // Recorded before the reply goes out, so a client that has its answer finds its request in
        // requests(). The page is copied, which keeps the lock free during the send.
        m_requests.push_back(line);
        if (const auto found = m_pages.find(path); found != m_pages.end()) {
            page = found->second;
        }
    }
    if (page.silent) {
        m_held.push_back(connection); // closed when the server ends
        return;
    }
    std::string reply = "HTTP/1.0 " + std::to_string(page.status) + " Status\r\n" +
                        "Content-Type: text/html\r\n" + page.extraHeaders;
    if (page.withLength) {
        reply += "Content-Length: " + std::to_string(page.body.size()) + "\r\n";
    }
    reply += "Connection: close\r\n\r\n" + page.body;
    sendAll(connection, reply);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
}

std::uint16_t closedPort() {
    std::uint16_t port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

} // namespace test_support
