/*
 * Turns weapon collections and drops into network messages and applies them when they arrive.
 * SendPickUp and ThrowGun only fill a table and send it; the level changes in OnNetworkCall, which
 * picks NetworkPickUp or NetworkThrow by the "type" field. Both handlers check the fields and the
 * sender before touching an object. The object's name ties the two halves together: a drop gives
 * its copy a name made by the sender, and a later collection finds the pickup by that name.
 */
#include "weapons/pickups/kx_GunPickUpManager.h"

#include <cmath>
#include <string>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/pickups/GunPickUpData.h"

namespace Vantor {

using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {
constexpr const char* kBadMessage = "Weapon pickup message ignored: ";

// False if a component is NaN or infinite; such a value would spread into the copy's position or
// the force on its body.
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Callers treat null as one failure, whether the key is absent or its value has another type, so
// one test covers both.
template <class T>
const T* Field(const NetHashtable& data, const char* key) {
    const NetValue* v = data.Find(key);
    return v ? v->Get<T>() : nullptr;
}

void Ignore(const std::string& why) { engine::Debug::LogWarning(kBadMessage + why); }
}  // namespace

void kx_GunPickUpManager::OnEnable() {
    // The callback holds a reference instead of a bare this, so a message that comes after the
    // manager is destroyed is dropped.
    engine::Ref<kx_GunPickUpManager> self(this);
    callback_ = kx_RoomNetwork::AddNetworkCallback(EventCodes::GunPickup, this, [self](const NetHashtable& data, std::int32_t sender) {
        if (kx_GunPickUpManager* manager = self.get()) manager->OnNetworkCall(data, sender);
    });
}

void kx_GunPickUpManager::OnDisable() {
    // Zero means nothing is registered. Clearing the id keeps a second disable from removing the
    // same callback twice.
    if (callback_) kx_RoomNetwork::RemoveNetworkCallback(callback_);
    callback_ = 0;
}

// Nothing is collected here: the pickup stays and no weapon is gained until NetworkPickUp handles
// the message. Without a network object or a local player the request is dropped silently.
void kx_GunPickUpManager::SendPickUp(const PickUpData& pickUpData) {
    kx_RoomNetwork* network = kx_RoomNetwork::Instance();
    engine::net::PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    if (!network || !local) return;
    NetHashtable data;
    data.Set("type", std::int32_t{0});
    data.Set("name", pickUpData.Identifier);
    data.Set("gunID", pickUpData.GunID);
    data.Set("bullets", pickUpData.Ammunition.Bullets);
    data.Set("clips", pickUpData.Ammunition.Clips);
    // Receivers compare this number with the message's sender, so it must be the local player's
    // own actor number.
    data.Set("actorID", local->actorNumber());
    network->SendDataOverNetwork(EventCodes::GunPickup, data);
}

void kx_GunPickUpManager::ThrowGun(const ThrowData& throwData) {
    kx_RoomNetwork* network = kx_RoomNetwork::Instance();
    if (!network) return;
    // Data is ordered spare first, then magazine, and missing entries count as zero: {90, 30}
    // gives spare 90 and bullets 30, while {90} gives bullets 0.
    const std::int32_t spare = throwData.Data.size() > 0 ? throwData.Data[0] : 0;
    const std::int32_t bullets = throwData.Data.size() > 1 ? throwData.Data[1] : 0;
    NetHashtable data;
    data.Set("type", std::int32_t{1});
    // The random part is drawn once, by the sender, and travels in the message. Drawing it on
    // arrival would name the copies differently and later collections could not find them.
    data.Set("name", kx_RoomNetwork::NickName() + std::to_string(engine::Random::Range(0, 9999)));
    data.Set("gunID", throwData.GunID);
    // The order is fixed by NetworkThrow, which reads spare, bullets and the thrower's view id by
    // index.
    data.Set("info", NetArray::Of(std::vector<std::int32_t>{spare, bullets, kx_Vantor::LocalPlayer::ViewID()}));
    data.Set("destroy", throwData.AutoDestroy);
    data.Set("origin", throwData.Origin);
    data.Set("dir", throwData.Direction);
    network->SendDataOverNetwork(EventCodes::GunPickup, data);
}

// A missing or mistyped "type" is logged, while a whole number other than 0 or 1 is passed over
// without a warning.
void kx_GunPickUpManager::OnNetworkCall(const NetHashtable& data, std::int32_t sender) {
    const std::int32_t* type = Field<std::int32_t>(data, "type");
    if (!type) return Ignore("no whole-number \"type\".");
    if (*type == 0) NetworkPickUp(data, sender);
    else if (*type == 1) NetworkThrow(data, sender);
}

// Removes the named pickup on this machine and, if the local player is the collector, announces
// the weapon. When two players ask for the same pickup, the first message handled takes it; the
// second finds no match, logs the warning and gives nothing.
void kx_GunPickUpManager::NetworkPickUp(const NetHashtable& data, std::int32_t sender) {
    const std::string* name = Field<std::string>(data, "name");
    const std::int32_t* gunID = Field<std::int32_t>(data, "gunID");
    const std::int32_t* bullets = Field<std::int32_t>(data, "bullets");
    const std::int32_t* clips = Field<std::int32_t>(data, "clips");
    const std::int32_t* actorID = Field<std::int32_t>(data, "actorID");
    if (!name || !gunID || !bullets || !clips || !actorID)
        return Ignore("a pick-up needs \"name\" (text) and \"gunID\", \"bullets\", \"clips\", \"actorID\" (whole numbers).");
    // Only its sender can collect: a message naming another player's actor is forged.
    if (*actorID != sender) return Ignore("\"actorID\" " + std::to_string(*actorID) + " is not its sender " + std::to_string(sender) + ".");
    // A pickup already collected in this frame is inactive until its removal at the frame's end.
    engine::GameObject* item = nullptr;
    // The search skips inactive objects, and if several active pickups share the name, the last
    // one visited is used.
    for (kx_GunPickUpBase* pickup : engine::FindObjectsOfType<kx_GunPickUpBase>(false))
        if (pickup->gameObject()->name() == *name && !pickup->gameObject()->isDestroying()) item = pickup->gameObject();
    if (!item) {
        engine::Debug::LogWarning("This Gun does not exist in this scene");
        return;
    }
    engine::net::PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    // Other machines only remove the object; the event is raised just where the collector is the
    // local player.
    if (local && *actorID == local->actorNumber()) {
        GunPickUpData e;
        e.ID = *gunID;
        e.ItemObject = item;
        e.Clips = *clips;
        e.Bullets = *bullets;
        // Raised before the item is switched off and destroyed, so listeners receive an object
        // that is still active.
        kx_EventHandler::onPickUpGun.Raise(e);
    }
    item->SetActive(false);
    engine::Destroy(item);
}

// Creates the dropped weapon from its prefab, pushes it away and fills in its ammunition. The
// checks come before Instantiate, so a rejected message leaves no half-made pickup behind.
void kx_GunPickUpManager::NetworkThrow(const NetHashtable& data, std::int32_t sender) {
    const std::string* name = Field<std::string>(data, "name");
    const std::int32_t* gunID = Field<std::int32_t>(data, "gunID");
    const NetArray* info = Field<NetArray>(data, "info");
    const bool* destroy = Field<bool>(data, "destroy");
    const engine::Vector3* origin = Field<engine::Vector3>(data, "origin");
    const engine::Vector3* dir = Field<engine::Vector3>(data, "dir");
    if (!name || !gunID || !info || !destroy || !origin || !dir)
        return Ignore("a drop needs \"name\", \"gunID\", \"info\", \"destroy\", \"origin\" and \"dir\" of their types.");
    // The size is tested first because the indexing after it needs three entries. The unchecked
    // dereferences of these entries further down depend on this test.
    if (info->size() < 3 || !(*info)[0].Is<std::int32_t>() || !(*info)[1].Is<std::int32_t>() ||
        !(*info)[2].Is<std::int32_t>())
        return Ignore("\"info\" must hold three whole numbers.");
    if (!Finite(*origin) || !Finite(*dir)) return Ignore("\"origin\" and \"dir\" must be finite.");
    kx_GameData* game = kx_GameData::Instance();
    // Valid ids run from 0 to the catalogue size minus one: with 12 weapons, 11 passes and 12 is
    // refused. GetWeapon is called only after this.
    if (!game || *gunID < 0 || *gunID >= static_cast<std::int32_t>(game->AllWeapons.size()))
        return Ignore("no weapon of id " + std::to_string(*gunID) + ".");
    const kx_GunInfo& weapon = game->GetWeapon(*gunID);
    // A weapon without a registered prefab cannot be shown in the level, so its drop ends here
    // with a warning.
    if (weapon.PickUpPrefab.empty() || !engine::Templates::Has(weapon.PickUpPrefab)) {
        engine::Debug::LogWarningFormat("The weapon: '{0}' not have a pick up prefab in Gun info", weapon.Name);
        return;
    }
    const std::int32_t viewID = *(*info)[2].Get<std::int32_t>();
    engine::GameObject* thrower = FindPlayerRoot(viewID);
    // A drop is its thrower's: a message naming another player's view is forged.
    if (!thrower) return;
    // Ownership is read from the view on this machine, not from the message; a thrower with no
    // view or no owner is refused too.
    engine::net::NetworkView* view = GetNetworkView(thrower);
    if (!view || !view->owner() || view->owner()->actorNumber() != sender)
        return Ignore("the thrower's view " + std::to_string(viewID) + " is not its sender's.");

    engine::GameObject* copy =
        engine::Templates::Instantiate(weapon.PickUpPrefab, *origin, engine::Quaternion::identity(), transform());
    if (!copy) return;
    // Each collider of the copy is paired with each of the thrower's, inactive ones included, so
    // the weapon does not bounce off the player who throws it.
    std::vector<engine::Collider*> throwerColliders = thrower->GetComponentsInChildren<engine::Collider>(true);
    for (engine::Collider* own : copy->GetComponentsInChildren<engine::Collider>(true))
        for (engine::Collider* other : throwerColliders) engine::Physics::IgnoreCollision(own, other, true);
    // The direction is not normalised, so its length scales the throw: at the default 350, a
    // length of 1 gives a force of 350 and a length of 2 gives 700.
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) body->AddForce(*dir * ForceImpulse);
    if (auto* pickup = copy->GetComponent<kx_GunPickUpBase>()) {
        pickup->GunID = *gunID;
        // Index 0 is the spare count and index 1 the magazine, as ThrowGun packed them; swapping
        // them would exchange the two.
        pickup->Ammunition.Clips = *(*info)[0].Get<std::int32_t>();
        pickup->Ammunition.Bullets = *(*info)[1].Get<std::int32_t>();
        pickup->AutoDestroy = *destroy;
    }
    // The engine's suffix is cut out before the sent name is added: "Rifle(Clone)" with "Ann4821"
    // becomes "RifleAnn4821". This full name is what a collection message must carry.
    std::string base = copy->name();
    const std::string clone = "(Clone)";
    if (const auto at = base.find(clone); at != std::string::npos) base.erase(at, clone.size());
    copy->SetName(base + *name);
}

}  // namespace Vantor
