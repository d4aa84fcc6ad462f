#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the system's requests to end the program (SIGTERM, SIGINT) into a Qt
// signal delivered by the event loop, so the program ends the way its own menu
// ends it. The handler itself only writes one byte to a socket pair: nothing
// else is safe inside a signal handler.
//
// One at a time per process; while it lives it owns those two signals, and its
// end gives them back their default action.
class TerminationRequest final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationRequest)

public:
    explicit TerminationRequest(QObject* parent = nullptr);
    ~TerminationRequest() override;

    // Whether the handlers are in place (false when another one already is, or
    // the socket pair could not be made).
    bool IsInstalled() const { return m_installed; }

signals:
    void requested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};
