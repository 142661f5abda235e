#pragma once
// The outside services of the current client (ads, analytics, crash reports,
// attribution). A run without real SDKs uses the platform's stand-ins; tests
// reach the stand-ins through the same accessors to script them.

#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/CredentialStore.h"
#include "platform/sdk/FakeAds.h"
#include "platform/sdk/FakeAnalytics.h"
#include "platform/sdk/FakeAttribution.h"
#include "platform/sdk/FakeSignIn.h"

namespace Vantor {

class SdkServices : public engine::EngineService {
public:
    explicit SdkServices(engine::Engine& engine) : EngineService(engine) {}

    static SdkServices& Current() { return engine::Engine::Current().GetService<SdkServices>(); }

    static engine::IAdsService& Ads();
    static engine::IAnalyticsService& Analytics();
    static engine::ICrashReporting& CrashReporting();
    static engine::IAttributionService& Attribution();
    // The platform games service (sign-in and achievements).
    static engine::IPlayGames& PlayGames();
    // The protected store of small secrets: a file only the user reads in the profile folder.
    static engine::ICredentialStore& CredentialStore();

    // Replaces a service (a real SDK binding).
    void SetAds(std::shared_ptr<engine::IAdsService> ads) { ads_ = std::move(ads); }
    void SetAnalytics(std::shared_ptr<engine::IAnalyticsService> analytics) { analytics_ = std::move(analytics); }
    void SetCrashReporting(std::shared_ptr<engine::ICrashReporting> crash) { crash_ = std::move(crash); }
    void SetPlayGames(std::shared_ptr<engine::IPlayGames> games) { playGames_ = std::move(games); }
    void SetCredentialStore(std::shared_ptr<engine::ICredentialStore> store) { credentials_ = std::move(store); }
    void SetAttribution(std::shared_ptr<engine::IAttributionService> attribution) {
        attribution_ = std::move(attribution);
    }

    // The stand-ins, when they are the services in use (else nullptr).
    static engine::FakeAdsService* FakeAds();
    static engine::FakeAnalyticsService* FakeAnalytics();
    static engine::FakeCrashReporting* FakeCrashes();
    static engine::FakeAttributionService* FakeAttribution();
    static engine::FakePlayGames* FakePlayGames();

private:
    std::shared_ptr<engine::IAdsService> ads_;
    std::shared_ptr<engine::IAnalyticsService> analytics_;
    std::shared_ptr<engine::ICrashReporting> crash_;
    std::shared_ptr<engine::IAttributionService> attribution_;
    std::shared_ptr<engine::IPlayGames> playGames_;
    std::shared_ptr<engine::ICredentialStore> credentials_;
};

}  // namespace Vantor
