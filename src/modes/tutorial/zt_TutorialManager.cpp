/*
 * Drives the tutorial's dialog panel and the controls that appear with each step. Start hides what
 * the steps will reveal, and the first local spawn opens either the guided part or the test match
 * message, depending on the stored progress. After that, ShowDialog is the way from one step to
 * the next: it fades the panel out, lets SetDialog swap the content and fades it in again. These
 * fades are coroutines that can overlap, so each sequence takes a number from dialogGeneration_
 * and its callbacks do nothing once a newer one has started. The pause window's actions go through
 * leaveRoomConfirmation when it is set and run at once when it is not.
 */
#include "modes/tutorial/zt_TutorialManager.h"

#include <algorithm>
#include <string>

#include "foundation/events/kx_AccountEvents.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/prefs/TutorialProgress.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
thread_local engine::Ref<zt_TutorialManager> t_instance;

bool RoomPlaysTheTutorial() {
    // The mode is read from the room's custom properties as a string; no room, no such property or
    // a value of another type all count as not the tutorial.
    const auto room = kx_RoomNetwork::CurrentRoom();
    if (!room) return false;
    const engine::net::NetValue* mode = room->customProperties().Find(PropertiesKeys::GameMode);
    const std::string* name = mode ? mode->Get<std::string>() : nullptr;
    return name && ParseGameMode(*name) == GameMode::Tutorial;
}
}  // namespace

zt_TutorialManager* zt_TutorialManager::Instance() { return FindCachedInScene(t_instance); }

int zt_TutorialManager::GetData() { return TutorialProgress::Get(); }
void zt_TutorialManager::SaveData() { TutorialProgress::Set(1); }
void zt_TutorialManager::ResetData() { TutorialProgress::Set(0); }

// Fills the cache that Instance() reads, so a search is not needed while this object lives.
void zt_TutorialManager::Awake() { t_instance = this; }

void zt_TutorialManager::OnEnable() {
    spawnListener_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
}

void zt_TutorialManager::OnDisable() { kx_EventHandler::onLocalPlayerSpawn.Remove(spawnListener_); }

void zt_TutorialManager::Start() {
    // Decided once here; in another mode the scene's objects stay untouched and OnLocalSpawn does
    // nothing.
    tutorialMode_ = RoomPlaysTheTutorial();
    if (!tutorialMode_) return;
    // Controls are hidden only for the guided part, where SetDialog brings them back one by one.
    // The objects in `items` are switched off in both cases.
    if (GetData() == 0)
        for (Items& control : itemsList) ShowControl(control, false);
    for (const auto& object : items)
        if (engine::GameObject* o = object.get()) o->SetActive(false);
}

void zt_TutorialManager::OnLocalSpawn() {
    // Only the first spawn opens a dialog; a respawn after a death must not start the sequence
    // again.
    if (!tutorialMode_ || isAlreadySpawned) return;
    isAlreadySpawned = true;
    if (GetData() == 0) {
        Init();
        return;
    }
    SetDialog(DialogKey::TestGame);
    const unsigned generation = ++dialogGeneration_;
    // With the default notificationTime of 2, the message fades in for 2 s, stays for 3 s and
    // fades out for 2 s. The hide is dropped if another dialog has started in the meantime.
    StartCoroutine(DialogFader("show", 3, [this, generation] {
        if (generation == dialogGeneration_) StartCoroutine(DialogFader("hide", 0, {}));
    }));
}

void zt_TutorialManager::Init() {
    SetDialog(DialogKey::Welcome);
    const unsigned generation = ++dialogGeneration_;
    // Welcome gets no waiting time of its own: once it is fully visible, ShowDialog begins to fade
    // it out and RightHandLook follows.
    StartCoroutine(DialogFader("show", 0, [this, generation] {
        if (generation == dialogGeneration_) ShowDialog(DialogKey::RightHandLook);
    }));
}

void zt_TutorialManager::ShowDialog(DialogKey key, float showAfter, float callbackAfter, std::function<void()> callback) {
    // If one call takes number 5 and a second takes 6 before the first has faded out, the first
    // one's callback finds 5 != 6 and leaves the panel's content to the second. The coroutine
    // itself is not stopped, only its callback is.
    const unsigned generation = ++dialogGeneration_;
    StartCoroutine(DialogFader("hide", showAfter, [this, generation, key, callbackAfter, callback] {
        // With None the sequence ends after the fade-out, so the panel stays hidden and `callback`
        // is not called.
        if (generation != dialogGeneration_ || key == DialogKey::None) return;
        SetDialog(key);
        StartCoroutine(DialogFader("show", callbackAfter, [this, generation, callback] {
            // Checked again because a newer dialog may have started during the fade-in or the wait
            // after it.
            if (generation == dialogGeneration_ && callback) callback();
        }));
    }));
}

void zt_TutorialManager::ChangeNotificationText(const std::string& text) {
    if (engine::ui::Text* label = fakeText.get()) label->SetText(text);
    if (engine::ui::Text* label = realText.get()) label->SetText(text);
}

void zt_TutorialManager::SetDialog(DialogKey key) {
    Dialog* entry = GetDialogData(key);
    // Without a single matching entry the previous text and current_ stay as they are.
    if (!entry) return;
    current_ = key;
    ChangeNotificationText(entry->dialog);
    // Comes before Highlight, which may replace the entry's item with a new copy.
    if (engine::GameObject* item = entry->item.get()) item->SetActive(true);
    if (entry->uiReferanceName.empty()) return;
    Items* control = GetItemData(entry->uiReferanceName);
    if (!control) return;
    ShowControl(*control, true);
    if (engine::GameObject* overlay = color.get()) overlay->SetActive(true);
    if (entry->isHighLight) Highlight(*entry, *control);
}

void zt_TutorialManager::Highlight(Dialog& entry, Items& control) {
    engine::GameObject* target = control.item.get();
    engine::Transform* canvas = mobileCanvas.get();
    if (!target || !canvas || highLight.empty()) return;
    engine::GameObject* copy = engine::Templates::Instantiate(highLight, engine::Vector3::zero(),
                                                              engine::Quaternion::identity(), canvas);
    if (!copy) {
        engine::Debug::LogWarning("The highlight template '" + highLight + "' is not registered.");
        return;
    }
    // The copy takes over the control's layout values unchanged. Its local position is relative to
    // the mobile canvas, so it lines up when the control's own parent shares the canvas's origin
    // and scale.
    auto* from = engine::ui::RectTransform::Of(target);
    auto* to = engine::ui::RectTransform::Of(copy);
    to->SetAnchors(from->anchorMin(), from->anchorMax());
    to->SetPivot(from->pivot());
    to->SetSizeDelta(from->sizeDelta());
    copy->transform()->SetLocalPosition(target->transform()->localPosition());
    if (copy->transform()->childCount() > 0) copy->transform()->GetChild(0)->SetLocalScale({2, 2, 2});
    // Lets HideEffects find the frame through the dialog's key and hide it when the step ends.
    entry.item = copy;
}

// Ends a step's overlay and item but leaves its control visible, so the controls revealed so far
// remain usable in later steps.
void zt_TutorialManager::HideEffects(DialogKey key) {
    if (engine::GameObject* overlay = color.get()) overlay->SetActive(false);
    if (key == DialogKey::None) return;
    if (Dialog* entry = GetDialogData(key))
        if (engine::GameObject* item = entry->item.get()) item->SetActive(false);
}

void zt_TutorialManager::ShowControl(Items& control, bool show) {
    engine::GameObject* object = control.item.get();
    if (!object) return;
    // The joystick's object stays active and only becomes transparent, whereas other controls are
    // deactivated as a whole. Without a canvas group the joystick is left unchanged.
    if (control.name == kJoystick) {
        if (auto* group = object->GetComponent<engine::ui::CanvasGroup>()) group->alpha = show ? 1.0f : 0.0f;
        return;
    }
    object->SetActive(show);
}

// Any mode other than "show" fades out. The fader reference is read again after each frame because
// the panel can be destroyed while the coroutine is suspended.
engine::Routine zt_TutorialManager::DialogFader(std::string mode, float waitTime, std::function<void()> callback) {
    // Keeps the divisions below away from zero when notificationTime is 0 or negative; the fade is
    // then over after about one frame.
    const float duration = std::max(notificationTime, 0.0001f);
    if (mode == "show") {
        float elapsed = 0;
        // A fade-in starts from transparent whatever the alpha was; with a duration of 2 s it
        // reaches 0.25 after 0.5 s. The min stops a long last frame from going past 1.
        if (auto* group = fader.get()) group->alpha = 0;
        while (elapsed < duration) {
            co_await engine::NextFrame();
            elapsed += engine::Time::deltaTime();
            if (auto* group = fader.get()) group->alpha = std::min(elapsed / duration, 1.0f);
        }
    } else if (auto* panel = fader.get(); panel && panel->alpha > 0) {
        float elapsed = 0;
        while (elapsed < duration) {
            co_await engine::NextFrame();
            elapsed += engine::Time::deltaTime();
            if (auto* group = fader.get()) group->alpha = std::max(1.0f - elapsed / duration, 0.0f);
        }
    }
    if (waitTime > 0) co_await engine::WaitForSeconds(waitTime);
    if (callback) callback();
}

void zt_TutorialManager::OnTargetHit() {
    ++currentTargetHit;
    // The total is tested first, so with both at 3 the third hit shows GunPickupSecond and Scope
    // is left out. With a total of 5, the third hit shows Scope and the fifth GunPickupSecond.
    // Hits past the total show nothing more.
    if (currentTargetHit == totalTargetToHit)
        ShowDialog(DialogKey::GunPickupSecond);
    else if (currentTargetHit == 3)
        ShowDialog(DialogKey::Scope);
}

// Returns a pointer into `dialogs`, valid only until that vector is resized. The whole list is
// scanned, so that duplicates are noticed instead of the first one being taken.
zt_TutorialManager::Dialog* zt_TutorialManager::GetDialogData(DialogKey key) {
    Dialog* found = nullptr;
    int matches = 0;
    for (Dialog& d : dialogs)
        if (d.dialogKey == key) {
            found = &d;
            ++matches;
        }
    if (matches == 1) return found;
    engine::Debug::LogError("Tutorial: " + std::to_string(matches) + " dialogs have the key " +
                            std::string(DialogKeyName(key)) + " (one is expected); the step is skipped.");
    return nullptr;
}

// Same rule as GetDialogData, for exact control names; the pointer goes into `itemsList`.
zt_TutorialManager::Items* zt_TutorialManager::GetItemData(const std::string& name) {
    Items* found = nullptr;
    int matches = 0;
    for (Items& i : itemsList)
        if (i.name == name) {
            found = &i;
            ++matches;
        }
    if (matches == 1) return found;
    engine::Debug::LogError("Tutorial: " + std::to_string(matches) + " controls are named '" + name +
                            "' (one is expected); the step is skipped.");
    return nullptr;
}

// Swaps the touch canvas for the pause window; time and the running coroutines are not stopped
// here.
void zt_TutorialManager::OnPause() {
    if (engine::Transform* canvas = mobileCanvas.get()) canvas->gameObject()->SetActive(false);
    if (engine::GameObject* window = pauseWindow.get()) window->SetActive(true);
}

void zt_TutorialManager::OnResume() {
    if (engine::Transform* canvas = mobileCanvas.get()) canvas->gameObject()->SetActive(true);
    if (engine::GameObject* window = pauseWindow.get()) window->SetActive(false);
}

namespace {
// Sends the event; a failing send is logged and changes nothing else.
void SendTutorialEvent(std::string_view name) {
    try {
        CustomAnalyticsEvents::SendEvent(name);
    } catch (...) {
        engine::Debug::Log("FAILED TO SEND " + std::string(name) + " EVENT");
    }
}
}  // namespace

void zt_TutorialManager::OnExitGame() {
    if (!leaveRoomConfirmation) return engine::Application::Quit();
    leaveRoomConfirmation(kExitQuestion, [] { engine::Application::Quit(); });
}

void zt_TutorialManager::SkipTutorial() {
    // The answer may come after this object is gone, so the lambda holds a Ref and checks it
    // instead of capturing `this`.
    const auto skip = [self = engine::Ref<zt_TutorialManager>(this)] {
        zt_TutorialManager* manager = self.get();
        // skipping_ is never cleared, so a second yes sends no second event and no second request.
        if (!manager || manager->skipping_) return;
        manager->skipping_ = true;
        SendTutorialEvent(CustomAnalyticsEvents::TUTORIAL_SKIPPED);
        // The reply's bool is ignored: the main menu is loaded whether or not the save succeeded.
        const bool asked = kx_AccountEvents::askMarkTutorialCompleted.Raise([self](bool) {
            if (zt_TutorialManager* m = self.get()) m->SkipSaved();
        });
        // Raise returning false means no reply is to be waited for, so the skip finishes right
        // here.
        if (!asked) manager->SkipSaved();
    };
    if (!leaveRoomConfirmation) return skip();
    leaveRoomConfirmation(kSkipQuestion, skip);
}

void zt_TutorialManager::SkipSaved() {
    engine::Debug::Log("Tutorial: skipped");
    engine::SceneManager::LoadScene(kMainMenu);
}

void zt_TutorialManager::Restart() {
    // Captures nothing, so it can run after this object is gone. The stored progress is kept: a
    // restart after the guided part opens the test match again.
    const auto restart = [] { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); };
    if (!leaveRoomConfirmation) return restart();
    leaveRoomConfirmation(kRestartQuestion, restart);
}

}  // namespace Vantor
