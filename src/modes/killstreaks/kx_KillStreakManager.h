#pragma once
// The local player's kill streak: counts local kills, queues the banner of
// each counted kill for the kill notifier and ends the streak at death.

#include <deque>
#include <optional>

#include "foundation/events/KillInfo.h"
#include "foundation/update/kx_Behaviour.h"
#include "match/hud/killcam/kx_KillNotifierData.h"

namespace Vantor {

class kx_KillStreakManager : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillStreakManager)
public:
    int currentStreak = 0;

    // The manager of the loaded scenes (searched once and cached), or null.
    static kx_KillStreakManager* Instance();

    void OnEnable() override;
    void OnDisable() override;

    void OnLocalKill(const KillInfo& kill);
    // Removes and gives the oldest queued banner, or none.
    std::optional<KillStreakInfo> GetQueueNotifier();
    // The streak ends (the local player died) and the banner hides.
    void ResetStreak();
    std::size_t QueuedCount() const { return queue_.size(); }

private:
    // Copies: each banner keeps its own count and kill.
    std::deque<KillStreakInfo> queue_;
};

}  // namespace Vantor
