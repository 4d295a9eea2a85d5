#include "app/AppState.h"
#include "app/SceneRenderer.h"
#include "tests/app/AppFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every C++ heap allocation of this process goes through these, so a steady frame that
// allocates anything, in the scene, the text or the frame-rate display, is seen.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    ++allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using FrameAllocationTest = AppTest;

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
    for (int i = 0; i < 5; ++i) {
        drawFrame(); // the first frames start the frame-rate interval
    }
    const long before = allocations.load();
    for (int i = 0; i < 300; ++i) {
        drawFrame();
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

TEST_F(FrameAllocationTest, CounterSeesAllocations) {
    const long before = allocations.load();
    auto* p = new int(7);
    EXPECT_EQ(allocations.load() - before, 1);
    delete p;
}

} // namespace
