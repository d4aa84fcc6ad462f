#include "platform/termination_request.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array HandledSignals = {SIGTERM, SIGINT};

// The signal handler can reach nothing but these: [0] is written by the
// handler, [1] read by the notifier. -1 while no handler is installed.
int signalSockets[2] = {-1, -1};

extern "C" void onTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // Non-blocking: when the pair is full, a request is already waiting anyway.
    const ssize_t written = ::write(signalSockets[0], &byte, 1);
    static_cast<void>(written);
    errno = savedErrno;
}

} // namespace

TerminationRequest::TerminationRequest(QObject* parent) : QObject(parent) {
    if (signalSockets[0] != -1) {
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        signalSockets[0] = signalSockets[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationRequest::onReadable);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : HandledSignals) {
        ::sigaction(number, &action, nullptr);
    }
    m_installed = true;
}

TerminationRequest::~TerminationRequest() {
    if (!m_installed) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : HandledSignals) {
        ::sigaction(number, &action, nullptr);
    }
    m_notifier->setEnabled(false);
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void TerminationRequest::onReadable() {
    // Requests that came together end the program once.
    unsigned char byte = 0;
    int last = 0;
    while (::read(signalSockets[1], &byte, 1) == 1) {
        last = byte;
    }
    if (last != 0) {
        emit requested(last);
    }
}
