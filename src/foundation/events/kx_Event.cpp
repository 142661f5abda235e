/*
 * Hands out increasing listener ids per thread, starting at 1.
 */
#include "foundation/events/kx_Event.h"

namespace Vantor::detail {

namespace {
thread_local kx_ListenerId t_nextId = 1;
}

kx_ListenerId NextListenerId() { return t_nextId++; }

}  // namespace Vantor::detail
