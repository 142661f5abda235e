#include "progression/emblems/kx_EmblemRenderBase.h"

#include "foundation/ui/HudIcons.h"
#include "platform/render/Sprite.h"

namespace Vantor {

namespace {
// Without an entry (a bot, a player who never picked one) the default art shows, never an empty box.
void Draw(engine::Behaviour& self, engine::Ref<engine::ui::Image>& target, const std::string& sprite,
          const char* fallback) {
    if (!target) target = self.gameObject()->GetComponent<engine::ui::Image>();
    engine::ui::Image* image = target.get();
    if (!image) return;
    image->SetSprite(HudIcons::Named(sprite.empty() ? std::string(fallback) : sprite));
}
}  // namespace

void kx_EmblemRenderBase::Render(const kx_EmblemInfo* emblem) {
    renderedName = emblem ? emblem->Name : std::string();
    Draw(*this, target, emblem ? emblem->Icon : std::string(), "Default Emblem");
}

void kx_CallingCardRenderBase::Render(const kx_CallingCardInfo* card) {
    renderedName = card ? card->Name : std::string();
    Draw(*this, target, card ? card->Card : std::string(), "Default Calling Card");
}

}  // namespace Vantor
