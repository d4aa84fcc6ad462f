#include "platform/tcp_client.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>

#include <utility>

TcpClient::TcpClient(QObject* parent) : QObject(parent) {}

TcpClient::~TcpClient() {
    Close();
}

void TcpClient::Connect() {
    Close();

    auto* socket = new QTcpSocket(this);
    // Binding happens before any of our connections, so a refused port raises
    // no event: the socket is replaced by one the system gives a port to.
    if (LocalPort != 0 && !socket->bind(QHostAddress::Any, LocalPort)) {
        delete socket;
        socket = new QTcpSocket(this);
    }
    m_socket = socket;

    connect(socket, &QTcpSocket::connected, this, [this] { post([this] { emit connected(); }); });
    connect(socket, &QTcpSocket::readyRead, this, &TcpClient::onReadyRead);
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [this, socket](QAbstractSocket::SocketError error) {
                onSocketError(static_cast<int>(error), socket->errorString());
            });

    socket->connectToHost(QString::fromStdString(RemoteHost), RemotePort);
}

bool TcpClient::SendData(std::string_view text) {
    if (m_socket == nullptr || m_socket->state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    const auto size = static_cast<qint64>(text.size());
    return m_socket->write(text.data(), size) == size;
}

std::string TcpClient::GetData() {
    return std::exchange(m_received, {});
}

void TcpClient::Close() {
    ++m_connection;
    m_received.clear();
    m_dataEventPending = false;
    if (m_socket == nullptr) {
        return;
    }
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void TcpClient::onReadyRead() {
    takeReceived();
}

void TcpClient::takeReceived() {
    // Taken at once: the socket's own buffer does not outlive its close.
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty()) {
        return;
    }
    m_received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (m_dataEventPending) {
        return;
    }
    m_dataEventPending = true;
    post([this] {
        m_dataEventPending = false;
        if (!m_received.empty()) {
            emit dataArrival(static_cast<qint64>(m_received.size()));
        }
    });
}

void TcpClient::onSocketError(int number, const QString& description) {
    if (number == QAbstractSocket::RemoteHostClosedError) {
        // Whatever came before the end is delivered first: events keep their order.
        takeReceived();
        post([this] { emit closed(); });
        return;
    }
    post([this, number, description] { emit errorOccurred(number, description); });
}

template <typename Event> void TcpClient::post(Event&& event) {
    QMetaObject::invokeMethod(
        this,
        [this, connection = m_connection, event = std::forward<Event>(event)] {
            if (connection == m_connection) {
                event();
            }
        },
        Qt::QueuedConnection);
}
