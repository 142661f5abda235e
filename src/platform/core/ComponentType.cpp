#include "platform/core/ComponentType.h"

#include <atomic>
#include <climits>
#include <vector>

#include "platform/core/Component.h"

namespace engine::detail {
namespace {

// Where a target class sits inside a component of a given class: a byte
// offset from the Component part, or one of these.
constexpr std::int32_t kUnresolved = INT32_MIN;
constexpr std::int32_t kNotA = INT32_MIN + 1;

struct CastTable {
    std::vector<std::vector<std::int32_t>> rows;  // [class created as][target class]
};

thread_local CastTable tCasts;

std::int32_t Resolve(Component* c, ComponentCaster caster) {
    void* seen = caster(c);
    if (!seen) return kNotA;
    return static_cast<std::int32_t>(static_cast<char*>(seen) - reinterpret_cast<char*>(c));
}

}  // namespace

// One counter for the whole process, on purpose: a class keeps the same id on every client thread,
// so the per-thread cast tables agree; the atomic makes it safe to share.
ComponentTypeId NextComponentTypeId() {
    static std::atomic<ComponentTypeId> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// The first cast of a class to a target: the table grows to hold it and the type hierarchy is walked.
[[gnu::noinline]] void* ResolveFirst(Component* c, ComponentTypeId created, ComponentTypeId target,
                                     ComponentCaster caster) {
    auto& rows = tCasts.rows;
    if (created >= rows.size()) rows.resize(created + 1);
    auto& row = rows[created];
    if (target >= row.size()) row.resize(target + 1, kUnresolved);
    std::int32_t offset = row[target];
    if (offset == kUnresolved) offset = row[target] = Resolve(c, caster);
    if (offset == kNotA) return nullptr;
    return reinterpret_cast<char*>(c) + offset;
}

}  // namespace

void* ResolveComponentCast(Component* c, ComponentTypeId target, ComponentCaster caster) {
    const ComponentTypeId created = c->typeId();
    if (created == 0) return caster(c);
    // Asked before: one read of the table, kept free of the growing above.
    const auto& rows = tCasts.rows;
    if (created < rows.size()) {
        const auto& row = rows[created];
        if (target < row.size()) {
            const std::int32_t offset = row[target];
            if (offset == kNotA) return nullptr;
            if (offset != kUnresolved) return reinterpret_cast<char*>(c) + offset;
        }
    }
    return ResolveFirst(c, created, target, caster);
}

}  // namespace engine::detail
