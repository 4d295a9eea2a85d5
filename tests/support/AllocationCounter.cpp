/*
 * Replaces the global operator new and delete so that allocations can be counted while a flag is
 * up. The throwing forms of new go through allocateOrThrow, the nothrow forms straight to
 * allocate, which counts the request and picks the C allocator by alignment. Deletes must undo
 * that choice: plain forms call free, aligned forms go through deallocate. The flag and the
 * counter are shared by the whole process, so allocations on other threads count too.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
} // namespace

void allocation_counter::start() {
    // Zeroed before the flag goes up, so that a count made by another thread is not wiped by the
    // reset.
    allocations = 0;
    counting = true;
}

int allocation_counter::stop() {
    counting = false;
    return allocations;
}

namespace {
void* allocate(std::size_t size, std::size_t alignment) {
    if (counting) {
        ++allocations;
    }
    // malloc(0) may return null, which allocateOrThrow would take for exhausted memory.
    if (size == 0) {
        size = 1;
    }
    // The forms without an alignment pass 0 and so end up here.
    if (alignment <= alignof(std::max_align_t)) {
        return std::malloc(size);
    }
#ifdef _WIN32
    // Windows' C runtime has no aligned_alloc: its aligned blocks have a free of their own.
    return _aligned_malloc(size, alignment);
#else
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 100 bytes
    // aligned to 64 become (100 + 63) / 64 * 64 = 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
}

// The alignment test must mirror the one in allocate, because on Windows a block from
// _aligned_malloc cannot go to free.
void deallocate(void* p, std::size_t alignment) {
#ifdef _WIN32
    if (alignment > alignof(std::max_align_t)) {
        _aligned_free(p);
        return;
    }
#else
    (void)alignment;
#endif
    std::free(p);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = allocate(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

// Every form is replaced, so whatever allocates (the driver included) frees through the same
// malloc/free pair. In a file of its own, so the compiler never pairs these with inlined calls.
void* operator new(std::size_t size) {
    return allocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, 0);
}
// The nothrow forms hand a null from allocate to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(a));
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
void operator delete(void* p, std::align_val_t a) noexcept {
    deallocate(p, static_cast<std::size_t>(a));
}
void operator delete[](void* p, std::align_val_t a) noexcept {
    deallocate(p, static_cast<std::size_t>(a));
}
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
    deallocate(p, static_cast<std::size_t>(a));
}
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept {
    deallocate(p, static_cast<std::size_t>(a));
}
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    deallocate(p, static_cast<std::size_t>(a));
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept {
    deallocate(p, static_cast<std::size_t>(a));
}
