#pragma once
// A list of listeners called with the widget's value (on-click, on-value-
// changed, on-end-edit ...). Listeners may add or remove listeners while the
// event runs; the change applies from the next invocation. Listeners are game
// code: one that throws is logged under the event's name and its owner, and
// the others still run.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/CallGame.h"
#include "platform/core/Object.h"

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    explicit UIEvent(const char* what = "a UI event", const Object* owner = nullptr) : what_(what), owner_(owner) {}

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
        GamePass pass;  // a listener may destroy the owner: the owner's code after Invoke reads it as destroying
        const auto snapshot = slots_;
        for (const Slot& s : snapshot) CallGame(what_, owner_.get(), [&] { (*s.fn)(args...); });
    }

private:
    struct Slot {
        int id;
        std::shared_ptr<Listener> fn;
    };
    const char* what_;
    Ref<const Object> owner_;
    std::vector<Slot> slots_;
    int nextId_ = 1;
};

}  // namespace engine::ui
