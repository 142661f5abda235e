#pragma once
// The local player's friend list (scene singleton), kept in the preferences.

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace Vantor {

class kx_FriendListBase : public engine::Behaviour {
public:
    // The friend list of the loaded scenes (searched once and cached), or null.
    static kx_FriendListBase* Instance();

    virtual bool IsPlayerFriend(const std::string& name) const;
    // Another friend may be added (below the game data's MaxFriendsAdded).
    virtual bool CanAddMoreFriends() const;
    virtual void AddFriend(const std::string& name);

    const std::vector<std::string>& Friends() const { return friends_; }

    void Awake() override;

protected:
    void Save() const;
    std::vector<std::string> friends_;
};

}  // namespace Vantor
