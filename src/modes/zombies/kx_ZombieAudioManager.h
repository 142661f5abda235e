#pragma once
// Plays a zombie's sounds on its 3D source, each by its chance: a roll r in
// [0, 100) plays when 100 - chance <= r. The spawn, idle, attack and damage
// sounds wait while the source plays; the death sound cuts it short. Each
// operation tells whether it played.

#include <memory>
#include <string>
#include <vector>

#include "modes/zombies/kx_ZombieAIAudioSettings.h"
#include "platform/core/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace Vantor {

class kx_ZombieAudioManager : public engine::Behaviour {
public:
    std::shared_ptr<const kx_ZombieAIAudioSettings> settings;
    engine::Ref<engine::AudioSource> audioSource;
    float nextRandomSoundAt = 0;

    // Whether a roll r plays a sound of that chance.
    static bool Plays(int chance, int r) { return 100 - chance <= r; }

    void Awake() override;
    bool PlaySpawnSound();
    bool PlayRandomSound();
    bool PlayAttackSound();
    bool PlayDamagedSound();
    bool PlayDeathSound();

private:
    // The clip drawn by the chance, or null (no clip, no settings, a roll that misses).
    const std::string* Draw(const std::vector<std::string>& clips, int chance) const;
    bool PlayOn(const std::string* clip);
    void Reschedule();
};

}  // namespace Vantor
