#include "foundation/events/kx_Event.h"

namespace Vantor::detail {

namespace {
thread_local kx_ListenerId t_nextId = 1;
}

void LogListenerFailure(const char* event, const char* what) {
    engine::Debug::LogErrorFormat("A listener of {0} failed: {1}", event, what);
}

kx_ListenerId NextListenerId() { return t_nextId++; }

}  // namespace Vantor::detail
