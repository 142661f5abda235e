/*
 * Defines the HUD events, one copy per thread, each built with its own name as text, which must be
 * kept in step when renaming.
 */
#include "foundation/events/kx_HudEvents.h"

namespace Vantor {

thread_local kx_Event<const std::shared_ptr<engine::Sprite>&> kx_HudEvents::onLocalStateIcon("onLocalStateIcon");
thread_local kx_Event<bool, const std::string&, const std::string&> kx_HudEvents::onInteractionPrompt(
    "onInteractionPrompt");
thread_local kx_EventList<engine::Transform*> kx_HudEvents::askPointerParent("askPointerParent");
thread_local kx_EventList<bool, bool> kx_HudEvents::askShowHud("askShowHud");

}  // namespace Vantor
