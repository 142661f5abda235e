/*
 * Gives a volume its own profile on first access, empty if none was shared; later calls return the
 * same object.
 */
#include "platform/render/PostProcessVolume.h"

namespace engine {

std::shared_ptr<PostProcessProfile> PostProcessVolume::profile() {
    if (!instanced_) {
        sharedProfile_ = sharedProfile_ ? std::make_shared<PostProcessProfile>(*sharedProfile_)
                                        : std::make_shared<PostProcessProfile>();
        instanced_ = true;
    }
    return sharedProfile_;
}

}  // namespace engine
