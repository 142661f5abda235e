#pragma once
// The richer kill cam card: the killer's emblem and calling card (read from
// its "cardID" player property), level and weapon, and the respawn countdown.
// The local player's own "cardID" is written when the card is created and on
// each room-property reset.

#include <string>

#include "match/hud/killcam/kx_KillCamUIBase.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/emblems/kx_EmblemRenderBase.h"

namespace Vantor {

class kx_KillCamUIPro : public kx_KillCamUIBase {
    KX_BEHAVIOUR(kx_KillCamUIPro)
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<kx_EmblemRenderBase> avatarRender;
    engine::Ref<kx_CallingCardRenderBase> callingCardRender;
    engine::Ref<engine::ui::Text> KillerNameText, GunNameText, respawnCountdown, levelNumberText;
    engine::Ref<engine::ui::Image> GunImage, levelIcon;
    engine::Ref<engine::GameObject> playerCard;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show(const kx_KillCamBase::KillCamInfo& info) override;
    void Hide() override;

    // Writes the local player's "cardID" ("{emblem}&{card}").
    static void WriteCardID();
    // The emblem and card ids of a "cardID" text; false when it is not two ids in the catalogue.
    static bool ParseCardID(const std::string& text, int& emblem, int& card);

private:
    void RenderCard(int emblem, int card);
};

}  // namespace Vantor
