/*
 * Holds objects destroyed while game code is running, frees them in batches once the thread's
 * depth returns to 0, and turns caught exceptions into log lines. The kept count mirrors the
 * list's size, so GamePass can test it inline without reaching this list.
 */
#include "platform/core/CallGame.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace engine {

namespace {
thread_local std::vector<std::shared_ptr<void>> tKept;
}  // namespace

void detail::FreeKept() {
    // Freeing runs destructors, which may destroy more: that is kept too and
    // freed in this same loop, in the order it came.
    ++tGameDepth;
    while (!tKept.empty()) {
        // The batch is moved out first because a destructor may append to tKept, which could
        // invalidate a loop running over it.
        std::vector<std::shared_ptr<void>> batch = std::move(tKept);
        tKept.clear();
        tKeptCount = 0;
        for (auto& thing : batch) thing.reset();
    }
    --tGameDepth;
}

void FreeWhenSafe(std::shared_ptr<void> thing) {
    if (!thing) return;
    tKept.push_back(std::move(thing));
    detail::tKeptCount = tKept.size();
    if (detail::tGameDepth == 0) detail::FreeKept();
}

namespace detail {

void ReportGameException(std::string_view what, std::string_view who, std::exception_ptr error) {
    std::string message;
    try {
        // Rethrowing gives access to the exception's type; one not derived from std::exception
        // gets the fixed text.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    Debug::LogErrorFormat("Exception in {0} of '{1}': {2}", std::string(what), std::string(who), message);
}

void ReportGameException(std::string_view what, const Object* who, std::exception_ptr error) {
    ReportGameException(what, who ? std::string_view(who->name()) : std::string_view("?"), std::move(error));
}

}  // namespace detail

}  // namespace engine
