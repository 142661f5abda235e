/*
 * Gives an item its shared name, registers it with the scene's manager and sends its changes to
 * the room. A locally made item goes through Start and Init, which announce it unless it was named
 * beforehand; a remote copy gets its identity from OnNetworkInstance. Changes are checked twice:
 * isAuthorized before sending, MayChange for the actor a change came from.
 */
#include "match/level/kx_NetworkItem.h"

#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/pool/kx_StringUtility.h"
#include "match/level/kx_ItemManagerBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Vantor {

namespace {
int LocalActor() {
    const auto local = kx_RoomNetwork::LocalPlayer();
    return local ? local->actorNumber() : -1;
}
void Send(const engine::net::NetHashtable& data, std::uint8_t code) {
    if (kx_RoomNetwork* net = kx_RoomNetwork::Instance()) net->SendDataOverNetwork(code, data);
}
}  // namespace

std::string kx_NetworkItem::TemplateNameOf(const std::string& objectName) {
    std::string name = objectName;
    // The form with the blank goes first, or the blank would stay behind. "Kit (Clone)(Clone)"
    // becomes "Kit(Clone)" in the first pass and "Kit" in the second.
    for (const std::string clone : {" (Clone)", "(Clone)"}) {
        std::size_t at;
        while ((at = name.find(clone)) != std::string::npos) name.erase(at, clone.size());
    }
    return name;
}

const std::string& kx_NetworkItem::ItemName() {
    if (m_itemName.empty())
        m_itemName = TemplateNameOf(gameObject()->name()) + " [" + kx_StringUtility::GenerateKey(7) + "]";
    return m_itemName;
}

void kx_NetworkItem::Start() { Init(); }

void kx_NetworkItem::Init() {
    kx_ItemManagerBase* manager = kx_ItemManagerBase::Instance();
    // A copy set up by OnNetworkInstance is already initialised when Start runs. It only needs
    // registering; going on would announce it again and replace its owner.
    if (isInitializated) {
        if (manager) manager->PoolItem(ItemName(), this);
        return;
    }
    // A name given before the start is the same on every client: nothing to announce.
    const bool named = namedBeforeStart_;
    // Read before the object is renamed, since the new name may carry the random key and would no
    // longer match the template.
    const std::string templateName = TemplateNameOf(gameObject()->name());
    gameObject()->SetName(ItemName());
    isInitializated = true;
    // An item named beforehand runs this on each client, so each one records itself as the owner.
    OwnerActorID = LocalActor();
    if (manager) manager->PoolItem(ItemName(), this);
    if (named) return;
    engine::net::NetHashtable data;
    data.Set("prefab", templateName);
    data.Set("name", ItemName());
    data.Set("actorID", static_cast<std::int32_t>(OwnerActorID));
    data.Set("position", transform()->position());
    data.Set("rotation", transform()->rotation());
    Send(data, EventCodes::NetworkItemCreated);
}

void kx_NetworkItem::OnNetworkInstance(const engine::net::NetHashtable& data) {
    m_itemName = data.ValueOr<std::string>("name", "");
    OwnerActorID = data.ValueOr<std::int32_t>("actorID", -1);
    gameObject()->SetName(ItemName());
    isInitializated = true;
}

bool kx_NetworkItem::isAuthorized() const {
    switch (itemAuthority) {
        case ItemAuthority::All: return true;
        case ItemAuthority::MasterClientOnly: return kx_RoomNetwork::IsMasterClient();
        case ItemAuthority::CreatorOnly: return LocalActor() == OwnerActorID;
    }
    return false;
}

// Judges the sender of a change, while isAuthorized judges the local player. An authority value
// outside the enum is refused by both.
bool kx_NetworkItem::MayChange(std::int32_t sender) const {
    switch (itemAuthority) {
        case ItemAuthority::All: return true;
        case ItemAuthority::MasterClientOnly: {
            const auto player = engine::net::Network().FindPlayer(sender);
            return player && player->isMasterClient();
        }
        // An item every client made itself (scene items, delivered kits) has each client as its creator.
        case ItemAuthority::CreatorOnly: return namedBeforeStart_ || sender == OwnerActorID;
    }
    return false;
}

// Nothing changes on the item here, only a request goes out: 1 shows, 0 hides, and the -1 of
// DestroySync destroys.
void kx_NetworkItem::SetActiveSync(bool active) {
    if (!isAuthorized()) return;
    engine::net::NetHashtable data;
    data.Set("name", ItemName());
    data.Set("active", static_cast<std::int32_t>(active ? 1 : 0));
    Send(data, EventCodes::NetworkItemChanged);
}

void kx_NetworkItem::DestroySync() {
    if (!isAuthorized()) return;
    engine::net::NetHashtable data;
    data.Set("name", ItemName());
    data.Set("active", static_cast<std::int32_t>(-1));
    Send(data, EventCodes::NetworkItemChanged);
}

}  // namespace Vantor
