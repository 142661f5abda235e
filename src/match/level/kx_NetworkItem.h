#pragma once
// An object of the map every client holds its own copy of (pickups, kits),
// known by one name on every client. Event 111 announces an item one client
// made at run time, so that the others make their copy; event 112 shows,
// hides or destroys an item everywhere. Items the map places and kits every
// client makes from one supply drop are named before they start, the same
// on every client, and are never announced.

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_NetworkItem : public engine::Behaviour {
public:
    enum class ItemAuthority : int { All = 0, CreatorOnly = 1, MasterClientOnly = 2 };

    ItemAuthority itemAuthority = ItemAuthority::All;
    bool isInitializated = false;
    int OwnerActorID = -1;

    // The item's key on every client; made up (object name + random key) when empty on reading.
    const std::string& ItemName();
    // Names the item before it starts (map items, supply kits): it keeps the name and is not announced.
    void SetItemName(const std::string& name) {
        m_itemName = name;
        namedBeforeStart_ = !isInitializated;
    }

    void Start() override;
    void Init();
    // The copy a remote client made from event 111.
    void OnNetworkInstance(const engine::net::NetHashtable& data);
    bool isAuthorized() const;
    // Whether a change event (112) from this actor is obeyed here.
    bool MayChange(std::int32_t sender) const;
    // Event 112 to everybody (the local item changes when it comes back); nothing when not authorized.
    void SetActiveSync(bool active);
    void DestroySync();

    static std::string TemplateNameOf(const std::string& objectName);

protected:
    std::string m_itemName;

private:
    bool namedBeforeStart_ = false;
};

}  // namespace Vantor
