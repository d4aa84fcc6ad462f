#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class QTcpSocket;

// A TCP client in the UI thread, shaped like the socket control the station's
// handlers are written for: set the ports and the host, Connect, then events.
//
// Events (connected, dataArrival, closed, errorOccurred) are always delivered
// from the event loop, never inside Connect, SendData, GetData or Close, and
// Close (or a new Connect) drops every event still pending for the connection
// it ends.
class TcpClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TcpClient)

public:
    explicit TcpClient(QObject* parent);
    ~TcpClient() override;

    // Read by Connect. A LocalPort of 0 lets the system pick; so does a port
    // the system refuses (below 1024 without privileges) or one in use.
    std::uint16_t LocalPort = 0;
    std::string RemoteHost;
    std::uint16_t RemotePort = 0;

    // Ends any connection and starts a new one; returns at once.
    void Connect();
    // Sends the text as 8-bit bytes; false when not connected.
    bool SendData(std::string_view text);
    // The bytes received since the last call.
    std::string GetData();
    // Safe at any time, also twice or after an error.
    void Close();

signals:
    void connected();
    void dataArrival(qint64 bytesTotal);
    // The other end ended the connection, closed or reset (the two cannot be told
    // apart), after the data events of everything it sent. Not an error.
    void closed();
    // number is the QAbstractSocket::SocketError.
    void errorOccurred(int number, const QString& description);

private:
    void onReadyRead();
    void takeReceived();
    void onSocketError(int number, const QString& description);
    template <typename Event> void post(Event&& event);

    QTcpSocket* m_socket = nullptr;
    std::string m_received;
    bool m_dataEventPending = false;
    // Stamps posted events, so those of an ended connection are dropped.
    std::uint64_t m_connection = 0;
};
