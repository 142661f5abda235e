/*
 * Runs the matchmaking window: it switches pages, counts the seconds of a search and fills the
 * card list once the game data is cached. Enabling the object shows page 0 and starts the fill if
 * it hasn't been completed. ShowMatchmaking opens page 1 and starts the counter, which
 * OnMatchFound or CancelMatchmaking stops again.
 */
#include "accounts/lobby/matchmaking/kx_MatchmakingProUI.h"

#include "accounts/lobby/matchmaking/kx_ModeCardOptionUI.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/pool/kx_StringUtility.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/text/TextCase.h"

namespace Vantor::Addon::MatchMakingPro {

namespace {
thread_local engine::Ref<kx_MatchmakingProUI> t_instance;
constexpr const char* kCounter = "CountStep";
}  // namespace

kx_MatchmakingProUI* kx_MatchmakingProUI::Instance() { return FindCachedInScene(t_instance); }

void kx_MatchmakingProUI::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // The repeating invoke refers to the method by this name, so it has to be registered before
    // ShowMatchmaking starts the counter.
    RegisterMethod(kCounter, [this] { CountStep(); });
}

void kx_MatchmakingProUI::OnEnable() {
    if (engine::ui::Text* text = descriptionText.get()) text->SetText("");
    ShowPage(0);
    // Hidden before the cards were made (a routine ends with its object's deactivation): start again.
    if (!initialized) {
        // An earlier run may still be waiting for the data; stopping it by name keeps two fills
        // from adding the cards twice.
        StopCoroutine("InitializeWhenCached");
        StartCoroutine(InitializeWhenCached(), "InitializeWhenCached");
    }
}

engine::Routine kx_MatchmakingProUI::InitializeWhenCached() {
    // Loading is started here just when no other caller has begun it; otherwise the loop below
    // waits for the run in progress.
    if (!kx_GameData::isDataCached() && !kx_GameData::isCaching()) StartCoroutine(kx_GameData::AsyncLoadData());
    while (!kx_GameData::isDataCached()) co_await engine::NextFrame();
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) co_return;
    gameModesList.Initialize();
    for (const GameModeSettings& mode : data->gameModes) {
        if (!mode.isEnabled) continue;
        if (kx_ModeCardOptionUI* card = gameModesList.InstatiateAndGet<kx_ModeCardOptionUI>()) card->Init(mode);
    }
    if (engine::Transform* spacer = rightSpaceRect.get()) spacer->SetAsLastSibling();
    // A run that ended early for want of game data leaves this false, so the next OnEnable tries
    // again.
    initialized = true;
}

void kx_MatchmakingProUI::ShowPage(int page) {
    // An index that fits no window, such as -1, hides them all.
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (engine::GameObject* window = windows[i].get()) window->SetActive(static_cast<int>(i) == page);
}

void kx_MatchmakingProUI::ShowMatchmaking() {
    ShowPage(1);
    matchmakingTime = 0;
    // A counter left from an earlier search has to go first, or the time would advance twice a
    // second.
    CancelInvoke(kCounter);
    InvokeRepeating(kCounter, 1, 1);
    CountStep();  // the page opens showing one second already
    if (engine::GameObject* cancel = cancelMatchmakingBtn.get()) cancel->SetActive(true);
    if (engine::AudioSource* source = audioSource.get(); source && gameModeSelectedSound)
        source->PlayOneShot(gameModeSelectedSound);
}

void kx_MatchmakingProUI::CountStep() {
    ++matchmakingTime;
    if (engine::ui::Text* text = timeLapseText.get()) text->SetText(kx_StringUtility::GetTimeFormat(matchmakingTime));
}

void kx_MatchmakingProUI::OnMatchFound() {
    if (engine::GameObject* cancel = cancelMatchmakingBtn.get()) cancel->SetActive(false);
    CancelInvoke(kCounter);
}

void kx_MatchmakingProUI::CancelMatchmaking() {
    CancelInvoke(kCounter);
    ShowPage(0);
}

void kx_MatchmakingProUI::PreviewMode(const GameModeExtraInfo* info) {
    // A null entry leaves the previous description standing.
    if (!info) return;
    if (engine::ui::Text* text = descriptionText.get()) text->SetText(engine::ToUpper(info->Description));
}

void kx_MatchmakingProUI::SetStateText(const std::string& text) {
    kx_MatchmakingProUI* ui = Instance();
    if (!ui) return;
    if (engine::ui::Text* label = ui->stateText.get()) label->SetText(engine::ToUpper(text));
}

}  // namespace Vantor::Addon::MatchMakingPro
