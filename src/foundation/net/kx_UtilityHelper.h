#pragma once
// Small shared helpers: cursor lock, the empty network hashtable, sorting
// actors by kills, scene loading.

#include <memory>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/net/NetValue.h"

namespace engine {
class Animator;
class GameObject;
class WebRequest;
}  // namespace engine

namespace Vantor {

class VantorPlayer;

class kx_UtilityHelper {
public:
    static thread_local bool BlockCursorForUser;
    static constexpr engine::Vector3 m_VectorForward{0, 0, 1};

    static engine::net::NetHashtable CreateNetworkHashTable() { return {}; }
    static void LockCursor(bool lock);
    // The phone build (true) reads the touch controls; a desktop run (false) reads keys, mouse and gamepads.
    static thread_local bool isMobile;
    static bool GetCursorState() { return true; }
    static float Distance(const engine::Vector3& a, const engine::Vector3& b);
    // Kills of player2 minus kills of player1 (most kills first); 0 when a record or value is missing.
    static int GetSortPlayerByKills(const std::shared_ptr<VantorPlayer>& player1,
                                    const std::shared_ptr<VantorPlayer>& player2);
    static void LoadLevel(const std::string& scene);
    // A finished request that ended with a connection, protocol or data-processing error.
    static bool IsNetworkError(const engine::WebRequest& request);
    // The animator's current state has not passed its end, or a transition runs.
    static bool IsPlaying(const engine::Animator& animator);
    // Every bullet decal below the object goes back to the scene's decal ring
    // (before the object goes, so that it does not take them with it). Defined beside the decals.
    static void DetachChildDecals(engine::GameObject* object);
    // An editor aid; nothing in the running game.
    static void DrawWireArc(const engine::Vector3&, float, float, int, const engine::Vector3&) {}
};

}  // namespace Vantor
