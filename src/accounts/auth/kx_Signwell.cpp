#include "accounts/auth/kx_Signwell.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_Signwell> t_signwell;
}  // namespace

kx_Signwell* kx_Signwell::Instance() { return t_signwell.get(); }

std::string kx_Signwell::CurrentIp() {
    kx_Signwell* signwell = Instance();
    return signwell ? signwell->currentIP : std::string();
}

void kx_Signwell::Awake() { t_signwell = this; }

void kx_Signwell::OnDestroy() {
    if (t_signwell.get() == this) t_signwell.reset();
}

}  // namespace Vantor
