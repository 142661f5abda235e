#pragma once
// The download scene's progress display; loads "MainMenu" once every bundle is loaded.

#include <string>

#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor {

class zt_DownloadProgressUI : public engine::Behaviour {
public:
    static constexpr const char* kNextScene = "MainMenu";
    static zt_DownloadProgressUI* Instance();

    engine::Ref<engine::ui::Text> progressText;
    engine::Ref<engine::GameObject> Loading;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowProgressUI(bool show);
    void UpdateText(const std::string& msg);
    void UpdateProgress(float progress, int index);
    // A failure the player must see: the text stays on, the spinner goes.
    void ShowError(const std::string& msg);

    static std::string ProgressText(float progress, int index, int count);

private:
    kx_ListenerId listener_ = 0;
};

}  // namespace Vantor
