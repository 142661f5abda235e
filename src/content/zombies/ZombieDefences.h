#pragma once
// The zombie mode's defences of a map scene: the barricade and area managers,
// one barricade per map entry (a frame players cannot pass, with its parts
// stacked from the top down) and one purchasable area per doorway, whose
// blocker closes the doorway to players and its box to zombies on the
// navigation mesh until the area opens.

#include "content/maps/MapFile.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"

namespace Vantor {
class kx_PurchasableArea;
}

namespace content::zombies {

// Closes its box on the navigation mesh at start while its area is locked, and opens it with the
// area (the scene's binding of the area's unlock).
class DoorwayBlocker : public engine::Behaviour {
public:
    engine::Ref<Vantor::kx_PurchasableArea> area;
    engine::Bounds box;

    void Start() override;
    void Open();
    bool closed() const { return closed_; }

private:
    bool closed_ = false;
};

// Builds them into the scene being built (the managers first, so that the pieces register).
void BuildZombieDefences(const maps::MapFile& map);

}  // namespace content::zombies
