#pragma once

#include <cstdint>

namespace trefoil {

// A stopwatch in signed 64-bit nanoseconds. It reads a monotonic clock, so setting the system
// time back neither shrinks nor reverses an interval. Running from construction; while running,
// every elapsed query moves endTime to the present; while stopped, queries return the interval
// up to stop(). One thread only.
class Timer {
public:
    using Clock = std::int64_t (*)(); // nanoseconds since an arbitrary fixed point

    Timer();

    void start(); // begins a new interval; endTime is left as it is
    void stop();  // freezes the interval

    double elapsedNanoseconds();
    double elapsedMicroseconds();
    double elapsedMilliseconds();
    double elapsedSeconds();
    double elapsed(); // seconds, the same value as elapsedSeconds()

    // The clock every Timer reads; tests install a controllable one. nullptr restores the
    // monotonic system clock.
    static void setClock(Clock clock);
    static std::int64_t now();

private:
    double elapsedTimes(double factor);

    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    int stopped = 0;
};

} // namespace trefoil
