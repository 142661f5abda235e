#pragma once
// The match HUD's room displays: the chat and its input, the radio wheel with
// its touch button, the kick vote and its window, the idle warning and the
// spectator overlay.

namespace engine {
class GameObject;
}

namespace content::hud {

// The wheel's eight commands and the names of their voice clips, in sector order.
struct RadioCommand {
    const char* command;
    const char* clip;
};
inline constexpr RadioCommand kRadioCommands[8] = {
    {"Need backup!", "radio_need_backup"},   {"Enemy spotted!", "radio_enemy_spotted"},
    {"Follow me!", "radio_follow_me"},       {"Hold this position!", "radio_hold_position"},
    {"Affirmative!", "radio_affirmative"},   {"Negative!", "radio_negative"},
    {"Regroup!", "radio_regroup"},           {"Cover me!", "radio_cover_me"},
};

void AddRoomFlowDisplays(engine::GameObject* hud);

}  // namespace content::hud
