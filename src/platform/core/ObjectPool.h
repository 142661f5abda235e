#pragma once
// Memory for game objects and components: each type gets its own pool of
// fixed-size slots in 64 KiB chunks, so the components that one per-frame
// pass walks (every Ticker, every Mover) lie next to each other instead of
// one heap block each, hundreds of bytes apart. Slots are 64-byte aligned
// (objects up to 64 bytes never straddle a cache line).
//
// A freed slot is reused by the next object of that type. Chunks stay with
// their pool for the life of the process.
//
// Sanitizer builds do without pools: every object is its own heap block, so
// the address sanitizer still sees each use after free.

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_OBJECT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_OBJECT_POOLS 0
#endif
#endif
#ifndef VANTOR_OBJECT_POOLS
#define VANTOR_OBJECT_POOLS 1
#endif

namespace engine {

class ObjectPool {
public:
    // Objects larger than this (or more aligned than 64) use the heap.
    static constexpr std::size_t kMaxSlotSize = 2048;
    static constexpr std::size_t kChunkSize = 64 * 1024;

    static constexpr bool Pooled(std::size_t size, std::size_t align) {
        return VANTOR_OBJECT_POOLS && size <= kMaxSlotSize && align <= 64;
    }

    // A pool of its own (one per type that asks).
    static ObjectPool& Create(std::size_t size);
    // The shared pool of a size class, for objects allocated by plain `new`.
    static ObjectPool& ForSize(std::size_t size);

    void* Allocate();
    // Returns a slot allocated by any pool to its own pool.
    static void Free(void* slot);

    std::size_t slotSize() const { return stride_; }
    // Slots in use, for tests and benches.
    std::size_t live() const;

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

private:
    explicit ObjectPool(std::size_t size);
    struct Impl;
    Impl* impl_;
    std::size_t stride_;
};

namespace detail {
// Memory for one object of type T; released by Object's operator delete.
template <class T>
void* AllocateObject() {
    if constexpr (ObjectPool::Pooled(sizeof(T), alignof(T))) {
        static ObjectPool& pool = ObjectPool::Create(sizeof(T));
        return pool.Allocate();
    } else if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        return ::operator new(sizeof(T), std::align_val_t{alignof(T)});
    } else {
        return ::operator new(sizeof(T));
    }
}
}  // namespace detail

}  // namespace engine
