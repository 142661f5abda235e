#pragma once
// The lobby's operator window "operators": the team cards and the operator
// list of the operator selector, opened by the home window's OPERATORS
// button (add-on button 10, hidden when operators are chosen in the match).

namespace engine {
class GameObject;
}
namespace Vantor {
class kx_LobbyUI;
}

namespace content::lobby {

inline constexpr const char* kOperatorsWindow = "operators";
inline constexpr const char* kOperatorRowTemplate = "Lobby Operator Row";

void BuildOperatorWindow(engine::GameObject* canvas, engine::GameObject* home, Vantor::kx_LobbyUI* screens);

}  // namespace content::lobby
