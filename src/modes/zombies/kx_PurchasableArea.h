#pragma once
// A closed-off part of the map (a door, a passage, a room) that opens for the
// whole room once a player unlocks it: the local player looking at it sees
// the interact prompt "TO OPEN"; the unlock applies at once and is announced
// to everybody. What opening does is bound in the scene (`onUnlocked`) and
// the animator's flag "unlocked". An area unlocks once on each machine.

#include <memory>
#include <string>

#include "foundation/events/kx_Event.h"
#include "foundation/update/kx_Behaviour.h"
#include "player/camera/IRayDetectable.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace Vantor {

class kx_PurchasableArea : public kx_Behaviour, public IRayDetectable {
    KX_BEHAVIOUR(kx_PurchasableArea)
public:
    static constexpr const char* kOpenPrompt = "TO OPEN";

    int ID = -1;
    bool IsUnlocked = false;
    int areaPrice = 0;  // no points economy reads it
    kx_Event<> onUnlocked;
    std::string unlockedClip;
    engine::Ref<engine::Animator> animator;
    bool isFocused = false;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // The local player's unlock: applied here and sent to everybody, unless already open.
    void UnlockArea();
    // Opens the area on this machine; an open area stays as it is.
    void SetUnlock();
    // How many times this machine opened the area (1 once open).
    int unlockReactions() const { return reactions_; }

    void OnRayDetectedByPlayer() override;
    void OnUnDetectedByPlayer() override { isFocused = false; }
    void OnButtonInteract() {}

private:
    void ShowPrompt(bool show);
    bool promptShown_ = false;
    int reactions_ = 0;
};

}  // namespace Vantor
