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

#include <cstddef>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

namespace detail {
// The depth and the count of what waits for it to reach 0 (both read on every
// hook call, so kept inline and trivially initialised).
inline thread_local int tGameDepth = 0;
inline thread_local std::size_t tKeptCount = 0;
void FreeKept();
void ReportGameException(std::string_view what, std::string_view who, std::exception_ptr error);
void ReportGameException(std::string_view what, const Object* who, std::exception_ptr error);
}  // namespace detail

// How many game calls and engine passes run on this thread now.
inline int GameCallDepth() { return detail::tGameDepth; }

// Keeps `thing` until the depth is back to 0, then frees it (at once when it is 0).
void FreeWhenSafe(std::shared_ptr<void> thing);

// Raises the depth for its lifetime: an engine pass that walks objects while
// it calls game code holds one, so nothing it walks is freed under it. The
// outermost one to end frees what was kept.
class GamePass {
public:
    GamePass() { ++detail::tGameDepth; }
    ~GamePass() {
        if (--detail::tGameDepth == 0 && detail::tKeptCount != 0) detail::FreeKept();
    }
    GamePass(const GamePass&) = delete;
    GamePass& operator=(const GamePass&) = delete;
};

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

// The same as CallGame for a pass that holds a GamePass around all its calls
// (the engine's per-frame hook passes): the depth is already above 0, so it
// is not raised again per receiver. Raising it costs a load and a store of the
// same thread-local per call, which chain from one receiver to the next.
template <class Who, class F>
bool CallGameInPass(std::string_view what, const Who& who, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        detail::ReportGameException(what, static_cast<const Object*>(who), std::current_exception());
        return false;
    }
}

}  // namespace engine
