#pragma once
// The game's one log-and-go-on guard for calls whose failure must not end the
// frame (callbacks of received events, handlers of received hits): an
// exception is logged as an error, `what` then ": " and its message (or `what`
// and "." for a throw that is no std::exception), and the caller goes on.

#include <exception>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace Vantor {

// True when `call` returned, false when it threw (and was logged).
template <class F>
bool GuardedCall(std::string_view what, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(what) + ": " + e.what());
    } catch (...) {
        engine::Debug::LogError(std::string(what) + ".");
    }
    return false;
}

}  // namespace Vantor
