/*
 * Applies the map's look to UI objects that were wired up beforehand. References are checked one
 * by one, so a template lacking an image, grid or mask still gets the rest of its setup.
 */
#include "match/hud/minimap/kx_MiniMapPlane.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RawImage.h"

namespace Vantor {

void kx_MiniMapPlane::SetUp(std::shared_ptr<engine::Texture> texture, bool showGrid, float areaSize,
                            const engine::Color& tint) {
    gridSize = areaSize;
    if (engine::ui::RawImage* image = planeImage.get()) {
        // The texture is handed over by move, so the parameter must not be used after this line.
        image->SetTexture(std::move(texture));
        image->SetColor(tint);
    }
    if (engine::GameObject* g = grid.get()) g->SetActive(showGrid);
}

void kx_MiniMapPlane::SetHeight(float height) {
    // Changes a copy of the world position and writes it back, which keeps x and z as they were.
    engine::Vector3 p = transform()->position();
    p.y = height;
    transform()->SetPosition(p);
}

void kx_MaskHelper::OnChange(bool fullScreen) {
    isFullScreenForm = fullScreen;
    // The two masks get opposite states, so with both present exactly one is active after the
    // call.
    if (engine::GameObject* m = miniMapMask.get()) m->SetActive(!fullScreen);
    if (engine::GameObject* m = fullScreenMask.get()) m->SetActive(fullScreen);
}

}  // namespace Vantor
