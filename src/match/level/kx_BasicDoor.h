#pragma once
// A hinged door: the interact prompt while the local player looks at it, the
// new state sent to everybody, and an eased turn of its pivot with a sound
// when the state arrives. A newcomer's doors take their state at once and
// silently. A door opens away from the player who opens it.

#include <memory>
#include <string>

#include "match/level/kx_DoorBase.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace Vantor {

class kx_DoorStateSettings;

class kx_BasicDoor : public kx_DoorBase {
public:
    engine::Ref<engine::Transform> doorPivot;
    std::shared_ptr<const kx_DoorStateSettings> doorSettings;

    void OnRayDetectedByPlayer() override;
    void OnUnDetectedByPlayer() override;
    void SwithState();
    State GetOpenDirection() const;

    void SetDoorState(State state) override;
    void SetDoorStateInstantly(State state) override;
    void OnUpdateDoor() override;

    bool isMoving() const { return moving_; }

private:
    engine::AudioSource* Source();
    engine::Routine Motion(engine::Quaternion target);
    std::string PromptText() const;
    engine::Ref<engine::AudioSource> _audioSource;
    bool moving_ = false;
};

}  // namespace Vantor
