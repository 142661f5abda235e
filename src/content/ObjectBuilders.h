#pragma once
// Small builders for the objects of templates made in code.

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"

namespace content::objects {

// A new object under `parent` at `localPosition`, on the parent's layer.
engine::GameObject* Child(engine::GameObject& parent, const char* name, const engine::Vector3& localPosition = {});

}  // namespace content::objects
