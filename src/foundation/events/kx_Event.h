#pragma once
// One event of the bus: a list of listeners, each tied to the weak handle of
// its owner. A listener whose owner is gone is never called and is purged; a
// listener that throws is logged and the others are still called. A raise
// works on the list as it was when the raise began: listeners added or
// removed meanwhile take effect from the next raise, so one removed during
// the raise is still called in it while its owner lives (a listener whose
// owner is destroyed meanwhile is skipped at once). A raise holds the list
// it began with by a shared handle, and a change made while one is running
// writes a copy: a raise with no change during it copies nothing.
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
        List& list = Writable();
        auto at = list.begin();
        while (at != list.end() && (*at)->order <= order) ++at;
        list.insert(at, entry);
        return entry->id;
    }
    // Removes that one subscription.
    void Remove(kx_ListenerId id) {
        const List& now = Current();
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i]->id == id) {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    // Removes every subscription of the owner.
    void RemoveAll(const engine::Object* owner) {
        if (!owner) return;
        EraseIf([&](const Entry& e) { return e.owned && e.owner == owner->control(); });
    }

    std::size_t Count() {
        Purge();
        return Current().size();
    }
    bool HasListeners() { return Count() > 0; }
    // The owners of the live listeners in the order a raise calls them (null for ownerless ones).
    std::vector<const engine::Object*> CallOrder() {
        Purge();
        std::vector<const engine::Object*> owners;
        for (const auto& e : Current())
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

    using List = std::vector<std::shared_ptr<Entry>>;

    const List& Current() const {
        static const List kNone;
        return entries_ ? *entries_ : kNone;
    }
    // The list to change: a copy of it while a raise still holds it.
    List& Writable() {
        if (!entries_)
            entries_ = std::make_shared<List>();
        else if (entries_.use_count() > 1)
            entries_ = std::make_shared<List>(*entries_);
        return *entries_;
    }
    template <class P>
    void EraseIf(P&& gone) {
        const List& now = Current();
        for (const auto& e : now)
            if (gone(*e)) {
                std::erase_if(Writable(), [&](const std::shared_ptr<Entry>& x) { return gone(*x); });
                return;
            }
    }
    void Purge() {
        EraseIf([](const Entry& e) { return e.owned && (!e.owner || !e.owner->object); });
    }

    template <class F>
    void ForEachLive(F&& call) {
        Purge();
        if (Current().empty()) return;
        // Held for the whole raise: changes meanwhile go to a copy.
        const std::shared_ptr<const List> snapshot = entries_;
        engine::GamePass pass;
        for (const auto& e : *snapshot) {
            if (!e->ownerAlive() || !e->callback) continue;
            engine::CallGame(name_, e->owned ? e->owner->object : nullptr, [&] { call(*e); });
        }
    }

    const char* name_;
    std::shared_ptr<List> entries_;  // null while none ever subscribed
};

template <class... Args>
using kx_Event = kx_EventList<void, Args...>;

}  // namespace Vantor
