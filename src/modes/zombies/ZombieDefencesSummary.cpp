/*
 * Counts the barricades and areas registered with their managers and formats the totals with the
 * local reward count. A missing manager leaves its pair at 0/0 and a missing spawner gives 0
 * rewards, so the line can be made on a map without these defences.
 */
#include "modes/zombies/ZombieDefencesSummary.h"

#include "modes/zombies/kx_PurchasableArea.h"
#include "modes/zombies/kx_PurchasableAreaManager.h"
#include "modes/zombies/kx_ZMRewardSpawner.h"
#include "modes/zombies/kx_ZWSBarricade.h"
#include "modes/zombies/kx_ZWSBarricadeManager.h"
#include "platform/text/Format.h"

namespace Vantor {

std::string ZombieDefencesSummary() {
    int standing = 0, barricades = 0, open = 0, areas = 0;
    if (const kx_ZWSBarricadeManager* manager = kx_ZWSBarricadeManager::Instance())
        for (const auto& [id, ref] : manager->allBarricades)
            if (kx_ZWSBarricade* barricade = ref.get()) {
                // Counted only when the reference still gives an object, so with three entries,
                // one of them gone and one broken down, the line reads 1/2.
                ++barricades;
                if (barricade->IsAlive()) ++standing;
            }
    if (const kx_PurchasableAreaManager* manager = kx_PurchasableAreaManager::Instance())
        for (const auto& [id, ref] : manager->allAreas)
            if (const kx_PurchasableArea* area = ref.get()) {
                ++areas;
                if (area->IsUnlocked) ++open;
            }
    const kx_ZMRewardSpawner* spawner = kx_ZMRewardSpawner::Instance();
    return engine::Format("barricades {0}/{1} standing, areas {2}/{3} open, rewards {4} taken", standing, barricades, open,
                          areas, spawner ? spawner->rewardsTaken : 0);
}

}  // namespace Vantor
