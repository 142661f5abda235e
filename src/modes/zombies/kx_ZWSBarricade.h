#pragma once
// A barricade across a window: a stack of parts, each broken while the health
// is at or below its threshold. Zombies that touch it hit it instead of their
// player until it is down (the master client applies their damage and tells
// everybody the new health); a player looking at it holds the interact input
// to repair it (one repair per interval, announced to everybody). The
// manager numbers the barricades and carries their messages.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "foundation/update/kx_Behaviour.h"
#include "modes/zombies/IZombieDamageable.h"
#include "modes/zombies/kx_ZWSBarricadeSettings.h"
#include "player/camera/IRayDetectable.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace Vantor {

class kx_TouchHelper;

class kx_ZWSBarricade : public kx_Behaviour, public IZombieDamageable, public IRayDetectable {
    KX_BEHAVIOUR(kx_ZWSBarricade)
public:
    static constexpr const char* kRepairPrompt = "HOLD TO REPAIR";

    // One visible part: broken while the health is at or below `activeAtHealth`. Without an
    // animator the part's object shows while it is whole.
    struct BarricadeObjects {
        float activeAtHealth = 0;
        engine::Ref<engine::Animator> animator;
        engine::Ref<engine::GameObject> object;
        std::vector<std::string> repairSound;
        std::vector<std::string> destroySound;
        bool isDestroyed = false;
    };

    int ID = -1;
    std::shared_ptr<const kx_ZWSBarricadeSettings> config;
    std::vector<BarricadeObjects> barricadeObjects;
    engine::Ref<engine::AudioSource> soundSource;
    std::vector<std::string> damageSounds;
    kx_Event<> onBarricadeRepaired;
    kx_Event<> onBarricadeDestroyed;
    bool isFocused = false;
    int health = 0;
    float lastRepair = -std::numeric_limits<float>::infinity();
    engine::Ref<kx_TouchHelper> touchHelper;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool IsAlive() override { return health > 0; }
    engine::Vector3 GetAttackPosition() override;
    // On the master client: the damage is taken and the new health sent to everybody.
    void ApplyDamage(int damage) override;
    engine::Vector3 GetAttackRotationLookAt();

    // The local player's repair: sent when the interval has passed and the barricade is not whole.
    void RepairBarricade();
    bool CanRepair() const { return health < GetMaxHealth(); }
    int GetHealth() const { return health; }
    int GetMaxHealth() const;
    // A newcomer's health from the master client.
    void SetHealth(int value);

    void OnRayDetectedByPlayer() override { isFocused = true; }
    void OnUnDetectedByPlayer() override { isFocused = false; }

    // The messages, on every machine.
    void OnDamaged(int newHealth);
    void OnRepaired(int amount);
    // Breaks and mends the parts by the current health.
    void UpdateParts();
    const kx_ZWSBarricadeSettings& Config() const;

private:
    void Play(const std::vector<std::string>& clips);
    void ShowPrompt(bool show);
    bool promptShown_ = false, started_ = false;
};

}  // namespace Vantor
