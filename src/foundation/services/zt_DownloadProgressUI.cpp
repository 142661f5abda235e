/*
 * Shows download progress and errors, and moves to the next scene when the downloader raises its
 * completion event. Awake elects one instance per thread that survives scene loads, and a later
 * copy destroys its own object. Only the elected instance subscribes to the event, between
 * OnEnable and OnDisable. The text and spinner references are optional, so each is checked before
 * use.
 */
#include "foundation/services/zt_DownloadProgressUI.h"

#include <cmath>

#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/services/zt_AssetDownloaderData.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
thread_local engine::Ref<zt_DownloadProgressUI> t_instance;
}

zt_DownloadProgressUI* zt_DownloadProgressUI::Instance() { return t_instance.get(); }

void zt_DownloadProgressUI::Awake() {
    if (t_instance && t_instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    t_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void zt_DownloadProgressUI::OnEnable() {
    // A duplicate may be enabled before its destruction takes effect, so it must not subscribe, or
    // the scene would be loaded twice. A nonzero listener_ means already subscribed.
    if (t_instance.get() != this || listener_ != 0) return;
    listener_ = zt_AssetDownloader::OnProcessCompleted.Add(this, [] { engine::SceneManager::LoadScene(kNextScene); });
}

void zt_DownloadProgressUI::OnDisable() {
    if (listener_ != 0) zt_AssetDownloader::OnProcessCompleted.Remove(listener_);
    listener_ = 0;
}

void zt_DownloadProgressUI::OnDestroy() {
    // A destroyed duplicate must leave the surviving instance registered.
    if (t_instance.get() == this) t_instance.reset();
}

void zt_DownloadProgressUI::ShowProgressUI(bool show) {
    if (progressText) progressText->gameObject()->SetActive(show);
    if (Loading) Loading->SetActive(show);
}

void zt_DownloadProgressUI::UpdateText(const std::string& msg) {
    if (progressText) progressText->SetText(msg);
}

// With progress 0.125, index 2 and count 5 the first line ends in "2 / 5" and the percentage is
// 12, since 12.5 rounds to even; 0.375 gives 38.
std::string zt_DownloadProgressUI::ProgressText(float progress, int index, int count) {
    // Halves round to the even percent (the default rounding mode).
    const int percent = static_cast<int>(std::nearbyint(static_cast<double>(progress) * 100.0));
    return engine::Format("Downloading Files {0} / {1}\n<color=green>{2}%</color>", index, count, percent);
}

void zt_DownloadProgressUI::UpdateProgress(float progress, int index) {
    if (!progressText) return;
    // The total comes from the configured list, while the index is shown exactly as the caller
    // passes it.
    const int count = static_cast<int>(zt_AssetDownloaderData::Instance()->mapDetailsList.size());
    progressText->SetText(ProgressText(progress, index, count));
}

void zt_DownloadProgressUI::ShowError(const std::string& msg) {
    if (progressText) {
        progressText->gameObject()->SetActive(true);
        progressText->SetText(msg);
    }
    if (Loading) Loading->SetActive(false);
}

}  // namespace Vantor
