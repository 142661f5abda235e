#pragma once
// The shared kill-feed list: a fixed pool of rows made from the row template
// under the panel, reused in turn (a seventh message of six rows takes the
// oldest). Shows nothing while the HUD's KillFeed layer is off.

#include <string>
#include <vector>

#include "foundation/events/KillInfo.h"
#include "match/hud/killfeed/kx_KillFeedUIBinding.h"
#include "match/hud/killfeed/kx_KillFeedUIBase.h"

namespace Vantor {

class kx_KillFeedUI : public kx_KillFeedUIBase {
public:
    int numberOfPooledPrefabs = 6;
    engine::Ref<engine::Transform> KillfeedPanel;
    std::string KillfeedPrefab;  // row template name
    std::vector<engine::Ref<kx_KillFeedUIBinding>> pool;
    int currentPooled = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void SetKillFeed(const KillFeed& feed) override;

    // The HUD layers as last announced, for a feed without a hub in its scene (all on until told otherwise).
    RoomUILayers uiMask = static_cast<RoomUILayers>(~0);

private:
    void MakePool();
    bool pooled_ = false;
};

}  // namespace Vantor
