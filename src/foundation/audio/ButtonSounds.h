/*
 * Connects pointer events on buttons to a shared audio source. The asset supplies clips and global
 * switches, the source component registers itself when it wakes, and a button stores that source
 * in its own Awake and plays through it on enter and click.
 */
#pragma once
// Interface click and hover sounds (configuration asset "ButtonSounds"), the
// persistent audio source that plays them, and the button side.

#include <memory>

#include "foundation/audio/kx_AudioBank.h"
#include "platform/ui/EventHandlers.h"

namespace Vantor {

class ButtonSounds {
public:
    ClipRef click;
    ClipRef hover;
    bool allowHoverSound = true;
    bool allowClickSound = true;

    static constexpr const char* kAssetName = "ButtonSounds";
    // None when the asset is missing.
    static std::shared_ptr<const ButtonSounds> Instance();

    VANTOR_FIELDS(ButtonSounds, click, hover, allowHoverSound, allowClickSound)
};

class zt_AudioSource : public engine::Behaviour {
public:
    // The source registered on this thread; null before one has woken and after it is destroyed.
    static zt_AudioSource* Instance();
    engine::Ref<engine::AudioSource> audioSource;
    void Awake() override;
    void OnDestroy() override;
};

class zt_ButtonClickSound : public engine::Behaviour,
                            public engine::ui::IPointerEnterHandler,
                            public engine::ui::IPointerClickHandler {
public:
    engine::Ref<engine::AudioSource> audioSource;
    // A clip set before the button wakes is kept; an empty one is filled from the asset.
    std::shared_ptr<engine::AudioClip> hover;
    std::shared_ptr<engine::AudioClip> click;
    // Silences this button alone; it cannot override a switch that is off in the asset.
    bool allowHoverSoundLocally = true;
    bool allowClickSoundLocally = true;

    void Awake() override;
    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    void PlayHover();
    void PlayClick();
};

}  // namespace Vantor
