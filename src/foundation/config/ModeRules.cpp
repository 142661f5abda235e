/*
 * Starts from the defaults and changes one rule for each mode listed, so other modes keep the
 * default rules.
 */
#include "foundation/config/ModeRules.h"

namespace Vantor {

ModeRules RulesOf(GameMode mode) {
    ModeRules rules;
    switch (mode) {
        case GameMode::ZM:
            rules.playersHurtPlayers = false;
            break;
        case GameMode::GR: rules.gunRace = true; break;
        case GameMode::Tutorial: rules.guidedControls = true; break;
        default: break;
    }
    return rules;
}

}  // namespace Vantor
