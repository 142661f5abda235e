#pragma once
// The camera-view option of the settings screen: the view the player chose
// (None until a choice is made in this run).

#include "player/thirdperson/ViewModes.h"

namespace Vantor {

class kx_CameraViewUISetting {
public:
    static inline thread_local MPlayerViewMode SelectedViewMode = MPlayerViewMode::None;
};

}  // namespace Vantor
