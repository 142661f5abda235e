/*
 * Sets the tutorial flag on the signed-in record, then saves the whole metadata; without an
 * account it returns false and skips the callback.
 */
#include "accounts/backend/kx_DataBase.h"

#include "platform/core/Log.h"

namespace Vantor {

bool kx_DataBase::MarkTutorialCompleted(std::function<void(bool)> saved) {
    if (!LocalUser) {
        engine::Debug::Log("No account is signed in: the tutorial's completion stays on this device.");
        return false;
    }
    LocalUser->metaData.rawData.isTutorialCompleted = true;
    SaveUserMetaData(std::move(saved));
    return true;
}

}  // namespace Vantor
