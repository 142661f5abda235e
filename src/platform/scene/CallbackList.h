#pragma once
// Subscribers of a scene event, called in subscription order. One subscribed
// while the event is raised is first called at the next raise; one removed
// while it is raised is not called any more (its owner may be gone).

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        slots_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    bool Remove(int id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it)
            if (it->id == id) {
                slots_.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { slots_.clear(); }
    std::size_t size() const { return slots_.size(); }
    bool Has(int id) const {
        for (const Slot& s : slots_)
            if (s.id == id) return true;
        return false;
    }

    template <class Guard>
    void Raise(Guard&& guard, Args... args) const {
        auto copy = slots_;
        for (auto& slot : copy) {
            if (!Has(slot.id)) continue;
            guard([&] { slot.fn(args...); });
        }
    }

private:
    struct Slot {
        int id;
        Fn fn;
    };
    std::vector<Slot> slots_;
    int nextId_ = 1;
};

}  // namespace engine
