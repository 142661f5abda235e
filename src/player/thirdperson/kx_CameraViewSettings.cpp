/*
 * Hands out one settings object per thread and answers two separate questions about the view. The
 * static calls read the room's shared option afresh each time, so they follow the match, while
 * SetCurrentViewMode records the local player's own choice in the object and, if allowed, in the
 * preferences. Neither side updates the other, so callers must pick the one they mean.
 */
#include "player/thirdperson/kx_CameraViewSettings.h"

#include "foundation/localization/kx_GameTexts.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "match/room/kx_RoomSettings.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/text/Format.h"
#include "platform/net/NetworkService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/PostProcessVolume.h"

namespace Vantor {

namespace {
thread_local std::shared_ptr<kx_CameraViewSettings> t_instance;
}

kx_CameraViewSettings& kx_CameraViewSettings::Instance() {
    if (!t_instance) {
        // A working copy: the run's view choice is kept in it.
        auto copy = engine::Assets::Exists(kAssetName)
                        ? std::make_shared<kx_CameraViewSettings>(*engine::Assets::Load<kx_CameraViewSettings>(kAssetName))
                        : std::make_shared<kx_CameraViewSettings>();
        // ThirdPersonSetup hands this to a new effects layer without a null check, so an empty one
        // is supplied here.
        if (!copy->postProcessResources) {
            copy->postProcessResources = std::make_shared<engine::PostProcessResources>();
            copy->postProcessResources->name = "PostProcessResources";
        }
        t_instance = std::move(copy);
    }
    return *t_instance;
}

// Destroys this thread's object only; references obtained from Instance() on this thread are
// invalid afterwards.
void kx_CameraViewSettings::Unload() { t_instance.reset(); }

MPlayerViewMode kx_CameraViewSettings::CurrentViewMode() {
    auto room = engine::net::Network().CurrentRoom();
    if (!room) return MPlayerViewMode::FirstPerson;
    const engine::net::NetValue* value = room->customProperties().Find(PropertiesKeys::CameraViewMode);
    const std::string* text = value ? value->Get<std::string>() : nullptr;
    if (!text || *text == kx_GameTexts::FPP) return MPlayerViewMode::FirstPerson;
    return MPlayerViewMode::ThirdPerson;
}

std::string kx_CameraViewSettings::RoomViewText() {
    if (const kx_RoomSettings* settings = kx_RoomSettings::Instance()) return settings->CurrentViewMode();
    auto room = engine::net::Network().CurrentRoom();
    const engine::net::NetValue* value = room ? room->customProperties().Find(PropertiesKeys::CameraViewMode) : nullptr;
    const std::string* text = value ? value->Get<std::string>() : nullptr;
    return text ? *text : std::string();
}

std::string kx_CameraViewSettings::ViewModePreferenceKey() const {
    // With product name Demo and FirstPersonDefault the key is Demo.2.viewmode, so each view
    // offering keeps its own stored choice.
    return engine::Format("{0}.{1}.viewmode", engine::Application::productName(), static_cast<int>(gamePlayerView));
}

void kx_CameraViewSettings::SetCurrentViewMode(MPlayerViewMode value) {
    m_currentViewMode = value;
    if (persistViewModeChanges) engine::PlayerPrefs::SetInt(ViewModePreferenceKey(), static_cast<int>(value));
}

}  // namespace Vantor
