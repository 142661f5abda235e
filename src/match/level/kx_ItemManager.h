#pragma once
// The item manager of a map scene: creates the copies other clients announce
// (event 111) from the listed templates, applies show, hide and destroy
// (event 112) by name, and shows hidden items again when their time is up
// (checked on the slow tick).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "match/level/kx_ItemManagerBase.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_ItemManager : public kx_ItemManagerBase {
    KX_BEHAVIOUR(kx_ItemManager)
public:
    struct RespawnItems {
        float AddedTime = 0;
        float RespawnAfter = 0;
        engine::Ref<kx_NetworkItem> Item;
    };

    // Template names remote clients may create.
    std::vector<std::string> networkItemsPrefabs;
    float respawnItemsAfter = 12;
    std::map<std::string, engine::Ref<kx_NetworkItem>> networkItemsPool;
    std::vector<RespawnItems> respawnItems;

    void OnEnable() override;
    void OnDisable() override;
    void OnSlowUpdate() override;

    void RespawnAfter(kx_NetworkItem* item, float delay) override;
    void PoolItem(const std::string& name, kx_NetworkItem* item) override;
    kx_NetworkItem* Find(const std::string& name) const;

    void OnItemCreated(const engine::net::NetHashtable& data, std::int32_t sender);
    void OnItemChanged(const engine::net::NetHashtable& data, std::int32_t sender);

private:
    std::uint64_t createdId_ = 0, changedId_ = 0;
    // Refusals are logged once per sender: of announcements, of changes.
    std::set<std::int32_t> warnedSenders_, warnedChangers_;
};

}  // namespace Vantor
