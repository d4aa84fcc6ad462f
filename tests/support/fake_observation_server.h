#pragma once

#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QTcpSocket;

namespace test_support {

// Runs the event loop until done() holds or the time-out passes; says whether done() held.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// How the server answers a request.
enum class ReplyMode {
    OneWrite,            // the whole reply in one write, then the server closes
    HeaderInTwoWrites,   // the header cut in two writes, the second after the pause
    HeaderAlone,         // the header alone, the station file after the pause
    ReportInTwoWrites,   // up to the middle of the report line, the rest after the pause
    CloseBeforeLineFeed, // all but the report line's line feed, then the server closes
    ResetBeforeLineFeed, // all but the report line's line feed, a reset after the pause
    NotFound,            // 404 with an HTML body, whatever the station
    ServerError,         // 500 with an HTML body
    MovedPermanently,    // 301 to another address, with an HTML body
    Silent,              // reads the request and never answers
    Oversize,            // a header that never ends, well past the client's bound
    Raw,                 // the bytes of setRawReply in one write, then the server closes
};

// The observation server in the test's own process, on 127.0.0.1 at a port the
// system picks. It serves station files in the real layout: an HTTP header,
// then the date line ("2003/12/16 15:00" and a line feed), the report line and
// a line feed. A station it has no file for gets a 404 with a body.
class FakeObservationServer final {
public:
    FakeObservationServer();
    ~FakeObservationServer();
    FakeObservationServer(const FakeObservationServer&) = delete;
    FakeObservationServer& operator=(const FakeObservationServer&) = delete;

    std::uint16_t port() const;

    void setStation(const std::string& code, const std::string& reportLine);
    void setDateLine(const std::string& dateLine);
    void setMode(ReplyMode mode);
    void setPause(std::chrono::milliseconds pause);
    void setRawReply(const std::string& bytes);
    // Sends the held second write of a mode with a pause now (or resets).
    void releaseRest();

    // The bytes each connection sent, in the order the connections came.
    const std::vector<std::string>& requests() const { return m_requests; }
    // The client's port of each connection.
    const std::vector<std::uint16_t>& peerPorts() const { return m_peerPorts; }
    int connectionsEnded() const { return m_ended; }

    // The full reply the server gives for a station in OneWrite mode.
    std::string replyFor(const std::string& code) const;
    // Where a mode with a pause cuts the reply: HeaderInTwoWrites after the status
    // line, HeaderAlone after the header, ReportInTwoWrites in the middle of the
    // report line, the line-feed modes before the report line's line feed.
    static std::size_t firstWriteSize(ReplyMode mode, const std::string& reply);
    // The page of an error mode.
    static std::string errorPage(ReplyMode mode);

private:
    void onNewConnection();
    void onRequestBytes(QTcpSocket* socket, std::size_t index);
    void answer(QTcpSocket* socket, const std::string& request);
    void hold(QTcpSocket* socket, const std::string& reply, bool reset);
    static void send(QTcpSocket* socket, const std::string& bytes);

    struct Held {
        QTcpSocket* socket;
        std::string rest;
        bool reset; // ends with a reset instead of a close
    };

    QTcpServer m_server;
    QTimer m_restTimer;
    std::map<std::string, std::string> m_reports;
    std::string m_dateLine = "2003/12/16 15:00";
    ReplyMode m_mode = ReplyMode::OneWrite;
    std::string m_raw;
    std::vector<std::string> m_requests;
    std::vector<std::uint16_t> m_peerPorts;
    std::vector<bool> m_answered;
    std::vector<Held> m_held;
    int m_ended = 0;
};

} // namespace test_support
