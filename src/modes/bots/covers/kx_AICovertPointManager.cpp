/*
 * Keeps the list of cover points and picks one for a bot that asks. The close searches drop dead
 * points, let Nearest choose by distance alone and pass the result to CheckCoverUsage, which may
 * swap it for a neighbour and stamps the point it hands out. GetCoverOnRadius goes round that
 * check, so it neither respects nor sets the stamp. The list belongs to the thread and not to one
 * manager, and points add themselves through Register.
 */
#include "modes/bots/covers/kx_AICovertPointManager.h"

#include <algorithm>
#include <limits>

#include "foundation/types/SceneSingleton.h"
#include "modes/bots/covers/kx_AICoverPoint.h"
#include "platform/math/Random.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_AICovertPointManager> t_instance;
thread_local std::vector<engine::Ref<kx_AICoverPoint>> t_allCovers;

constexpr const char* kNoCovers = "There is no Cover Points for bots in this scene, bots behave will be limited.";
// "Any distance" for the forced search.
constexpr float kForcedLimit = 100000.0f;

// The list must not be empty: the draw is used directly as an index, so three entries need a draw
// of 0, 1 or 2.
template <class T>
T* RandomOf(const std::vector<T*>& list) {
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Drops the destroyed points from the registry: whether any are left.
bool PurgeDeadCovers(bool warnWhenEmpty) {
    std::erase_if(t_allCovers, [](const auto& r) { return !r; });
    if (t_allCovers.empty() && warnWhenEmpty) engine::Debug::LogWarning(kNoCovers);
    return !t_allCovers.empty();
}
}  // namespace

kx_AICovertPointManager* kx_AICovertPointManager::Instance() { return FindCachedInScene(t_instance); }

std::vector<engine::Ref<kx_AICoverPoint>>& kx_AICovertPointManager::AllCovers() { return t_allCovers; }

void kx_AICovertPointManager::Register(kx_AICoverPoint* point) {
    if (point) t_allCovers.emplace_back(point);
}

// Empties the shared list, so a point registered before this call is no longer found until it
// registers again.
void kx_AICovertPointManager::OnDestroy() { t_allCovers.clear(); }

std::vector<kx_AICoverPoint*> kx_AICovertPointManager::LivePoints(bool warnWhenEmpty) {
    PurgeDeadCovers(warnWhenEmpty);
    std::vector<kx_AICoverPoint*> points;
    points.reserve(t_allCovers.size());
    for (const auto& r : t_allCovers) points.push_back(r.get());
    return points;
}

// Ignores whether a point is in use. With free points at 20 and a busy one at 12, the one at 12 is
// still returned, and CheckCoverUsage then tries its neighbours, not the point at 20.
kx_AICoverPoint* kx_AICovertPointManager::Nearest(engine::Transform* reference, kx_AICoverPoint* excluded,
                                                  float limit) {
    if (!reference) return nullptr;
    const engine::Vector3 from = reference->localPosition();
    kx_AICoverPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& r : t_allCovers) {
        kx_AICoverPoint* point = r.get();
        if (!point || point == excluded) continue;
        const float distance = engine::Vector3::Distance(from, point->Position());
        // Strictly below the limit; the first point in registration order wins a tie.
        if (distance < limit && distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

kx_AICoverPoint* kx_AICovertPointManager::GetCloseCover(engine::Transform* reference) {
    if (!PurgeDeadCovers(true)) return nullptr;
    return CheckCoverUsage(Nearest(reference, nullptr, MaxDistance));
}

kx_AICoverPoint* kx_AICovertPointManager::GetCloseCover(engine::Transform* reference, kx_AICoverPoint* excluded) {
    // The result can be ignored because Nearest returns null for an empty list.
    PurgeDeadCovers(false);
    return CheckCoverUsage(Nearest(reference, excluded, MaxDistance));
}

kx_AICoverPoint* kx_AICovertPointManager::GetCloseCoverForced(engine::Transform* reference) {
    if (!PurgeDeadCovers(true)) return nullptr;
    return CheckCoverUsage(Nearest(reference, nullptr, kForcedLimit));
}

kx_AICoverPoint* kx_AICovertPointManager::GetCoverOnRadius(engine::Transform* reference, float radius) {
    const std::vector<kx_AICoverPoint*> points = LivePoints(true);
    if (points.empty() || !reference) return nullptr;
    const engine::Vector3 from = reference->localPosition();
    std::vector<kx_AICoverPoint*> inside;
    for (kx_AICoverPoint* point : points)
        if (engine::Vector3::Distance(from, point->Position()) <= radius) inside.push_back(point);
    // The radius is inclusive, unlike the limit in Nearest. The early return above guarantees that
    // points has an entry, so RandomOf gets a non-empty list either way.
    return RandomOf(inside.empty() ? points : inside);
}

// With UsageTime 10, a point stamped at 100 s is refused at 106 s and free again at 111 s. While
// it is refused, a free neighbour comes first, then a random busy one. onlyAllowOneBotPerCover is
// read only for a point without neighbours, so linked points can be shared even when it is set.
kx_AICoverPoint* kx_AICovertPointManager::CheckCoverUsage(kx_AICoverPoint* point) {
    if (!point) return nullptr;
    kx_AICoverPoint* chosen = nullptr;
    if (point->IsAvailable(UsageTime)) {
        chosen = point;
    } else if (point->HasNeighbords()) {
        chosen = point->TryGetAvailableNeighbord();
        if (!chosen) {
            // A random one of the live neighbours, drawn as RandomOf draws from their list.
            int live = 0;
            for (const auto& n : point->NeighbordPoints)
                if (n) ++live;
            // Counts down over live entries only. For the neighbours A, a dead one and C, a pick
            // of 1 drops to 0 at A, passes the dead entry unchanged because the null test comes
            // first, and takes C. If all are dead, chosen stays null.
            int pick = engine::Random::Range(0, live);
            for (const auto& n : point->NeighbordPoints)
                if (kx_AICoverPoint* p = n.get(); p && pick-- == 0) {
                    chosen = p;
                    break;
                }
        }
    } else if (!onlyAllowOneBotPerCover) {
        chosen = point;
    }
    // Handing out a busy point restarts its usage time as well.
    if (chosen) chosen->lastUseTime = engine::Time::time();
    return chosen;
}

}  // namespace Vantor
