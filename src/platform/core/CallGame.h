#pragma once
// The one way the engine layer calls game code: hooks, routine steps, delayed
// calls, and every callback (physics contacts, animation events, UI events,
// room-service and web callbacks, the game's event bus).
//
// It counts how deep game code (and the engine passes around it) runs on this
// thread. An object destroyed meanwhile is detached at once (its handles read
// empty, no list or search sees it) and its memory is freed only once that
// depth is back to 0, so code still running on the stack reads a dead object,
// never freed memory. What the game code throws is contained and logged once,
// always in the same words:
//   Exception in {what} of '{who}': {message}

#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

// How many game calls and engine passes run on this thread now.
int GameCallDepth();

// Keeps `thing` until the depth is back to 0, then frees it (at once when it is 0).
void FreeWhenSafe(std::shared_ptr<void> thing);

// Raises the depth for its lifetime: an engine pass that walks objects while
// it calls game code holds one, so nothing it walks is freed under it. The
// outermost one to end frees what was kept.
class GamePass {
public:
    GamePass();
    ~GamePass();
    GamePass(const GamePass&) = delete;
    GamePass& operator=(const GamePass&) = delete;
};

namespace detail {
void ReportGameException(std::string_view what, std::string_view who, std::exception_ptr error);
void ReportGameException(std::string_view what, const Object* who, std::exception_ptr error);
}  // namespace detail

// Runs `fn` as game code for `who` (an object, or a name: a URL, an event).
// True when it returned, false when it threw (then logged).
template <class Who, class F>
bool CallGame(std::string_view what, const Who& who, F&& fn) {
    GamePass pass;
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        // Still inside the pass: `who` may be destroyed, but it is not freed.
        if constexpr (std::is_convertible_v<const Who&, const Object*>) {
            detail::ReportGameException(what, static_cast<const Object*>(who), std::current_exception());
        } else {
            detail::ReportGameException(what, std::string_view(who), std::current_exception());
        }
        return false;
    }
}

}  // namespace engine
