/*
 * Builds rows from a template and hands them out in display order. The scoreboard asks for a row
 * through Instance or InstanceBot and later reads Rows to sort them. Both work on the same parent,
 * the panel if there is one and otherwise the table's own object, so new rows turn up in the next
 * sort.
 */
#include "match/hud/scoreboard/kx_PlayerScoreboardTable.h"

#include "foundation/net/kx_Extensions.h"
#include "match/hud/kx_PlayerScoreboardUIBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/text/TextCase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Vantor {

// Colour and name are applied once here, so a team assigned later doesn't repaint the table.
void kx_PlayerScoreboardTable::Start() {
    const KitColor color = kx_Extensions::GetTeamColor(team, 1);
    for (const auto& graphic : teamColorGraphics)
        if (engine::ui::Graphic* g = graphic.get()) g->SetColor(color);
    const std::string name = engine::ToUpper(kx_Extensions::GetTeamName(team));
    for (const auto& label : teamNameTexts)
        if (engine::ui::Text* t = label.get()) t->SetText(name);
}

kx_PlayerScoreboardUIBase* kx_PlayerScoreboardTable::NewRow(const std::string& rowTemplate) {
    engine::GameObject* parent = panel ? panel.get() : gameObject();
    engine::GameObject* copy = engine::Templates::Instantiate(rowTemplate, parent->transform(), false);
    if (!copy) return nullptr;
    auto* row = copy->GetComponent<kx_PlayerScoreboardUIBase>();
    // A template without a row component would leave a stray object in the table, so the copy is
    // destroyed and the caller gets null.
    if (!row) {
        engine::Debug::LogWarning("The scoreboard row template " + rowTemplate + " has no row component.");
        engine::Destroy(copy);
    }
    return row;
}

kx_PlayerScoreboardUIBase* kx_PlayerScoreboardTable::Instance(const engine::net::PlayerPtr& player,
                                                               const std::string& rowTemplate) {
    kx_PlayerScoreboardUIBase* row = NewRow(rowTemplate);
    // Init takes either a player or a bot; the null argument tells the row which kind it is.
    if (row) row->Init(player, nullptr);
    return row;
}

kx_PlayerScoreboardUIBase* kx_PlayerScoreboardTable::InstanceBot(const VantorBotProperties& bot,
                                                                  const std::string& rowTemplate) {
    kx_PlayerScoreboardUIBase* row = NewRow(rowTemplate);
    if (row) row->Init(nullptr, &bot);
    return row;
}

// Child order is display order. Rows being destroyed may still hang under the parent and are left
// out, so with three rows and the middle one on its way out the result has two.
std::vector<kx_PlayerScoreboardUIBase*> kx_PlayerScoreboardTable::Rows() const {
    std::vector<kx_PlayerScoreboardUIBase*> rows;
    const engine::GameObject* parent = panel ? panel.get() : gameObject();
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* row = t->GetChild(i)->gameObject()->GetComponent<kx_PlayerScoreboardUIBase>();
            row && !row->isDestroying())
            rows.push_back(row);
    return rows;
}

void kx_PlayerScoreboardTable::SetActive(bool active) { gameObject()->SetActive(active); }

// Shows or hides the whole button, whereas ResetJoinButton only makes it clickable again and
// leaves its visibility alone.
void kx_PlayerScoreboardTable::SetActiveJoinButton(bool active) {
    if (engine::ui::Button* button = joinButton.get()) button->gameObject()->SetActive(active);
}

void kx_PlayerScoreboardTable::ResetJoinButton() {
    if (engine::ui::Button* button = joinButton.get()) button->SetInteractable(true);
}

}  // namespace Vantor
