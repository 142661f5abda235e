#pragma once
// The supply drop dispatcher of a map scene: a caller's local bus event
// becomes event 118 to everybody, and every client (the sender too) starts
// the same delivery from the event. A kit index outside AvailableDrops, or a
// malformed event, is logged and ignored. A drop is a thrown kit: it is obeyed
// from the master client, or from a player of the match who is alive to throw
// it, one per SenderCoolDown seconds; any other is logged once per sender and
// dropped.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_DropDispacher : public engine::Behaviour {
public:
    struct DropInfo {
        std::string Name;
        std::string Prefab;  // the kit's template
    };

    std::string DropDeliveryPrefab;  // a template holding a kx_DropBase
    float DeliveryTime = 10;
    std::vector<DropInfo> AvailableDrops;
    // Least seconds between two drops of one thrower (a thrown caller flies this long before it calls).
    float SenderCoolDown = 1.4f;

    void OnEnable() override;
    void OnDisable() override;

    void SendDevilery(const engine::Vector3& position, int kitID);
    void OnDropEvent(const engine::net::NetHashtable& data, std::int32_t sender);

private:
    bool SenderMayDrop(std::int32_t sender);

    std::map<std::int32_t, float> lastDrop_;
    std::set<std::int32_t> warned_;
    std::uint64_t busId_ = 0;
    std::uint64_t netId_ = 0;
};

}  // namespace Vantor
