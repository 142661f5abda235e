#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/testing/ClientHarness.h"

using namespace engine;

namespace {

TEST(ClientHarnessSetup, FailingSetupIsReportedAndEndsTheClientsStartedSoFar) {
    HarnessOptions options;
    options.setup = [](int index, Engine&) {
        if (index == 1) throw std::runtime_error("setup of client 1 failed");
    };
    // Client 0's thread is already running when client 1's setup throws.
    EXPECT_THROW(ClientHarness(3, options), std::runtime_error);
    ClientHarness fine(2);
    EXPECT_EQ(fine.size(), 2);
}

}  // namespace
