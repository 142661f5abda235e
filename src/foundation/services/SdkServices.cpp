/*
 * Supplies the current engine's outside services and builds a default the first time one is
 * needed. Each accessor finds the SdkServices object through Current, fills its empty slot and
 * returns a reference to what the slot holds. A service set beforehand is used as it is, and no
 * default is built. Replacing a service later drops this object's share of the old one, so callers
 * should fetch the reference again instead of storing it.
 */
#include "foundation/services/SdkServices.h"

#include "platform/app/Application.h"

namespace Vantor {

engine::IAdsService& SdkServices::Ads() {
    SdkServices& s = Current();
    if (!s.ads_) s.ads_ = std::make_shared<engine::FakeAdsService>();
    return *s.ads_;
}

engine::IAnalyticsService& SdkServices::Analytics() {
    SdkServices& s = Current();
    if (!s.analytics_) s.analytics_ = std::make_shared<engine::FakeAnalyticsService>();
    return *s.analytics_;
}

engine::ICrashReporting& SdkServices::CrashReporting() {
    SdkServices& s = Current();
    if (!s.crash_) s.crash_ = std::make_shared<engine::FakeCrashReporting>();
    return *s.crash_;
}

engine::IAttributionService& SdkServices::Attribution() {
    SdkServices& s = Current();
    if (!s.attribution_) s.attribution_ = std::make_shared<engine::FakeAttributionService>();
    return *s.attribution_;
}

engine::IPlayGames& SdkServices::PlayGames() {
    SdkServices& s = Current();
    if (!s.playGames_) s.playGames_ = std::make_shared<engine::FakePlayGames>();
    return *s.playGames_;
}

engine::ICredentialStore& SdkServices::CredentialStore() {
    SdkServices& s = Current();
    // This default is file-backed, not a fake, and its path is fixed when the store is first
    // created.
    if (!s.credentials_)
        s.credentials_ = std::make_shared<engine::FileCredentialStore>(engine::Application::persistentDataPath() +
                                                                       "/credentials.json");
    return *s.credentials_;
}

// Going through the accessor means that even this query creates the default when the slot is
// empty.
engine::FakePlayGames* SdkServices::FakePlayGames() { return dynamic_cast<engine::FakePlayGames*>(&PlayGames()); }

engine::FakeAdsService* SdkServices::FakeAds() { return dynamic_cast<engine::FakeAdsService*>(&Ads()); }
engine::FakeAnalyticsService* SdkServices::FakeAnalytics() {
    return dynamic_cast<engine::FakeAnalyticsService*>(&Analytics());
}
engine::FakeCrashReporting* SdkServices::FakeCrashes() {
    return dynamic_cast<engine::FakeCrashReporting*>(&CrashReporting());
}
engine::FakeAttributionService* SdkServices::FakeAttribution() {
    return dynamic_cast<engine::FakeAttributionService*>(&Attribution());
}

}  // namespace Vantor
