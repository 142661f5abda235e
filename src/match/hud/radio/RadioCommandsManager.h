#pragma once
// The radio command wheel: eight fixed voice commands on a wheel of sectors.
// The chosen command's voice plays here and for the team mates (event 125,
// the clip's name), and its text goes to the team chat as a yellow line. A
// cool-down separates two commands; the game may slow down while the wheel is open.

#include <array>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/net/Callbacks.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
class Animator;
}

namespace Vantor {

// One sector of the wheel.
struct Wheel {
    std::string Command;
    std::shared_ptr<engine::Sprite> highlightSprite;
    std::shared_ptr<engine::Sprite> m_NormalSprite;
    const std::shared_ptr<engine::Sprite>& NormalSprite() const { return m_NormalSprite; }
    engine::Ref<engine::ui::Image> wheel;
    engine::Ref<engine::ui::Text> CommandText;
    std::shared_ptr<engine::AudioClip> CommandAudio;
};

class RadioCommandsManager : public engine::Behaviour, public engine::net::IOnEventCallback {
public:
    static constexpr int kSectors = 8;

    // The wheel of the scene (set when it starts), or null.
    static RadioCommandsManager* Instance();

    engine::KeyCode wheelKey = engine::KeyCode::B;
    bool canvasMode = false;
    engine::Ref<engine::GameObject> wheelParent, blur;
    bool m_WheelEnabled = false;
    engine::Ref<engine::Camera> playerCamera;
    float targetTimeScale = 0.3f;
    float timeToGoToTargetTimeScale = 0.1f;
    bool DilateTime = false;
    float m_TimeV = 0;
    float Delay = 0;
    int Index = 0;
    bool CanPlay = true;
    float tempDelay = 0;
    std::array<Wheel, kSectors> wheels;
    // The wheel's centre first, then the eight rim points in turn.
    std::array<engine::Ref<engine::Transform>, kSectors + 1> dots;
    std::array<engine::Vector2, kSectors + 1> pos;
    engine::Vector2 start, end;
    engine::Vector2 mousePos;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnEvent(const engine::net::EventData& event) override;

    void EnableWheel();
    void DisableWheel();
    void EnableMobileRadio();
    void DisableMobileRadio();
    // Picks the sector under the pointer (nothing changes when the pointer is outside every sector).
    void CheckForCurrentSelection();
    void SelectCommand();
    void SelectCommand(int index);
    // Sends the clip of the current Index to the team mates (nothing without team mates).
    void SendRadioCommand();
    void ResetTimer();
    void EnableWheelObject();
    void DisableWheelObject();
    void CursorVisibility(bool) {}
    void PlayCommandAudio(const std::shared_ptr<engine::AudioClip>& clip);
    // The radio's own team chat line: sent whatever the chat allows.
    void SetChat(const std::string& text);

    // |area(p, b, c) + area(a, p, c) + area(a, b, p) − area(a, b, c)| < 1 (square pixels).
    static bool InsideTriangle(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
    // The sector whose triangle holds the point, or -1.
    static int SectorAt(const std::array<engine::Vector2, kSectors + 1>& points, engine::Vector2 p);

private:
    bool listening_ = false;
};

}  // namespace Vantor
