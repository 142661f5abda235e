#pragma once
// One event of the bus: a list of listeners, each tied to the weak handle of
// its owner. A listener whose owner is gone is never called and is purged; a
// listener that throws is logged and the others are still called. A raise
// works on the list as it was when the raise began: listeners added or
// removed meanwhile take effect from the next raise, so one removed during
// the raise is still called in it while its owner lives (a listener whose
// owner is destroyed meanwhile is skipped at once).
//
// Listeners run by their order key (kx_ListenerOrder), lowest first, and in
// subscription order within one key, so reactions that rely on each other
// never depend on which object the scene happened to build first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/events/kx_ListenerOrder.h"
#include "platform/core/CallGame.h"
#include "platform/core/Engine.h"

namespace Vantor {

using kx_ListenerId = std::uint64_t;

namespace detail {
kx_ListenerId NextListenerId();
}  // namespace detail

template <class R, class... Args>
class kx_EventList {
public:
    using Callback = std::function<R(Args...)>;

    explicit kx_EventList(const char* name = "event") : name_(name) {}

    // `owner` (a component or object) ends the subscription when destroyed.
    // A null owner subscribes for the whole run.
    kx_ListenerId Add(const engine::Object* owner, Callback callback) {
        return Add(owner, kx_ListenerOrder::Default, std::move(callback));
    }
    // The same, called at `order`'s place among the listeners.
    kx_ListenerId Add(const engine::Object* owner, kx_ListenerOrder order, Callback callback) {
        auto entry = std::make_shared<Entry>();
        entry->id = detail::NextListenerId();
        entry->order = order;
        entry->owned = owner != nullptr;
        if (owner) entry->owner = owner->control();
        entry->callback = std::move(callback);
        auto at = entries_.begin();
        while (at != entries_.end() && (*at)->order <= order) ++at;
        entries_.insert(at, entry);
        return entry->id;
    }
    // Removes that one subscription.
    void Remove(kx_ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                entries_.erase(it);
                return;
            }
    }
    // Removes every subscription of the owner.
    void RemoveAll(const engine::Object* owner) {
        if (!owner) return;
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
            return e->owned && e->owner == owner->control();
        });
    }

    std::size_t Count() {
        Purge();
        return entries_.size();
    }
    bool HasListeners() { return Count() > 0; }
    // The owners of the live listeners in the order a raise calls them (null for ownerless ones).
    std::vector<const engine::Object*> CallOrder() {
        Purge();
        std::vector<const engine::Object*> owners;
        for (const auto& e : entries_)
            if (e->ownerAlive()) owners.push_back(e->owned ? e->owner->object : nullptr);
        return owners;
    }

    // Calls every live listener in subscription order. With a result type, the
    // answer of the last listener (a value-initialised result without one).
    R Raise(Args... args) requires(!std::is_void_v<R>) {
        R result{};
        ForEachLive([&](Entry& e) { result = e.callback(args...); });
        return result;
    }
    void Raise(Args... args) requires(std::is_void_v<R>) {
        ForEachLive([&](Entry& e) { e.callback(args...); });
    }

private:
    struct Entry {
        kx_ListenerId id = 0;
        kx_ListenerOrder order = kx_ListenerOrder::Default;
        bool owned = false;
        std::shared_ptr<engine::ObjectControl> owner;
        Callback callback;
        bool ownerAlive() const { return !owned || (owner && owner->object && !owner->object->isDestroying()); }
    };

    void Purge() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
            return e->owned && (!e->owner || !e->owner->object);
        });
    }

    template <class F>
    void ForEachLive(F&& call) {
        Purge();
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        engine::GamePass pass;
        for (const auto& e : snapshot) {
            if (!e->ownerAlive() || !e->callback) continue;
            engine::CallGame(name_, e->owned ? e->owner->object : nullptr, [&] { call(*e); });
        }
    }

    const char* name_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

template <class... Args>
using kx_Event = kx_EventList<void, Args...>;

}  // namespace Vantor
