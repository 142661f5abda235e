/*
 * Setting up the marker stores the kit and starts a timed routine, which announces the marker's
 * place on the event bus, plays an optional effect and destroys the object.
 */
#include "match/level/kx_DropCaller.h"

#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Vantor {

void kx_DropCaller::SetUp(const DropData& data) {
    KitID = data.KitID;
    StartCoroutine(Call(data.Delay), "Call");
}

engine::Routine kx_DropCaller::Call(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Read after the wait, so a marker that moved meanwhile reports where it is now, not where it
    // was set up.
    const engine::Vector3 at = transform()->position();
    kx_EventHandler::DispatchDropEvent(at, KitID);
    if (!DestroyEffect.empty()) engine::Templates::Instantiate(DestroyEffect, at, engine::Quaternion::identity());
    engine::Destroy(gameObject());
}

}  // namespace Vantor
