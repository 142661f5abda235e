#pragma once
// An operator row of the lobby's operator window: portrait, the chosen mark
// and the lock mark. Pointing at it shows the operator; choosing it stores it
// for its team, unless it is locked.

#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace Vantor::Addon::PlayerSelector {

class kx_PlayerSelectorLobby;

class kx_PSOperatorUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> PreviewImage;
    engine::Ref<engine::GameObject> BlockedUI, SelectedUI;
    engine::Ref<kx_PlayerSelectorLobby> Manager;
    kx_PlayerSelectorInfo cacheInfo;
    bool isBlocked = false;

    void SetUp(const kx_PlayerSelectorInfo& info, kx_PlayerSelectorLobby* manager);
    void OnOver();
    void OnExit();
    void SelectThis();
};

}  // namespace Vantor::Addon::PlayerSelector
