#include "progression/emblems/kx_EmblemRenderBase.h"

#include "platform/render/Sprite.h"

namespace Vantor {

namespace {
void Draw(engine::Behaviour& self, engine::Ref<engine::ui::Image>& target, const std::string& sprite) {
    if (!target) target = self.gameObject()->GetComponent<engine::ui::Image>();
    engine::ui::Image* image = target.get();
    if (!image) return;
    if (sprite.empty()) {
        image->SetSprite(nullptr);
        return;
    }
    auto s = std::make_shared<engine::Sprite>();
    s->SetName(sprite);
    image->SetSprite(std::move(s));
}
}  // namespace

void kx_EmblemRenderBase::Render(const kx_EmblemInfo* emblem) {
    renderedName = emblem ? emblem->Name : std::string();
    Draw(*this, target, emblem ? emblem->Icon : std::string());
}

void kx_CallingCardRenderBase::Render(const kx_CallingCardInfo* card) {
    renderedName = card ? card->Name : std::string();
    Draw(*this, target, card ? card->Card : std::string());
}

}  // namespace Vantor
