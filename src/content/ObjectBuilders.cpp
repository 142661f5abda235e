/*
 * Creates a named object, hangs it under a parent and gives it the layer the parent has at that
 * moment.
 */
#include "content/ObjectBuilders.h"

#include "platform/core/Transform.h"

namespace content::objects {

engine::GameObject* Child(engine::GameObject& parent, const char* name, const engine::Vector3& localPosition) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    go->transform()->SetLocalPosition(localPosition);
    go->SetLayer(parent.layer());
    return go;
}

}  // namespace content::objects
