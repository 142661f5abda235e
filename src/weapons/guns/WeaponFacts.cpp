/*
 * Reports a local shot or weapon change twice, first through the older event carrying just the
 * gun's ID, then as a record that adds the owner's network view and is marked local.
 */
#include "weapons/guns/WeaponFacts.h"

#include "foundation/events/kx_EventHandler.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"

namespace Vantor {

namespace {
int OwnerView(const engine::Component& part) {
    const engine::net::NetworkView* view = part.GetComponentInParent<engine::net::NetworkView>();
    // 0 stands for no network view found on the way up.
    return view ? view->viewId() : 0;
}
}  // namespace

void RaiseLocalShot(const engine::Component& gun, int gunID) {
    kx_EventHandler::DispatchLocalPlayerFire(gunID);
    ShotFired shot;
    shot.shooterView = OwnerView(gun);
    shot.gunID = gunID;
    shot.local = true;
    kx_EventHandler::onShotFired.Raise(shot);
}

void RaiseWeaponChanged(const engine::Component& guns, int gunID) {
    kx_EventHandler::ChangeWeaponEvent(gunID);
    WeaponChanged change;
    change.ownerView = OwnerView(guns);
    change.gunID = gunID;
    change.local = true;
    kx_EventHandler::onWeaponChanged.Raise(change);
}

}  // namespace Vantor
