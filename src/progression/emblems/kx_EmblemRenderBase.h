#pragma once
// Draw an emblem or a calling card into a HUD image.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "progression/emblems/kx_EmblemsDataBase.h"

namespace Vantor {

class kx_EmblemRenderBase : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> target;  // this object's image when unset
    std::string renderedName;                // the entry last drawn

    virtual void Render(const kx_EmblemInfo* emblem);
};

class kx_CallingCardRenderBase : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> target;
    std::string renderedName;

    virtual void Render(const kx_CallingCardInfo* card);
};

}  // namespace Vantor
