/*
 * Answers a component's name and tag queries from its owning game object, so gameObject_ must
 * already be set.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace engine {

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace engine
