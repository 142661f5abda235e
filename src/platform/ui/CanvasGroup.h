#pragma once
// Alpha, interaction and raycast blocking for an object and everything below
// it. Groups multiply (alpha) and combine (interactable, blocksRaycasts) up
// the hierarchy until a group that ignores its parents.

#include "platform/core/Behaviour.h"

namespace engine::ui {

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    // False lets pointer hits through to what lies behind the group.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups at and above an object.
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);

    // Listed with the UI while enabled, which watches the interaction
    // settings for the selectables below.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
