/*
 * Ties each object to a control block and a per-thread id, and splits its memory between size
 * pools and the heap. The constructor points the block at the object and the destructor clears it,
 * which empties the handles that share it. Each delete repeats the size and alignment test made by
 * new, so memory goes back where it came from.
 */
#include "platform/core/Object.h"

#include "platform/core/ObjectCount.h"
#include "platform/core/ObjectPool.h"

namespace engine {

namespace {
thread_local int nextInstanceId = 1;
thread_local std::uint64_t created = 0;
constexpr std::size_t kDefaultAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}

Object::Object() : control_(std::make_shared<ObjectControl>()), instanceId_(nextInstanceId++) {
    control_->object = this;
    ++created;
}

std::uint64_t ObjectsCreatedSoFar() { return created; }

Object::~Object() { control_->object = nullptr; }

void* Object::operator new(std::size_t size) {
    if (ObjectPool::Pooled(size, kDefaultAlign)) return ObjectPool::ForSize(size).Allocate();
    return ::operator new(size);
}

void* Object::operator new(std::size_t size, std::align_val_t align) {
    if (ObjectPool::Pooled(size, static_cast<std::size_t>(align))) return ObjectPool::ForSize(size).Allocate();
    return ::operator new(size, align);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (ObjectPool::Pooled(size, kDefaultAlign)) {
        // The pool is found from the slot's chunk, so a slot from a per-type pool returns there
        // too.
        ObjectPool::Free(p);
    } else {
        ::operator delete(p);
    }
}

void Object::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    if (!p) return;
    if (ObjectPool::Pooled(size, static_cast<std::size_t>(align))) {
        ObjectPool::Free(p);
    } else {
        ::operator delete(p, align);
    }
}

}  // namespace engine
