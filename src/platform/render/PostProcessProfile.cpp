/*
 * Deep copies of a profile: each effect is cloned, so changing the copy leaves the source as it
 * was.
 */
#include "platform/render/PostProcessProfile.h"

namespace engine {

PostProcessProfile::PostProcessProfile(const PostProcessProfile& other) : name(other.name) {
    for (const auto& s : other.settings_) settings_.push_back(s->Clone());
}

PostProcessProfile& PostProcessProfile::operator=(const PostProcessProfile& other) {
    // Without this, clear() would destroy the very effects about to be cloned.
    if (this == &other) return *this;
    name = other.name;
    settings_.clear();
    for (const auto& s : other.settings_) settings_.push_back(s->Clone());
    return *this;
}

}  // namespace engine
