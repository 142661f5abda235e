/*
 * Loading works on a private copy of the asset: the file's three angle records become the vectors
 * of the rotation fields, and each sound that has a name gets a clip.
 */
#include "match/level/kx_DoorStateSettings.h"

#include "platform/assets/AssetService.h"
#include "platform/audio/AudioClip.h"

namespace Vantor {

std::shared_ptr<const kx_DoorStateSettings> kx_DoorStateSettings::Load(const std::string& name) {
    auto copy = std::make_shared<kx_DoorStateSettings>(*engine::Assets::Load<kx_DoorStateSettings>(name));
    // The asset's field list holds Close, OpenInside and OpenOutside but not the Rotation vectors,
    // so without these three copies the vectors would keep their built-in angles whatever the file
    // says.
    copy->CloseRotation = {copy->Close.x, copy->Close.y, copy->Close.z};
    copy->OpenInsideRotation = {copy->OpenInside.x, copy->OpenInside.y, copy->OpenInside.z};
    copy->OpenOutsideRotation = {copy->OpenOutside.x, copy->OpenOutside.y, copy->OpenOutside.z};
    // Clips stand for the named sounds.
    if (!copy->OpenSoundName.empty()) copy->OpenSound = engine::AudioClip::Create(copy->OpenSoundName, 0.5f);
    if (!copy->CloseSoundName.empty()) copy->CloseSound = engine::AudioClip::Create(copy->CloseSoundName, 0.5f);
    return copy;
}

}  // namespace Vantor
