#include "modes/training/zt_TargetValue.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<zt_TargetValue> t_instance;
}

zt_TargetValue* zt_TargetValue::Instance() { return FindCachedInScene(t_instance); }

}  // namespace Vantor
