/*
 * Measures elapsed time as the difference between two nanosecond readings of one clock, which all
 * timers share and setClock can replace. While a timer runs, each query takes a new end reading;
 * after stop, the end stays fixed.
 */
#include <trefoilknots/app/Timer.h>

#include <ctime>

namespace trefoil {

namespace {

std::int64_t monotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

Timer::Clock currentClock = monotonicNanoseconds;

} // namespace

// Null brings back the system's monotonic clock. Readings from different clocks do not compare, so
// change it before timers start.
void Timer::setClock(Clock clock) {
    currentClock = clock ? clock : monotonicNanoseconds;
}

std::int64_t Timer::now() {
    return currentClock();
}

Timer::Timer() {
    startTime = now();
    endTime = startTime;
}

void Timer::start() {
    stopped = 0;
    startTime = now();
}

void Timer::stop() {
    stopped = 1;
    endTime = now();
}

// factor converts from nanoseconds: 2500000 times 0.000001 gives 2.5 milliseconds.
double Timer::elapsedTimes(double factor) {
    if (stopped == 0) {
        endTime = now();
    }
    return static_cast<double>(endTime - startTime) * factor;
}

double Timer::elapsedNanoseconds() {
    return elapsedTimes(1.0);
}
double Timer::elapsedMicroseconds() {
    return elapsedTimes(0.001);
}
double Timer::elapsedMilliseconds() {
    return elapsedTimes(0.000001);
}
double Timer::elapsedSeconds() {
    return elapsedTimes(0.000000001);
}
double Timer::elapsed() {
    return elapsedTimes(0.000000001);
}

} // namespace trefoil
