/*
 * Takes a team's colour from the loaded game data, or from fixed values when there is none.
 */
#include "content/TeamColours.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"

namespace content {

engine::Color TeamColour(Vantor::Team team, float alpha) {
    engine::Color colour;
    if (Vantor::kx_GameData::Instance()) {
        colour = Vantor::kx_Extensions::GetTeamColor(team);
    } else {
        switch (team) {
            case Vantor::Team::Team1: colour = engine::Color(0.25f, 0.45f, 0.85f, 1); break;
            case Vantor::Team::Team2: colour = engine::Color(0.85f, 0.3f, 0.25f, 1); break;
            case Vantor::Team::Spectator: colour = engine::Color(0.5f, 0.5f, 0.5f, 1); break;
            default: colour = engine::Color::white(); break;
        }
    }
    // Set last, so it replaces the alpha from either source: Team1 at 0.5f without game data gives
    // (0.25, 0.45, 0.85, 0.5).
    colour.a = alpha;
    return colour;
}

}  // namespace content
