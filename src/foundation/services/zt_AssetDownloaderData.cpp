/*
 * Resolves where map bundles are fetched from. The base address is a per-thread override when one
 * is set and otherwise the value in the configuration asset, and each bundle's address is built on
 * it.
 */
#include "foundation/services/zt_AssetDownloaderData.h"

#include "platform/assets/AssetService.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
// Thread-local, so an override set on one thread is not seen by another.
thread_local std::string t_contentServer;
}

std::shared_ptr<const zt_AssetDownloaderData> zt_AssetDownloaderData::Instance() {
    return engine::Assets::Load<zt_AssetDownloaderData>(kAssetName);
}

void zt_AssetDownloaderData::SetContentServerOverride(std::string baseUrl) { t_contentServer = std::move(baseUrl); }

// Trailing slashes are dropped because bundleURL() adds its own: a base of "host//" with version 3
// and name "Arena" gives "host/assets/android/3/Arena".
std::string zt_AssetDownloaderData::ContentServer() {
    std::string base = t_contentServer.empty() ? Instance()->contentServerURL : t_contentServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string zt_AssetDownloaderData::MapDetails::bundleURL() const {
    return ContentServer() + engine::Format("/assets/android/{0}/{1}", androidBundleVersion, prefabName);
}

}  // namespace Vantor
