/*
 * Checks timer readings exactly against a fake clock moved by hand, then loosely on a timer that
 * runs without that fake.
 */
#include <trefoilknots/app/Timer.h>

#include <gtest/gtest.h>

#include <cstdint>

using namespace trefoil;

namespace {

std::int64_t fakeNow = 0;
std::int64_t fakeClock() {
    return fakeNow;
}

class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        // Not zero, so a timer that ignored its start time would read 5e9 here instead of 0.
        fakeNow = 5000000000;
        Timer::setClock(fakeClock);
    }
    // The clock is set for the class, not one timer, so fakeClock would otherwise stay in place
    // for TimerClock below.
    void TearDown() override { Timer::setClock(nullptr); }
};

TEST_F(TimerTest, QueriesAgreeInTheirUnits) {
    Timer timer;
    EXPECT_EQ(timer.elapsedNanoseconds(), 0.0);
    fakeNow += 1500000000;
    EXPECT_DOUBLE_EQ(timer.elapsedNanoseconds(), 1.5e9);
    EXPECT_DOUBLE_EQ(timer.elapsedMicroseconds(), 1.5e6);
    EXPECT_DOUBLE_EQ(timer.elapsedMilliseconds(), 1.5e3);
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 1.5);
    EXPECT_EQ(timer.elapsed(), timer.elapsedSeconds());
}

TEST_F(TimerTest, StopFreezesAndStartBeginsAgainFromZero) {
    Timer timer;
    fakeNow += 2000;
    timer.stop();
    // Had stop() not frozen the reading, it would now be 7000.
    fakeNow += 5000;
    EXPECT_EQ(timer.elapsedNanoseconds(), 2000.0);
    EXPECT_EQ(timer.elapsedNanoseconds(), 2000.0);
    timer.start();
    EXPECT_EQ(timer.elapsedNanoseconds(), 0.0);
    fakeNow += 300;
    EXPECT_EQ(timer.elapsedNanoseconds(), 300.0);
}

TEST(TimerClock, FreshTimerReadsNearZeroAndNeverRunsBackwards) {
    Timer timer;
    const double first = timer.elapsedSeconds();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 0.01);
    double last = first;
    for (int i = 0; i < 1000; ++i) {
        const double now = timer.elapsedNanoseconds() * 1e-9;
        // Equality is allowed because two reads can fall within one clock tick.
        EXPECT_GE(now, last);
        last = now;
    }
}

} // namespace
