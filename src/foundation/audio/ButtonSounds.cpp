/*
 * Plays button sounds through one audio source registered per thread. That source registers itself
 * on waking and survives scene changes; buttons pick it up when they wake. Each play fetches the
 * settings asset again and is silently skipped if the asset, a permission, the source or the clip
 * is absent.
 */
#include "foundation/audio/ButtonSounds.h"

#include <exception>

#include "platform/assets/AssetService.h"

namespace Vantor {

namespace {
thread_local engine::Ref<zt_AudioSource> t_audioSource;
}

std::shared_ptr<const ButtonSounds> ButtonSounds::Instance() {
    // Checked first so that a missing asset gives null and not a failed load.
    if (!engine::Assets::Exists(kAssetName)) return nullptr;
    return engine::Assets::Load<ButtonSounds>(kAssetName);
}

zt_AudioSource* zt_AudioSource::Instance() { return t_audioSource.get(); }

void zt_AudioSource::Awake() {
    // An assigned source wins, then one already on this object; a new one is added only as the
    // last resort.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) audioSource = gameObject()->AddComponent<engine::AudioSource>();
    audioSource->playOnAwake = false;
    if (t_audioSource) return;  // later ones are left alone
    t_audioSource = this;
    engine::DontDestroyOnLoad(gameObject());
}

void zt_AudioSource::OnDestroy() {
    // Only the registered source clears the entry, so destroying a later duplicate leaves the
    // shared one in place.
    if (t_audioSource.get() == this) t_audioSource.reset();
}

void zt_ButtonClickSound::Awake() {
    try {
        zt_AudioSource* shared = zt_AudioSource::Instance();
        // Covers a button that wakes before the source has registered itself.
        if (!shared) shared = engine::FindObjectOfType<zt_AudioSource>();
        if (shared) audioSource = shared->audioSource;
        if (auto sounds = ButtonSounds::Instance()) {
            if (!hover) hover = sounds->hover.clip();
            if (!click) click = sounds->click.clip();
        }
    } catch (const std::exception&) {
        // Interface sounds are optional: a button without them stays silent.
    }
}

void zt_ButtonClickSound::PlayHover() {
    const auto sounds = ButtonSounds::Instance();
    // The asset's switch and the button's own switch must both be on.
    if (!sounds || !sounds->allowHoverSound || !allowHoverSoundLocally || !audioSource) return;
    if (auto clip = sounds->hover.clip()) audioSource->PlayOneShot(clip);
}

void zt_ButtonClickSound::PlayClick() {
    const auto sounds = ButtonSounds::Instance();
    if (!sounds || !sounds->allowClickSound || !allowClickSoundLocally || !audioSource) return;
    if (auto clip = sounds->click.clip()) audioSource->PlayOneShot(clip);
}

void zt_ButtonClickSound::OnPointerEnter(engine::ui::PointerEventData&) { PlayHover(); }
void zt_ButtonClickSound::OnPointerClick(engine::ui::PointerEventData&) { PlayClick(); }

}  // namespace Vantor
