/*
 * Answers both Instance lookups through FindCachedInScene, each with its own thread-local
 * reference, so the room and its screen are found separately.
 */
#include "match/waitingroom/kx_WaitingRoomBase.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_WaitingRoomBase> t_room;
thread_local engine::Ref<kx_WaitingRoomUIBase> t_screen;
}  // namespace

kx_WaitingRoomBase* kx_WaitingRoomBase::Instance() { return FindCachedInScene(t_room); }
kx_WaitingRoomUIBase* kx_WaitingRoomUIBase::Instance() { return FindCachedInScene(t_screen); }

}  // namespace Vantor
