/*
 * Runs TcpClient against a fake observation server on the loopback and checks which events arrive,
 * in what order, and which are dropped after Close. The fixture wires the client's signals to
 * counters and optional hooks; a test sets the server's mode and its hooks first, then connects,
 * then waits for a condition before it checks. Replies collected this way also go through the
 * functions that judge a reply complete and extract its report. A last test covers the clock text
 * for two locales.
 */
#include "platform/tcp_client.h"
#include "station/station_logic.h"
#include "station/system_time.h"
#include "tests/support/fake_observation_server.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test_support::FakeObservationServer;
using test_support::ReplyMode;
using test_support::waitUntil;

const std::string Report = "LFLY 161500Z 27012KT 9999 FEW040 08/02 Q1021";

// Lets the loopback deliver for a moment, for checks that something did not happen.
void settle() {
    // The condition never holds, so the full 50 ms pass.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
}

// Listens to a client's events the way the main window does.
struct Events {
    // The slots keep the address of this object, so it has to stay where it was built while the
    // client can still signal.
    explicit Events(TcpClient& client) {
        QObject::connect(&client, &TcpClient::connected, &client, [this] { ++connects; });
        QObject::connect(&client, &TcpClient::dataArrival, &client, [this, &client] {
            ++dataEvents;
            order += 'd';
            // The bytes are taken and added before the hook runs, so a hook sees the reply
            // including the newest piece, even if it closes the client.
            reply += client.GetData();
            if (onData) {
                onData();
            }
        });
        QObject::connect(&client, &TcpClient::closed, &client, [this] {
            ++closes;
            order += 'c';
            if (onClose) {
                onClose();
            }
        });
        QObject::connect(&client, &TcpClient::errorOccurred, &client,
                         [this](int number, const QString&) {
                             errors.push_back(number);
                             if (onError) {
                                 onError();
                             }
                         });
    }
    // Compared with 0 or 1 where a test must rule out every other kind of event as well.
    int total() const { return connects + dataEvents + closes + static_cast<int>(errors.size()); }

    int connects = 0;
    int dataEvents = 0;
    int closes = 0;
    std::string order; // 'd' a data event, 'c' the close event
    std::vector<int> errors;
    std::string reply;
    // Optional hooks, run after their event has been recorded. An empty one is skipped.
    std::function<void()> onData;
    std::function<void()> onError;
    std::function<void()> onClose;
};

class TcpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setStation("LFLY", Report);
        client.RemoteHost = "127.0.0.1";
        client.RemotePort = server.port();
    }

    // Connects and sends the request once connected, as the main window does.
    void fetch(const std::string& code = "LFLY") {
        // Sending has to wait for the connection, so it hangs on the signal. The code is captured
        // by value because the lambda runs after fetch has returned.
        QObject::connect(&client, &TcpClient::connected, &client,
                         [this, code] { client.SendData(*observationRequest("127.0.0.1", code)); });
        client.Connect();
    }

    // Lets the system pick a free port, then stops listening, so a connection to it is refused as
    // long as nothing else takes the port in between.
    std::uint16_t closedPort() {
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        const std::uint16_t port = probe.serverPort();
        probe.close();
        return port;
    }

    // The order counts: client is built from owner and events from client, and destruction runs
    // the other way round.
    FakeObservationServer server;
    QObject owner;
    TcpClient client{&owner};
    Events events{client};
};

TEST_F(TcpClientTest, SendsTheRequestBytesExactlyAndGetsTheReplyInOneDataEvent) {
    fetch();
    ASSERT_TRUE(waitUntil([&] { return server.connectionsEnded() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return events.reply == server.replyFor("LFLY"); }));

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              "GET http://127.0.0.1/pub/data/observations/metar/stations/LFLY.TXT HTTP/1.0\r\n"
              "Accept: */*\r\n"
              "Accept: text/html\r\n"
              "\r\n");
    ASSERT_TRUE(waitUntil([&] { return events.closes == 1; }));
    EXPECT_EQ(events.connects, 1);
    EXPECT_EQ(events.dataEvents, 1);
    EXPECT_EQ(events.order, "dc") << "the close comes after the data";
    EXPECT_TRUE(events.errors.empty()) << "a server closing after its reply is no error";
    EXPECT_EQ(reportTextFromReply(events.reply), Report + "\n");
    // The data event already took everything, so a second read finds nothing.
    EXPECT_EQ(client.GetData(), "");
}

TEST_F(TcpClientTest, TheEndOfTheConnectionComesAfterEverythingSentBeforeIt) {
    for (const ReplyMode mode : {ReplyMode::CloseBeforeLineFeed, ReplyMode::ResetBeforeLineFeed}) {
        // Both modes share one client and one recorder, so what the first round recorded must go
        // before the second is judged.
        events.reply.clear();
        events.order.clear();
        events.closes = 0;
        server.setMode(mode);
        server.setPause(std::chrono::seconds(30)); // the reset waits for the release below
        fetch();
        const std::string full = server.replyFor("LFLY");
        // Everything but the final line feed, which these modes never deliver.
        const std::string sent = full.substr(0, full.size() - 1);
        ASSERT_TRUE(waitUntil([&] { return events.reply == sent; })) << static_cast<int>(mode);
        server.releaseRest();
        ASSERT_TRUE(waitUntil([&] { return events.closes == 1; })) << static_cast<int>(mode);
        // Gives a second close event or a late error time to show up before the counts are
        // checked.
        settle();
        EXPECT_EQ(events.reply, sent) << static_cast<int>(mode);
        EXPECT_EQ(events.order.back(), 'c') << static_cast<int>(mode);
        EXPECT_EQ(events.closes, 1) << static_cast<int>(mode);
        EXPECT_TRUE(events.errors.empty()) << static_cast<int>(mode);
        // Without its line feed the report may be cut short, so no text is given out.
        EXPECT_EQ(reportTextFromReply(events.reply), std::nullopt) << static_cast<int>(mode);
        client.Close();
    }
}

TEST_F(TcpClientTest, CloseBeforeTheEndOfTheConnectionDropsItsEvent) {
    // The data handler closes the client before the server's end of connection is reported, so
    // that report must not follow.
    events.onData = [&] { client.Close(); };
    fetch();
    ASSERT_TRUE(
        waitUntil([&] { return server.connectionsEnded() == 1 && events.dataEvents == 1; }));
    settle();
    EXPECT_EQ(events.closes, 0);
}

TEST_F(TcpClientTest, AHeaderInTwoWritesArrivesInTwoDataEvents) {
    server.setMode(ReplyMode::HeaderInTwoWrites);
    server.setPause(std::chrono::seconds(30)); // held until released below
    fetch();
    // The second write is released only after the first has been seen. Otherwise both could arrive
    // together and the count of two below would not hold.
    ASSERT_TRUE(waitUntil([&] { return events.dataEvents == 1; }));
    const std::string full = server.replyFor("LFLY");
    EXPECT_EQ(events.reply, full.substr(0, FakeObservationServer::firstWriteSize(
                                               ReplyMode::HeaderInTwoWrites, full)));
    EXPECT_EQ(replyStatus(events.reply), ReplyStatus::Incomplete);

    server.releaseRest();
    ASSERT_TRUE(waitUntil([&] { return events.reply == full; }));
    EXPECT_EQ(events.dataEvents, 2);
    EXPECT_EQ(replyStatus(events.reply), ReplyStatus::Complete);
}

TEST_F(TcpClientTest, ARefusedConnectionRaisesTheErrorEventAndCloseIsSafeAfterIt) {
    client.RemotePort = closedPort();
    // Close runs once inside the error handler and twice more afterwards; the repeats must change
    // nothing.
    events.onError = [&] { client.Close(); };
    client.Connect();
    ASSERT_TRUE(waitUntil([&] { return !events.errors.empty(); }));
    EXPECT_EQ(events.errors, std::vector<int>{QAbstractSocket::ConnectionRefusedError});
    EXPECT_EQ(events.connects, 0);
    client.Close();
    client.Close();
    EXPECT_EQ(client.GetData(), "");
    EXPECT_FALSE(client.SendData("GET"));
}

TEST_F(TcpClientTest, CloseDropsTheEventsOfTheConnectionItEnds) {
    client.Close(); // before any connection
    EXPECT_FALSE(client.SendData("GET"));

    client.Connect();
    client.Close();
    // The result is not checked, since the server need not have noticed so short a connection.
    // This only gives it up to a second.
    waitUntil([&] { return server.connectionsEnded() == 1; }, std::chrono::seconds(1));
    waitUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(events.total(), 0);

    // A new Connect abandons the one in flight: one connection's events only.
    server.setMode(ReplyMode::Silent);
    client.Connect();
    client.Connect();
    ASSERT_TRUE(waitUntil([&] { return events.connects == 1 && server.connectionsEnded() >= 2; }));
    waitUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(events.connects, 1);
    // The silent server sends nothing, so the single connect must be the only event: no data,
    // close or error from either connection.
    EXPECT_EQ(events.total(), 1);
}

// Calls Close just before the client's first pending event is delivered, as a
// handler running in between (a tick, a click) may do.
class CloseBeforeEvent final : public QObject {
public:
    // The client is the parent, so the filter goes with it unless a test deletes it earlier.
    explicit CloseBeforeEvent(TcpClient& client) : QObject(&client), m_client(client) {
        client.installEventFilter(this);
    }
    bool closed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt delivers queued calls as MetaCall events. The flag limits the Close to the first of
        // them.
        if (event->type() == QEvent::MetaCall && !closed) {
            closed = true;
            m_client.Close();
        }
        // The event still goes on to the client, which has to drop it by itself.
        return false;
    }

private:
    TcpClient& m_client;
};

TEST_F(TcpClientTest, APendingEventOfAClosedConnectionIsDropped) {
    const struct {
        const char* what;
        // The error case changes RemotePort for good, so it must stay behind the case that needs
        // the real port.
        std::function<void()> start;
    } cases[] = {
        {"connect", [&] { client.Connect(); }},
        {"error",
         [&] {
             client.RemotePort = closedPort();
             client.Connect();
         }},
    };
    for (const auto& c : cases) {
        auto* filter = new CloseBeforeEvent(client);
        c.start();
        // Proves that an event was really pending; without it, a total of 0 would show nothing.
        ASSERT_TRUE(waitUntil([&] { return filter->closed; })) << c.what;
        waitUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_EQ(events.total(), 0) << c.what;
        delete filter;
    }
}

TEST_F(TcpClientTest, CloseInsideTheDataEventEndsTheExchange) {
    server.setMode(ReplyMode::HeaderInTwoWrites);
    server.setPause(std::chrono::seconds(30));
    events.onData = [&] { client.Close(); };
    fetch();
    // The server sees the end while its second write is still held back, so the part released next
    // must not raise another data event.
    ASSERT_TRUE(waitUntil([&] { return server.connectionsEnded() == 1; }));
    server.releaseRest();
    waitUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(events.dataEvents, 1);
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(TcpClientTest, DestroyingTheClientWhileConnectingIsSafe) {
    auto other = std::make_unique<TcpClient>(&owner);
    other->RemoteHost = "127.0.0.1";
    other->RemotePort = server.port();
    other->Connect();
    // Destroyed straight after Connect, with no wait in between. The server seeing the connection
    // end shows that the socket did not outlive the client.
    other.reset();
    EXPECT_TRUE(waitUntil([&] { return server.connectionsEnded() == 1; }));
}

TEST_F(TcpClientTest, ALocalPortInUseGivesWayToOneTheSystemPicks) {
    // Keeps listening until the test ends, so the client can't get this port.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    client.LocalPort = occupant.serverPort();
    fetch();
    ASSERT_TRUE(waitUntil([&] { return events.reply == server.replyFor("LFLY"); }));
    ASSERT_EQ(server.peerPorts().size(), 1u);
    EXPECT_NE(server.peerPorts()[0], occupant.serverPort());
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(TcpClientTest, AFreeLocalPortIsUsed) {
    std::uint16_t port = 0;
    {
        QTcpServer probe; // a port nobody holds, then freed
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    client.LocalPort = port;
    fetch();
    ASSERT_TRUE(waitUntil([&] { return events.reply == server.replyFor("LFLY"); }));
    EXPECT_EQ(server.peerPorts(), std::vector<std::uint16_t>{port});
}

TEST_F(TcpClientTest, APrivilegedLocalPortWorksOrGivesWay) {
    const std::uint16_t privileged = 91;
    // Only an access error counts as refused. The probe is gone at the end of the block, so it
    // does not hold the port itself.
    bool refused = false; // no privilege; a port merely in use may be freed meanwhile
    {
        QTcpSocket probe;
        refused = !probe.bind(QHostAddress::Any, privileged) &&
                  probe.error() == QAbstractSocket::SocketAccessError;
    }
    client.LocalPort = privileged;
    fetch();
    ASSERT_TRUE(waitUntil([&] { return events.reply == server.replyFor("LFLY"); }));
    ASSERT_EQ(server.peerPorts().size(), 1u);
    const std::uint16_t used = server.peerPorts()[0];
    if (refused) {
        EXPECT_NE(used, privileged);
    } else {
        // Without a refusal the port may still be taken, so either the requested one or a system
        // pick from 1024 upwards is accepted.
        EXPECT_TRUE(used == privileged || used >= 1024) << used;
    }
    EXPECT_TRUE(events.errors.empty());
}

TEST_F(TcpClientTest, AnErrorPageArrivesLikeAnyReplyAndHoldsNoReport) {
    // No station is set up under this code, so the server answers with its 404 page.
    fetch("ZZZZ");
    ASSERT_TRUE(waitUntil([&] { return server.connectionsEnded() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return events.reply == server.replyFor("ZZZZ"); }));
    EXPECT_EQ(events.reply.rfind("HTTP/1.0 404", 0), 0u);
    EXPECT_EQ(replyStatus(events.reply), ReplyStatus::Complete);
    EXPECT_EQ(reportTextFromReply(events.reply), std::nullopt);
}

TEST_F(TcpClientTest, AnOversizeReplyEndsPastTheBound) {
    server.setMode(ReplyMode::Oversize);
    std::string replyText;
    ReplyStatus status = ReplyStatus::Incomplete;
    events.onData = [&] {
        status = appendToReply(replyText, events.reply);
        // Each piece is moved into replyText and then cleared, or the next event would append the
        // same bytes again.
        events.reply.clear();
        if (status == ReplyStatus::TooLong) {
            client.Close();
        }
    };
    fetch();
    ASSERT_TRUE(waitUntil([&] { return status == ReplyStatus::TooLong; }));
    // The text stops one byte past the limit, whatever the size of the pieces: that extra byte is
    // what tells too long from exactly full.
    EXPECT_EQ(replyText.size(), ReplyLimit + 1);
    EXPECT_TRUE(waitUntil([&] { return server.connectionsEnded() == 1; }));
}

// --- the system's clock text ---

TEST(Clock, SystemTimeTextHasSecondsAndNoZone) {
    // Fixed locales keep the result independent of the machine's own settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale french(QLocale::French, QLocale::France);
    const QTime evening(21, 5, 9);
    const QTime morning(0, 30, 0);
    EXPECT_EQ(localClockText(systemTimeText(evening, english).toStdString(),
                             english.amText().toStdString()),
              "21:05:09");
    // Half past midnight comes out with a one-digit hour here, while the French text below keeps
    // its leading zero.
    EXPECT_EQ(localClockText(systemTimeText(morning, english).toStdString(),
                             english.amText().toStdString()),
              "0:30:00");
    // The French text is already in 24-hour form before localClockText sees it.
    EXPECT_EQ(systemTimeText(evening, french), "21:05:09");
    EXPECT_EQ(localClockText(systemTimeText(morning, french).toStdString(),
                             french.amText().toStdString()),
              "00:30:00");
}

} // namespace
