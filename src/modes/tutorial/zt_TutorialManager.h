#pragma once
// The tutorial's guide: the dialog panel (faded in and out), the on-screen
// control each step highlights, the count of shooting targets hit and the
// tutorial's pause window with its exit, skip and restart questions.
// On the first local spawn of the scene it opens with Welcome and then
// RightHandLook while the guided part is not done ("TutorialOver" 0), else it
// shows TestGame for 3 s. The level's triggers (zt_TutorialTrigger) decide
// the order of the other steps.

#include <functional>
#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "modes/tutorial/TutorialTypes.h"
#include "platform/core/Engine.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Vantor {

class zt_TutorialManager : public engine::Behaviour {
public:
    struct Dialog {
        std::string uiReferanceName;  // an entry of itemsList, or empty
        DialogKey dialogKey = DialogKey::None;
        std::string dialog;
        engine::Ref<engine::GameObject> item;  // shown with the dialog; the highlight copy once highlighted
        bool isHighLight = false;
    };
    struct Items {
        std::string name;  // "joystick" is shown and hidden by its canvas group's alpha
        engine::Ref<engine::GameObject> item;
    };
    // The yes / no question of the scene: the question and what a yes does.
    using Question = std::function<void(const std::string& question, std::function<void()> onYes)>;

    static constexpr const char* kJoystick = "joystick";
    static constexpr const char* kExitQuestion = "ARE YOU SURE YOU WANT TO EXIT THE GAME?";
    static constexpr const char* kSkipQuestion = "ARE YOU SURE YOU WANT TO SKIP TUTORIAL?";
    static constexpr const char* kRestartQuestion = "ARE YOU SURE YOU WANT TO RESTART TUTORIAL?";
    static constexpr const char* kMainMenu = "MainMenu";

    // The guide of the loaded scenes (searched once by type and cached), or null.
    static zt_TutorialManager* Instance();

    engine::Ref<engine::ui::Text> fakeText, realText;
    engine::Ref<engine::ui::CanvasGroup> fader;
    float notificationTime = 2;
    int totalTargetToHit = 3;
    std::string highLight;  // template of the frame copied over a highlighted control
    engine::Ref<engine::GameObject> color;
    Question leaveRoomConfirmation;
    engine::Ref<engine::Transform> mobileCanvas;
    int currentTargetHit = 0;
    std::vector<Dialog> dialogs;
    std::vector<Items> itemsList;
    std::vector<engine::Ref<engine::GameObject>> items;
    engine::Ref<engine::GameObject> pauseWindow;
    bool isAlreadySpawned = false;

    // The stored progress: 1 once the guided part is done, else 0.
    static int GetData();
    static void SaveData();
    static void ResetData();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Fades the panel out and waits `showAfter`; then, unless `key` is None, shows that dialog, fades in,
    // waits `callbackAfter` and calls `callback`. A later dialog supersedes one still on its way.
    void ShowDialog(DialogKey key, float showAfter = 0, float callbackAfter = 0, std::function<void()> callback = {});
    // Fills the panel with the dialog of `key`, shows its item and its control (with the overlay and,
    // when asked, the highlight frame). A key without a single entry is logged and skipped.
    void SetDialog(DialogKey key);
    // Hides the overlay and, unless `key` is None, the dialog's item.
    void HideEffects(DialogKey key);
    void ChangeNotificationText(const std::string& text);
    // "show": the panel's alpha rises over notificationTime; "hide": it falls (at once done when already
    // 0); then `waitTime` seconds and `callback`.
    engine::Routine DialogFader(std::string mode, float waitTime, std::function<void()> callback);
    // One more shooting target is down: GunPickupSecond at totalTargetToHit, else Scope at the third.
    void OnTargetHit();
    // The single entry of that key or name; null (and a log line naming it) when none or several match.
    Dialog* GetDialogData(DialogKey key);
    Items* GetItemData(const std::string& name);

    void OnExitGame();
    void SkipTutorial();
    void Restart();
    void OnPause();
    void OnResume();

    // The dialog last set on the panel.
    DialogKey currentDialog() const { return current_; }
    bool inTutorialMode() const { return tutorialMode_; }

private:
    void OnLocalSpawn();
    void Init();
    void ShowControl(Items& control, bool show);
    void Highlight(Dialog& entry, Items& control);
    // Ends the skip once the account's save has answered (or at once without an account).
    void SkipSaved();

    kx_ListenerId spawnListener_ = 0;
    DialogKey current_ = DialogKey::None;
    unsigned dialogGeneration_ = 0;
    bool tutorialMode_ = false;
    bool skipping_ = false;
};

}  // namespace Vantor
