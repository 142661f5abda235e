/*
 * Fills one row of the kill feed from a KillFeed record and takes it away again after a delay.
 * Init first shows the row's parts, then lets the message type decide which of them stay and what
 * they say; weapon kills go through FillKill, which asks KillIcon for the sprite. Init also
 * replaces a Hide coroutine that is still running, so a row filled again gets its full time. hide_
 * and hiding_ carry that state between the two.
 */
#include "match/hud/killfeed/kx_KillFeedUIBinding.h"

#include "foundation/ui/HudIcons.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/math/ColorUtility.h"
#include "platform/render/Sprite.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {

void Show(engine::Component* part, bool show) {
    if (part) part->gameObject()->SetActive(show);
}

}  // namespace

Team kx_KillFeedUIBinding::GetOppositeTeam(Team team) const {
    if (team == Team::None || IsOneTeam(GetGameModeUpdated())) return team;
    return team == Team::Team1 ? Team::Team2 : Team::Team1;
}

std::shared_ptr<engine::Sprite> kx_KillFeedUIBinding::KillIcon(const KillFeed& feed) {
    if (feed.GunID >= 0) {
        const kx_GameData* data = kx_GameData::Instance();
        // A non-negative id is an index into AllWeapons, so one past its end gives no icon instead
        // of reading outside the list.
        if (!data || feed.GunID >= static_cast<int>(data->AllWeapons.size())) return nullptr;
        const std::string& name = data->AllWeapons[static_cast<std::size_t>(feed.GunID)].GunFlatIcon;
        return HudIcons::Named(name);
    }
    const kx_KillFeedBase* icons = kx_KillFeedBase::Instance();
    if (!icons) return nullptr;
    std::shared_ptr<engine::Sprite> icon;
    if (!feed.Message.empty()) icon = icons->GetCustomIcon(feed.Message);
    // An icon named by the message wins; the id is the fallback. The complement turns negative ids
    // into indexes from zero: -1 becomes 0, -2 becomes 1.
    if (!icon)
        if (const kx_KillFeedBase::CustomIcons* entry = icons->GetCustomIconByIndex(~feed.GunID)) icon = entry->Icon;
    return icon;
}

void kx_KillFeedUIBinding::ShowParts(bool show) {
    Show(KillerText.get(), show);
    Show(KilledText.get(), show);
    Show(WeaponText.get(), show);
    Show(WeaponIconImg.get(), show);
    Show(KillTypeImage.get(), show);
}

void kx_KillFeedUIBinding::FillKill(const KillFeed& feed) {
    const kx_Localization* localization = kx_Localization::Instance();
    const auto* language = localization ? localization->GetCurrentLanguage() : nullptr;
    const kx_GameData* data = kx_GameData::Instance();
    const engine::Color highlight = data ? engine::Color(data->highLightColor) : engine::Color::green();
    // Received names are escaped; the local name is compared in the same form.
    const std::string localName = kx_Extensions::EscapeRichText(kx_RoomNetwork::NickName());
    if (engine::ui::Text* killer = KillerText.get()) {
        if (language && language->Text.HasCustomFont()) killer->font = language->Text.CustomFont;
        killer->SetText(feed.Killer);
        killer->SetColor(feed.Killer == localName ? highlight : engine::Color::white());
    }
    if (engine::ui::Text* killed = KilledText.get()) {
        if (language && language->Text.HasCustomFont()) killed->font = language->Text.CustomFont;
        killed->SetText(feed.Killed);
        killed->SetColor(feed.Killed == localName ? highlight : engine::Color(1, 0, 0, 1));
    }
    if (engine::ui::Text* weapon = WeaponText.get()) weapon->SetText(feed.Message);
    std::shared_ptr<engine::Sprite> icon = KillIcon(feed);
    if (engine::ui::Image* image = WeaponIconImg.get()) {
        image->SetSprite(icon);
        // Init has just switched the image on, so a kill without an icon must switch it off again
        // or an empty picture would show.
        Show(image, icon != nullptr);
    }
    Show(KillTypeImage.get(), feed.HeadShot);
}

void kx_KillFeedUIBinding::Init(const KillFeed& feed) {
    if (!Alpha) Alpha = gameObject()->GetComponent<engine::ui::CanvasGroup>();
    // A Hide left over from the previous fill would still be counting its old delay and would fade
    // the new content too early.
    if (hiding_) StopCoroutine(hide_);
    hiding_ = false;
    ShowParts(true);
    // A finished or interrupted fade leaves alpha below 1, so a row used again would otherwise
    // stay faint or invisible.
    if (engine::ui::CanvasGroup* group = Alpha.get()) group->alpha = 1;
    switch (feed.messageType) {
        case KillFeedMessageType::WeaponKillEvent:
            FillKill(feed);
            break;
        case KillFeedMessageType::TeamHighlightMessage:
            // The whole sentence goes into the killer label, with the team colour wrapped around
            // the name only; the other parts would still show an earlier kill.
            ShowParts(false);
            Show(KillerText.get(), true);
            if (engine::ui::Text* killer = KillerText.get())
                killer->SetText(engine::Format("<color=#{0}>{1}</color> {2}",
                                               engine::ColorUtility::ToHtmlStringRGB(kx_Extensions::GetTeamColor(feed.KillerTeam)),
                                               feed.Killer, feed.Message));
            break;
        case KillFeedMessageType::Message:
            ShowParts(false);
            Show(KillerText.get(), true);
            if (engine::ui::Text* killer = KillerText.get()) killer->SetText(feed.Message);
            break;
    }
    gameObject()->SetActive(true);
    hide_ = StartCoroutine(Hide(engine::Ref<kx_KillFeedUIBinding>(this), 10));
    hiding_ = true;
}

// Waits, then lowers alpha by the frame time, so a fade from 1 takes about one second at any frame
// rate: 50 frames of 0.02 s. Without a canvas group the row goes off right after the wait. self is
// tested after each wait because the row may be destroyed meanwhile.
engine::Routine kx_KillFeedUIBinding::Hide(engine::Ref<kx_KillFeedUIBinding> self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    while (self) {
        engine::ui::CanvasGroup* group = self->Alpha.get();
        if (!group) break;
        group->alpha -= engine::Time::deltaTime();
        if (group->alpha <= 0) break;
        co_await engine::NextFrame();
    }
    if (!self) co_return;
    self->hiding_ = false;
    self->gameObject()->SetActive(false);
}

}  // namespace Vantor
