#pragma once
// How a door turns (configuration asset, "DoorStateSettings" by default): the
// pivot's local angles when closed and open either way, the time and easing of
// the motion and its sounds.

#include <memory>
#include <string>

#include "platform/data/JsonRecord.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"

namespace engine {
class AudioClip;
}

namespace Vantor {

class kx_DoorStateSettings {
public:
    float TransitionDuration = 1;
    engine::Vector3 CloseRotation;
    engine::Vector3 OpenInsideRotation{0, -90, 0};
    engine::Vector3 OpenOutsideRotation{0, 90, 0};
    std::string OpenSoundName, CloseSoundName;  // clip names in the file
    std::shared_ptr<engine::AudioClip> OpenSound, CloseSound;
    engine::AnimationCurve TransitionEasing = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    // The named asset with its rotations and clips (the defaults without a file).
    static std::shared_ptr<const kx_DoorStateSettings> Load(const std::string& name);

    // The file's form of the three rotations.
    struct Angles {
        float x = 0, y = 0, z = 0;
        VANTOR_FIELDS(Angles, x, y, z)
    };
    Angles Close, OpenInside{0, -90, 0}, OpenOutside{0, 90, 0};

    VANTOR_FIELDS(kx_DoorStateSettings, TransitionDuration, Close, OpenInside, OpenOutside, OpenSoundName,
                  CloseSoundName)
};

}  // namespace Vantor
