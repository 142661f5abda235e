/*
 * Decides once, at wake, whether the object stays active; later changes to the parent's children
 * are not followed. Without a parent, or with activeIfChilds at 0 or below, the object keeps its
 * state.
 */
#include "foundation/update/kx_MissingAddonText.h"

#include "platform/app/Application.h"

namespace Vantor::Internal {

void kx_MissingAddonText::Awake() {
    engine::Transform* parent = transform()->parent();
    if (!parent || activeIfChilds <= 0) return;
    gameObject()->SetActive(parent->childCount() == activeIfChilds);
}

void kx_MissingAddonText::OpenUrl() {
    if (!url.empty()) engine::Application::OpenURL(url);
}

}  // namespace Vantor::Internal
