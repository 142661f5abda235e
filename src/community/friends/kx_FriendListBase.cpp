/*
 * Holds the friends' names in memory and mirrors them in the preferences as a JSON array. Awake
 * replaces the memory copy with the stored list; AddFriend appends a name and writes the whole
 * list back at once. Lookups use the memory copy alone.
 */
#include "community/friends/kx_FriendListBase.h"
#include "foundation/types/SceneSingleton.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "platform/data/Json.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_FriendListBase> t_instance;
// Loading and saving both take the key from here, so they can't drift apart.
std::string StoreKey() { return PropertiesKeys::GetUniqueKey("friends"); }
}  // namespace

kx_FriendListBase* kx_FriendListBase::Instance() {
    return FindCachedInScene(t_instance);
}

void kx_FriendListBase::Awake() {
    friends_.clear();
    const std::string stored = engine::PlayerPrefs::GetString(StoreKey());
    if (stored.empty()) return;
    try {
        const engine::Json list = engine::Json::parse(stored);
        if (!list.is_array()) throw std::runtime_error("not a list");
        // Items that aren't strings are dropped without a warning and vanish from the store at the
        // next Save.
        for (const auto& item : list)
            if (item.is_string()) friends_.push_back(item.get<std::string>());
    } catch (const std::exception& e) {
        // The unreadable text stays in the preferences until the next Save overwrites it.
        engine::Debug::LogWarningFormat("The stored friend list was unreadable and is ignored: {0}", e.what());
        friends_.clear();
    }
}

bool kx_FriendListBase::IsPlayerFriend(const std::string& name) const {
    return std::find(friends_.begin(), friends_.end(), name) != friends_.end();
}

bool kx_FriendListBase::CanAddMoreFriends() const {
    const kx_GameData* data = kx_GameData::Instance();
    // With a limit of 25, a list of 24 takes one more name and a list of 25 none.
    const int limit = data ? data->MaxFriendsAdded : 25;
    return static_cast<int>(friends_.size()) < limit;
}

void kx_FriendListBase::AddFriend(const std::string& name) {
    // Refusals are silent, and nothing is written for them.
    if (name.empty() || IsPlayerFriend(name) || !CanAddMoreFriends()) return;
    friends_.push_back(name);
    Save();
}

void kx_FriendListBase::Save() const {
    engine::Json list = engine::Json::array();
    for (const auto& f : friends_) list.push_back(f);
    engine::PlayerPrefs::SetString(StoreKey(), list.dump());
}

}  // namespace Vantor
