#pragma once
// Subscribers of a scene event, called in subscription order. Subscribing or
// unsubscribing while the event is raised takes effect from the next raise.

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

    template <class Guard>
    void Raise(Guard&& guard, Args... args) const {
        auto copy = slots_;
        for (auto& slot : copy) guard([&] { slot.fn(args...); });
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
