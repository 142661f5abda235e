/*
 * Keeps the scene's chat in a thread-local cache, so each thread does its own lookup.
 */
#include "match/chat/kx_RoomChatBase.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoomChatBase> t_instance;
}

kx_RoomChatBase* kx_RoomChatBase::Instance() { return FindCachedInScene(t_instance); }

}  // namespace Vantor
