#include "platform/core/Object.h"

namespace engine {

namespace {
thread_local int nextInstanceId = 1;
}

Object::Object() : control_(std::make_shared<ObjectControl>()), instanceId_(nextInstanceId++) {
    control_->object = this;
}

Object::~Object() { control_->object = nullptr; }

}  // namespace engine
