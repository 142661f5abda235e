#pragma once
// Run state of ranked matchmaking.

namespace Vantor {

class CompetitiveStaticData {
public:
    // Set by ranked matchmaking for the match that it starts.
    static thread_local bool IsCompetitiveMatchmaking;
    // The local player left a match room or was made to leave it.
    static void OnLeftRoom() {}
};

}  // namespace Vantor
