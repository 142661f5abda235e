#pragma once
// A spawn point with a shape: a random spot inside a box or a dome around the
// point, snapped down to the ground below it.

#include "match/spawn/kx_SpawnPointBase.h"
#include "platform/physics/RaycastHit.h"

namespace Vantor {

class kx_SpawnPoint : public kx_SpawnPointBase {
public:
    enum class Shape : int { Cube = 0, Dome = 1 };

    static constexpr float BASE_VERTICAL_THRESHOLD = 0.01f;

    Shape shape = Shape::Dome;
    float SpawnSpace = 3;
    // How far above and below the chosen spot the ground is searched.
    float groundSnapLimit = 1.5f;
    bool randomRotation = false;
    engine::RaycastHit hitInfo;

    void OnEnable() override;
    void GetSpawnPosition(engine::Vector3& position, engine::Quaternion& rotation) override;
    void GetSpawnPosition(engine::Vector3& position, engine::Quaternion& rotation, float radius);
};

}  // namespace Vantor
