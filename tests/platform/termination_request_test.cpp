/*
 * Raises real signals in the test process and checks that listeners hear of them from the Qt event
 * loop. One object at a time holds the signals. Its destruction releases them, so the tests can
 * follow one another in one process.
 */
#include "platform/termination_request.h"
#include "tests/support/fake_observation_server.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

using test_support::waitUntil;

TEST(TerminationRequest, ASignalArrivesThroughTheEventLoop) {
    TerminationRequest termination;
    ASSERT_TRUE(termination.IsInstalled());
    std::vector<int> requests;
    QObject::connect(&termination, &TerminationRequest::requested,
                     [&](int number) { requests.push_back(number); });

    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(requests.empty()) << "never inside the signal handler";
    ASSERT_TRUE(waitUntil([&] { return !requests.empty(); }));
    EXPECT_EQ(requests, std::vector<int>{SIGTERM});

    // Two that come together end the program once.
    requests.clear();
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return !requests.empty(); }));
    // The condition never holds, so this waits the full 50 ms and gives a wrong second request
    // time to arrive.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(requests.size(), 1u);
}

TEST(TerminationRequest, OneAtATime) {
    TerminationRequest first;
    const TerminationRequest second;
    EXPECT_TRUE(first.IsInstalled());
    EXPECT_FALSE(second.IsInstalled());
}

TEST(TerminationRequest, ItsEndGivesTheSignalsBackTheirDefault) {
    { const TerminationRequest termination; }
    struct sigaction action = {};
    // A null new action only reads the current one.
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
    const TerminationRequest again;
    EXPECT_TRUE(again.IsInstalled());
}

} // namespace
