#pragma once

// Replaces the global operator new of the test binary that links AllocationCounter.cpp, so a
// test can show that a stretch of code makes no heap allocation.
namespace allocation_counter {
void start();
// Allocations since start(); counting stops.
int stop();
} // namespace allocation_counter
