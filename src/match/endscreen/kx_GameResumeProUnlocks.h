#pragma once
// The end-of-match screen's unlocks panel: the next items that unlock by
// level from the account's score before the match, each with its level and
// a lock while the player's level is below it.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::GameResumePro {

class kx_GameResumePro;
class kx_GMUnlockItem;

class kx_GameResumeProUnlocks : public engine::Behaviour {
public:
    struct UnlockItemInfo {
        std::string Name;
        int Level = 0;
        std::string Preview;  // sprite name
        bool Unlocked = false;
    };

    int showUnlockItemCount = 5;
    engine::Ref<kx_GameResumePro> gameResumePro;
    std::string unlockUITemplate;  // template of one unlock row (a kx_GMUnlockItem)
    engine::Ref<engine::GameObject> unlocksPanel;
    bool itemsFetched = false;
    std::vector<UnlockItemInfo> unlockList;

    void OnEnable() override;

    // The entries for an account score before the match and the player's level number now.
    static std::vector<UnlockItemInfo> BuildList(int startScore, int count, int runtimeLevel);
};

// One unlock row: the item's preview, "LEVEL n" and the lock overlay.
class kx_GMUnlockItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> iconImg;
    engine::Ref<engine::ui::Text> unlockLevelText;
    engine::Ref<engine::GameObject> blockUI;

    void Set(const kx_GameResumeProUnlocks::UnlockItemInfo& info);
};

}  // namespace Vantor::Addon::GameResumePro
