#include "accounts/lobby/zt_DynamicLoading.h"

#include "accounts/lobby/zt_BackgroundList.h"
#include "foundation/ui/HudIcons.h"
#include "platform/math/Random.h"

namespace Vantor {

namespace {
// A draw from the client's random source that leaves its sequence where it was: a loading
// picture must not shift what the match draws next (bots, spawns, matchmaking).
int DecorativeDraw(int count) {
    const engine::Random::State before = engine::Random::state();
    const int index = engine::Random::Range(0, count);
    engine::Random::SetState(before);
    return index;
}
}  // namespace

int zt_DynamicLoading::Random() {
    const int count = static_cast<int>(zt_BackgroundList::Instance()->background.size());
    return count > 0 ? DecorativeDraw(count) : -1;
}

void zt_DynamicLoading::Start() {
    engine::ui::Image* image = background.get();
    if (!image) return;
    const auto list = zt_BackgroundList::Instance();
    if (list->background.empty()) return;
    const int index = DecorativeDraw(static_cast<int>(list->background.size()));
    image->SetSprite(HudIcons::Named(list->background[static_cast<std::size_t>(index)]));
    // A screen may keep the image clear until it has a picture.
    engine::Color shown = image->color();
    shown.a = 1;
    image->SetColor(shown);
}

}  // namespace Vantor
