/*
 * Runs callables through Steps, whose run keeps an exception from reaching the caller and stores
 * it as the last failure.
 */
#include "core/steps.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Steps, SkipsAFailingStepAndRemembersTheMostRecentFailure) {
    Steps steps;
    int done = 0;
    EXPECT_FALSE(steps.failed());
    steps.run([] { throw Failure(3021, "No current record."); });
    steps.run([&] { ++done; });
    steps.run([] { throw Failure(3022, "duplicate"); });
    // A step that succeeds after a failure does not clear it: 3022 is still there below.
    steps.run([&] { ++done; });
    EXPECT_EQ(done, 2);
    ASSERT_TRUE(steps.failed());
    EXPECT_EQ(steps.lastFailure()->number(), 3022);
    EXPECT_EQ(steps.lastFailure()->description(), "duplicate");
}

TEST(Steps, AnyExceptionBecomesAFailure) {
    Steps steps;
    steps.run([] { throw std::runtime_error("boom"); });
    EXPECT_EQ(steps.lastFailure()->number(), failure_number::Unexpected);
    EXPECT_EQ(steps.lastFailure()->description(), "boom");
    // An int carries no message, so only the number is compared.
    steps.run([] { throw 42; });
    EXPECT_EQ(steps.lastFailure()->number(), failure_number::Unexpected);
}

} // namespace
