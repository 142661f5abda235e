#pragma once
// Puts a random picture of the background list behind a loading screen when
// the screen starts (made opaque); an empty list leaves the image as it is.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace Vantor {

class zt_DynamicLoading : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> background;

    void Start() override;
    // A uniform index into the background list, -1 when the list is empty.
    static int Random();
};

}  // namespace Vantor
