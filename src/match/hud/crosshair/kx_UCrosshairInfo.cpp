/*
 * Collects the graphics under one crosshair and fades their tint to a given colour or back to the
 * recorded defaults.
 */
#include "match/hud/crosshair/kx_UCrosshairInfo.h"

namespace Vantor {

void kx_UCrosshairInfo::Awake() { Collect(); }

void kx_UCrosshairInfo::Collect() {
    // Runs once: a second pass would read the white set below and record it as the default.
    if (collected_) return;
    collected_ = true;
    m_Graphics.clear();
    defaultsColors.clear();
    for (engine::ui::Graphic* graphic : gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true)) {
        m_Graphics.emplace_back(graphic);
        defaultsColors.push_back(graphic->color());
        graphic->SetTintColor(graphic->color());
        graphic->SetColor(engine::Color::white());
    }
}

void kx_UCrosshairInfo::SetColor(const engine::Color& color, float speed) {
    Collect();
    for (auto& graphic : m_Graphics)
        if (engine::ui::Graphic* g = graphic.get()) g->CrossFadeColor(color, speed, true, true);
}

void kx_UCrosshairInfo::SetDefaultColors(float speed) {
    Collect();
    // The two lists share an index, so a destroyed graphic is skipped, never removed.
    for (std::size_t i = 0; i < m_Graphics.size() && i < defaultsColors.size(); ++i)
        if (engine::ui::Graphic* g = m_Graphics[i].get()) g->CrossFadeColor(defaultsColors[i], speed, true, true);
}

void kx_UCrosshairInfo::SetActive(bool active) { gameObject()->SetActive(active); }

}  // namespace Vantor
