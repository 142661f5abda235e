#pragma once
// Start-up of analytics and crash reporting (start scene).

#include "platform/core/Engine.h"

namespace Vantor {

class AnalyticsStartup : public engine::Behaviour {
public:
    void Start() override { InitializeAnalytics(); }
    void InitializeAnalytics();
};

class InitCrashAnalytics : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace Vantor
