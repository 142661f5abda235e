#pragma once
// A list of listeners called with the widget's value (on-click, on-value-
// changed, on-end-edit ...). Listeners may add or remove listeners while the
// event runs; the change applies from the next invocation.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        const int id = nextId_++;
        slots_.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
    }
    void RemoveAllListeners() { slots_.clear(); }
    int listenerCount() const { return static_cast<int>(slots_.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = slots_;
        for (const Slot& s : snapshot) (*s.fn)(args...);
    }

private:
    struct Slot {
        int id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Slot> slots_;
    int nextId_ = 1;
};

}  // namespace engine::ui
