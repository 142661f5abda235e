/*
 * Loads the ad settings and converts the account's ad counters between a list and the JSON text in
 * which they are stored.
 */
#include "foundation/services/Ads_Data.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

std::shared_ptr<const Ads_Data> Ads_Data::Instance() { return engine::Assets::Load<Ads_Data>("Ad Data"); }

std::vector<ItemStatus> AdData::Items() const {
    if (metadata.empty()) return {};
    AdDataListWrapper wrapper;
    const engine::JsonReadResult read = engine::FromJsonText(metadata, wrapper);
    if (!read.parsed) {
        engine::Debug::LogWarning("The ad counters of the account are not readable (" + read.parseError +
                                  "); they count as none.");
        return {};
    }
    return wrapper.data;
}

// Overwrites the stored text completely, so changing one counter means passing back the full list
// from Items().
void AdData::SetItems(const std::vector<ItemStatus>& items) { metadata = engine::ToJsonText(AdDataListWrapper{items}); }

}  // namespace Vantor
