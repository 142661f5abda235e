#include "platform/core/ObjectPool.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace engine {

namespace {

// Slots start this far into a chunk: the chunk's header (its pool) comes first.
constexpr std::size_t kHeaderSize = 64;

struct ChunkHeader {
    ObjectPool* pool;
};

// Small objects take a power of two (never across a cache line); larger ones
// a multiple of 64 bytes.
std::size_t StrideFor(std::size_t size) {
    if (size == 0) size = 1;
    if (size <= 64) {
        std::size_t s = 16;
        while (s < size) s *= 2;
        return s;
    }
    return (size + 63) / 64 * 64;
}

ChunkHeader* ChunkOf(void* slot) {
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(slot) &
                                          ~(static_cast<std::uintptr_t>(ObjectPool::kChunkSize) - 1));
}

}  // namespace

struct ObjectPool::Impl {
    std::mutex mutex;
    void* freeList = nullptr;        // freed slots, each holding the next
    unsigned char* next = nullptr;   // bump pointer in the newest chunk
    unsigned char* end = nullptr;
    std::size_t live = 0;
};

ObjectPool::ObjectPool(std::size_t size) : impl_(new Impl), stride_(StrideFor(size)) {}

// Pools and their chunks are never freed: objects may outlive any static
// (an engine torn down at exit), and a freed slot returns to its own pool.
ObjectPool& ObjectPool::Create(std::size_t size) { return *new ObjectPool(size); }

ObjectPool& ObjectPool::ForSize(std::size_t size) {
    // One table of size classes per client thread, like every mutable static; a slot
    // still goes back to its own pool (found through its chunk) whichever thread frees it.
    thread_local std::array<ObjectPool*, kMaxSlotSize / 16 + 1> classes{};
    ObjectPool*& pool = classes[StrideFor(size) / 16];
    if (!pool) pool = &Create(StrideFor(size));
    return *pool;
}

void* ObjectPool::Allocate() {
    Impl& m = *impl_;
    std::lock_guard<std::mutex> lock(m.mutex);
    ++m.live;
    if (void* slot = m.freeList) {
        m.freeList = *static_cast<void**>(slot);
        return slot;
    }
    if (m.next == nullptr || m.next + stride_ > m.end) {
        auto* chunk = static_cast<unsigned char*>(::operator new(kChunkSize, std::align_val_t{kChunkSize}));
        reinterpret_cast<ChunkHeader*>(chunk)->pool = this;
        m.next = chunk + kHeaderSize;
        m.end = chunk + kChunkSize;
    }
    void* slot = m.next;
    m.next += stride_;
    return slot;
}

void ObjectPool::Free(void* slot) {
    if (!slot) return;
    ObjectPool& pool = *ChunkOf(slot)->pool;
    Impl& m = *pool.impl_;
    std::lock_guard<std::mutex> lock(m.mutex);
    *static_cast<void**>(slot) = m.freeList;
    m.freeList = slot;
    --m.live;
}

std::size_t ObjectPool::live() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->live;
}

}  // namespace engine
