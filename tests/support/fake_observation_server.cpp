/*
 * Plays an HTTP server on the loopback that hands out station reports, or misbehaves in a chosen
 * way, so that a client's reading of replies can be tested. A connection's bytes are gathered
 * until the request header is complete, then answered once according to the current mode. Some
 * modes send only a first part and hold the rest until a shared timer or a direct call releases
 * it. Everything runs on the event loop of the thread that owns the server, so a test has to keep
 * that loop turning, for which waitUntil serves.
 */
#include "tests/support/fake_observation_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTcpSocket>

#include <sys/socket.h>

#include <stdexcept>

namespace test_support {

// The condition is tested before the deadline, so one that already holds gives true even with a
// timeout of zero. It may be called twice in a turn and should have no side effects that matter.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents leaves deferred deletions alone when called outside a running event loop,
        // so objects given to deleteLater would otherwise linger during the wait.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done()) {
            // Let the loopback deliver without spinning the processor.
            QEventLoop loop;
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    return true;
}

namespace {

std::string header(const std::string& statusLine, std::size_t contentLength,
                   const std::string& contentType) {
    return statusLine + "\r\n" + "Date: Tue, 16 Dec 2003 15:04:11 GMT\r\n" + "Server: Apache\r\n" +
           "Content-Length: " + std::to_string(contentLength) + "\r\n" + "Connection: close\r\n" +
           "Content-Type: " + contentType + "\r\n" + "\r\n";
}

std::string htmlPage(const std::string& status, const std::string& title,
                     const std::string& extraHeader) {
    const std::string body = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n"
                             "<html><head>\n<title>" +
                             status + "</title>\n</head><body>\n<h1>" + title +
                             "</h1>\n</body></html>\n";
    std::string head = header("HTTP/1.0 " + status, body.size(), "text/html; charset=iso-8859-1");
    // The header ends with a line end and an empty line, so two bytes before its end is the place
    // just ahead of the empty line. The extra header must bring its own line end, or be empty.
    head.insert(head.size() - 2, extraHeader);
    return head + body;
}

std::string notFound() {
    return htmlPage("404 Not Found", "Not Found", "");
}

// The station code of "GET http://host/pub/data/observations/metar/stations/XXXX.TXT ...".
std::string stationOf(const std::string& request) {
    constexpr std::string_view Folder = "/stations/";
    const auto start = request.find(Folder);
    if (start == std::string::npos) {
        return {};
    }
    const auto end = request.find(".TXT", start);
    if (end == std::string::npos) {
        return {};
    }
    // For "GET /stations/LOWI.TXT" the folder starts at 4 and ".TXT" at 18; the folder's name has
    // 10 characters, which leaves 18 - 4 - 10 = 4 for the code.
    return request.substr(start + Folder.size(), end - start - Folder.size());
}

} // namespace

FakeObservationServer::FakeObservationServer() {
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(std::chrono::milliseconds(200));
    QObject::connect(&m_restTimer, &QTimer::timeout, &m_server, [this] { releaseRest(); });
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server,
                     [this] { onNewConnection(); });
    // Port 0 lets the system choose a free port, so servers running side by side do not collide;
    // port() tells which one it became.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("fake observation server: cannot listen");
    }
}

FakeObservationServer::~FakeObservationServer() {
    // The sockets are the server's children; no handler of ours may run on the way out.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>()) {
        // A closing socket emits disconnected, and that handler changes m_ended and m_held, which
        // must not happen while the object is being taken apart.
        socket->disconnect(&m_server);
    }
}

std::uint16_t FakeObservationServer::port() const {
    return m_server.serverPort();
}

void FakeObservationServer::setStation(const std::string& code, const std::string& reportLine) {
    m_reports[code] = reportLine;
}

void FakeObservationServer::setDateLine(const std::string& dateLine) {
    m_dateLine = dateLine;
}

void FakeObservationServer::setMode(ReplyMode mode) {
    m_mode = mode;
}

void FakeObservationServer::setPause(std::chrono::milliseconds pause) {
    m_restTimer.setInterval(pause);
}

void FakeObservationServer::setRawReply(const std::string& bytes) {
    m_raw = bytes;
}

// Finishes all held replies together, whether the timer ran out or the call came earlier; stopping
// the timer prevents a second round.
void FakeObservationServer::releaseRest() {
    m_restTimer.stop();
    // The list is emptied before the loop because closing a socket can run the disconnected
    // handler at once, and that erases from m_held. Iterating over m_held itself would then break.
    for (auto& held : std::exchange(m_held, {})) {
        if (!held.rest.empty()) {
            send(held.socket, held.rest);
        }
        if (held.reset) {
            // No linger: the close sends a reset instead of the orderly end.
            const linger none{1, 0};
            ::setsockopt(static_cast<int>(held.socket->socketDescriptor()), SOL_SOCKET, SO_LINGER,
                         &none, sizeof none);
            held.socket->abort();
        } else {
            held.socket->disconnectFromHost();
        }
    }
}

std::string FakeObservationServer::replyFor(const std::string& code) const {
    const auto report = m_reports.find(code);
    if (report == m_reports.end()) {
        return notFound();
    }
    // The closing line feed is the last byte of the reply, and firstWriteSize relies on that when
    // it cuts one byte short.
    const std::string body = m_dateLine + "\n" + report->second + "\n";
    return header("HTTP/1.0 200 OK", body.size(), "text/plain; charset=UTF-8") + body;
}

// Gives the number of bytes that go out first. It expects a complete reply with a header, an empty
// line and a body that ends in a line feed.
std::size_t FakeObservationServer::firstWriteSize(ReplyMode mode, const std::string& reply) {
    const std::size_t headerEnd = reply.find("\r\n\r\n") + 4;
    switch (mode) {
    case ReplyMode::HeaderAlone:
        return headerEnd;
    case ReplyMode::ReportInTwoWrites: {
        const std::size_t reportStart = reply.find('\n', headerEnd) + 1;
        // Cuts in the middle of the report line, its line feed not counted. With the report
        // starting at 217 and a reply of 258 bytes, the cut is 217 + (257 - 217) / 2 = 237, so 20
        // of its 40 characters go first.
        return reportStart + (reply.size() - 1 - reportStart) / 2;
    }
    case ReplyMode::CloseBeforeLineFeed:
    case ReplyMode::ResetBeforeLineFeed:
        return reply.size() - 1;
    default:
        // Cuts right behind the status line, so the other header lines arrive with the second
        // write.
        return reply.find("\r\n") + 2;
    }
}

std::string FakeObservationServer::errorPage(ReplyMode mode) {
    switch (mode) {
    case ReplyMode::ServerError:
        return htmlPage("500 Internal Server Error", "Internal Server Error", "");
    case ReplyMode::MovedPermanently:
        return htmlPage("301 Moved Permanently", "Moved Permanently",
                        "Location: http://127.0.0.1/elsewhere/\r\n");
    default:
        return notFound();
    }
}

void FakeObservationServer::onNewConnection() {
    // One signal can stand for several waiting connections, hence the loop. Request, peer port and
    // answered flag are appended together, so one index fits all three lists, and it stays valid
    // when they grow.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        const std::size_t index = m_requests.size();
        m_requests.emplace_back();
        m_peerPorts.push_back(socket->peerPort());
        m_answered.push_back(false);
        QObject::connect(socket, &QTcpSocket::readyRead, &m_server,
                         [this, socket, index] { onRequestBytes(socket, index); });
        QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this, socket] {
            ++m_ended;
            // Once the client has gone, its held reply must go too, or releaseRest would write to
            // a socket that is about to be deleted.
            std::erase_if(m_held, [socket](const Held& held) { return held.socket == socket; });
            // The socket is still emitting this signal, so it may only be deleted later.
            socket->deleteLater();
        });
        // Bytes that came in before readyRead was connected would not be announced again.
        if (socket->bytesAvailable() > 0) {
            onRequestBytes(socket, index);
        }
    }
}

void FakeObservationServer::onRequestBytes(QTcpSocket* socket, std::size_t index) {
    const QByteArray bytes = socket->readAll();
    m_requests[index].append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A request may arrive in pieces and is answered when its empty line is there. Bytes that
    // follow are still recorded but draw no second reply.
    if (m_answered[index] || m_requests[index].find("\r\n\r\n") == std::string::npos) {
        return;
    }
    m_answered[index] = true;
    answer(socket, m_requests[index]);
}

void FakeObservationServer::answer(QTcpSocket* socket, const std::string& request) {
    switch (m_mode) {
    case ReplyMode::OneWrite:
        send(socket, replyFor(stationOf(request)));
        socket->disconnectFromHost();
        break;
    case ReplyMode::HeaderInTwoWrites:
    case ReplyMode::HeaderAlone:
    case ReplyMode::ReportInTwoWrites:
        hold(socket, replyFor(stationOf(request)), false);
        break;
    case ReplyMode::CloseBeforeLineFeed: {
        const std::string reply = replyFor(stationOf(request));
        // The client gets an orderly end one byte before the announced Content-Length.
        send(socket, reply.substr(0, firstWriteSize(m_mode, reply)));
        socket->disconnectFromHost();
        break;
    }
    case ReplyMode::ResetBeforeLineFeed:
        hold(socket, replyFor(stationOf(request)), true);
        break;
    case ReplyMode::NotFound:
    case ReplyMode::ServerError:
    case ReplyMode::MovedPermanently:
        send(socket, errorPage(m_mode));
        socket->disconnectFromHost();
        break;
    // The connection stays open without a byte, so it is up to the client to give up.
    case ReplyMode::Silent:
        break;
    case ReplyMode::Oversize: {
        std::string endless = "HTTP/1.0 200 OK\r\n";
        const std::string filler = "X-Filler: " + std::string(100, 'x') + "\r\n";
        // Grows by 112 bytes a line from the 17 of the status line until it reaches 98304, which
        // ends at 98353. The empty line never comes and the connection stays open, so the header
        // has no end.
        while (endless.size() < 96 * 1024) {
            endless += filler;
        }
        send(socket, endless);
        break;
    }
    case ReplyMode::Raw:
        send(socket, m_raw);
        socket->disconnectFromHost();
        break;
    }
}

// Sends the first part now and keeps the remainder, already cut, so a later change of mode does
// not alter it. Starting the timer again also postpones replies held earlier.
void FakeObservationServer::hold(QTcpSocket* socket, const std::string& reply, bool reset) {
    const std::size_t cut = firstWriteSize(m_mode, reply);
    send(socket, reply.substr(0, cut));
    // A reset comes instead of the rest.
    m_held.push_back({socket, reset ? std::string() : reply.substr(cut), reset});
    m_restTimer.start();
}

void FakeObservationServer::send(QTcpSocket* socket, const std::string& bytes) {
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Hands the bytes to the system right away; left in Qt's buffer, the first part could go out
    // joined with the rest.
    socket->flush();
}

} // namespace test_support
