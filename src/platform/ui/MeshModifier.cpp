/*
 * Asks the graphic on the same object to rebuild its vertices when an effect is switched on or
 * off; without a graphic nothing happens.
 */
#include "platform/ui/MeshModifier.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::MarkGraphicDirty() const {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() { MarkGraphicDirty(); }
void BaseMeshEffect::OnDisable() { MarkGraphicDirty(); }

}  // namespace engine::ui
