#pragma once

#include "platform/sdk/FakeService.h"
#include "platform/sdk/Store.h"

#include <map>
#include <optional>
#include <utility>

namespace engine {

// Scriptable store. It knows the products added with AddProduct (prices and
// titles); a purchase succeeds unless a failure is scripted for its id. A
// purchase answered Pending stays pending until confirmed and is delivered
// again at the next Initialize, as a real store does.
class FakeStoreService : public IStoreService, public FakeService {
public:
    using FakeService::FakeService;

    void Initialize(const std::vector<ProductDefinition>& products, StoreListener listener) override;
    bool isInitialized() const override { return initialized_; }
    std::vector<StoreProduct> products() const override;
    const StoreProduct* FindProduct(const std::string& id) const override;
    void InitiatePurchase(const std::string& id) override;
    void ConfirmPendingPurchase(const std::string& id) override;
    void RestoreTransactions(std::function<void(bool, const std::string&)> callback) override;

    // Script ----------------------------------------------------------------------
    void AddProduct(StoreProduct product);
    std::optional<std::pair<InitializationFailureReason, std::string>> initializeFailure;
    std::map<std::string, PurchaseFailureReason> purchaseFailures;
    bool restoreSupported = false;

    const std::vector<StoreProduct>& pendingPurchases() const { return pending_; }
    const std::vector<std::string>& confirmedPurchases() const { return confirmed_; }

private:
    void Deliver(const StoreProduct& purchase);

    std::map<std::string, StoreProduct> catalogue_;
    std::vector<std::string> offered_;  // ids of the last Initialize known to the store
    StoreListener listener_;
    bool initialized_ = false;
    int nextTransaction_ = 1;
    std::vector<StoreProduct> pending_;
    std::vector<std::string> confirmed_;
};

}  // namespace engine
