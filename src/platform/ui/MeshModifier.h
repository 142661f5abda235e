#pragma once
// The mesh hook of graphics: every enabled component on the graphic's object
// that implements IMeshModifier gets the vertex stream after the graphic
// built it, in component order, whenever the mesh is rebuilt.
//
// BaseMeshEffect is the usual base of such components: enabling, disabling
// or changing one marks its graphic's vertices for rebuild.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/UIVertex.h"

namespace engine::ui {

class Graphic;

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(std::vector<UIVertex>& stream) = 0;
};

class BaseMeshEffect : public Behaviour, public IMeshModifier {
public:
    // The graphic on the same object, or null.
    Graphic* graphic() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void MarkGraphicDirty() const;
};

}  // namespace engine::ui
