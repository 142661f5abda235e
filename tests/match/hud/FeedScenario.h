#pragma once
// A match of several harness clients (players spawned on the in-process room
// service) whose scenes carry the HUD's feed displays: kill feed, notifier,
// kill cam card, crosshair, damage arrow and kill camera.

#include <string>
#include <vector>

#include "support/PlayerScenario.h"
#include "content/hud/HudTemplate.h"
#include "match/hud/killfeed/kx_KillFeedUI.h"

namespace hudtest {

struct RowView {
    bool shown = false;
    std::string killer, killed, weapon, icon;
    bool iconShown = false, headshot = false;
    engine::Color killerColor, killedColor;
};

class FeedScenario : public playertest::PlayerScenario {
protected:
    // Replaces every client's recording feed by the match HUD.
    void AddHud() {
        for (int i = 0; i < harness->size(); ++i)
            Do(i, [] {
                for (auto* feed : engine::FindObjectsOfType<playertest::RecordingFeed>(true))
                    engine::DestroyImmediate(feed->gameObject());
                content::hud::BuildMatchHud();
            });
        Steps(3);
    }

    static Vantor::kx_KillFeedUI* FeedList() { return dynamic_cast<Vantor::kx_KillFeedUI*>(Vantor::kx_KillFeedUIBase::Instance()); }

    // The shown rows of client i's feed, newest first.
    std::vector<RowView> Rows(int i) {
        return Get<std::vector<RowView>>(i, [] {
            std::vector<RowView> out;
            Vantor::kx_KillFeedUI* list = FeedList();
            if (!list || !list->KillfeedPanel) return out;
            engine::Transform* panel = list->KillfeedPanel.get();
            for (int c = 0; c < panel->childCount(); ++c) {
                auto* row = panel->GetChild(c)->gameObject()->GetComponent<Vantor::kx_KillFeedUIBinding>();
                if (!row || !row->gameObject()->activeSelf()) continue;
                RowView v;
                v.shown = true;
                v.killer = row->KillerText->text();
                v.killerColor = row->KillerText->color();
                if (row->KilledText->gameObject()->activeSelf()) {
                    v.killed = row->KilledText->text();
                    v.killedColor = row->KilledText->color();
                }
                if (row->WeaponText->gameObject()->activeSelf()) v.weapon = row->WeaponText->text();
                v.iconShown = row->WeaponIconImg->gameObject()->activeSelf();
                if (v.iconShown && row->WeaponIconImg->sprite()) v.icon = row->WeaponIconImg->sprite()->name();
                v.headshot = row->KillTypeImage->gameObject()->activeSelf();
                out.push_back(v);
            }
            return out;
        });
    }
    // The newest shown kill row of client i with that killer, or an empty view.
    RowView KillRow(int i, const std::string& killer) {
        for (const RowView& row : Rows(i))
            if (row.killer == killer && !row.killed.empty()) return row;
        return {};
    }
    // The newest shown row of client i holding `text` in its killer label, or an empty view.
    RowView RowWith(int i, const std::string& text) {
        for (const RowView& row : Rows(i))
            if (row.killer.find(text) != std::string::npos) return row;
        return {};
    }
};

}  // namespace hudtest
