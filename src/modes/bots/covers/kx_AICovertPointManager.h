#pragma once
// The scene's registry of cover points and the searches the bot brains ask:
// the nearest usable point, the nearest other than the current one, the nearest
// at any distance, or a random point within a radius. A handed-out point stays
// in use for `UsageTime` seconds so bots spread over the covers.

#include <vector>

#include "platform/core/Engine.h"

namespace Vantor {

class kx_AICoverPoint;

class kx_AICovertPointManager : public engine::Behaviour {
public:
    // The scene's manager (searched once and cached), or null.
    static kx_AICovertPointManager* Instance();

    float MaxDistance = 50;
    float UsageTime = 10;
    // Authoring setting: the distance within which neighbours are linked; the searches never read it.
    float maxNeighbordDistance = 25;
    // An in-use point without neighbours is refused rather than shared.
    bool onlyAllowOneBotPerCover = true;
    bool ShowGizmos = true;

    // Every registered point of the scene, in registration order (dead ones skipped by the searches).
    static std::vector<engine::Ref<kx_AICoverPoint>>& AllCovers();
    static void Register(kx_AICoverPoint* point);

    // The nearest point strictly closer than MaxDistance, through the usage check.
    kx_AICoverPoint* GetCloseCover(engine::Transform* reference);
    // The same, skipping `excluded` (the bot's current cover), without the empty-map warning.
    kx_AICoverPoint* GetCloseCover(engine::Transform* reference, kx_AICoverPoint* excluded);
    // The nearest point at any distance, through the usage check.
    kx_AICoverPoint* GetCloseCoverForced(engine::Transform* reference);
    // A random point within `radius`, else a random point of the map; never marks it used.
    kx_AICoverPoint* GetCoverOnRadius(engine::Transform* reference, float radius);

    // The point itself when free, else a neighbour, else null (see the class note); marks the result used.
    kx_AICoverPoint* CheckCoverUsage(kx_AICoverPoint* point);

    void OnDestroy() override;

private:
    kx_AICoverPoint* Nearest(engine::Transform* reference, kx_AICoverPoint* excluded, float limit);
    std::vector<kx_AICoverPoint*> LivePoints(bool warnWhenEmpty);
};

}  // namespace Vantor
