#include "modes/gunrace/kx_GunRace.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_GunRace> t_instance;
}

kx_GunRace* kx_GunRace::Instance() { return FindCachedInScene(t_instance); }

int kx_GunRace::CurrentGunID() const {
    if (GunOrder.empty()) return -1;
    return GunOrder[static_cast<std::size_t>(CurrentPosition) % GunOrder.size()];
}

bool kx_GunRace::GetNextGun() {
    if (GunOrder.empty()) return false;
    CurrentPosition = (CurrentPosition + 1) % static_cast<int>(GunOrder.size());
    return CurrentPosition != 0;
}

}  // namespace Vantor
