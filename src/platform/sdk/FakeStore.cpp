/*
 * Acts as a store with a catalogue, purchases and confirmations. Products are added first, and
 * Initialize then offers those that are both requested and in the catalogue. A successful
 * InitiatePurchase becomes a pending record and goes to the listener's processPurchase; answering
 * Complete, or calling ConfirmPendingPurchase, moves its transaction id to the confirmed list.
 * FakeService::Deliver is named in full because the class's own Deliver hides it.
 */
#include "platform/sdk/FakeStore.h"

#include <algorithm>

namespace engine {

void FakeStoreService::AddProduct(StoreProduct product) {
    if (product.storeSpecificId.empty()) product.storeSpecificId = product.id;
    catalogue_[product.id] = std::move(product);
}

void FakeStoreService::Initialize(const std::vector<ProductDefinition>& products, StoreListener listener) {
    Record("Initialize");
    listener_ = std::move(listener);
    // A scripted failure returns before offered_ and pending_ are touched, so unconfirmed
    // purchases wait for a later start that succeeds.
    if (initializeFailure) {
        auto failure = *initializeFailure;
        FakeService::Deliver([handler = listener_.onInitializeFailed, failure] {
            if (handler) handler(failure.first, failure.second);
        });
        return;
    }
    offered_.clear();
    for (const auto& definition : products) {
        // Ids missing from the catalogue are dropped silently: requesting "a" and "b" with only
        // "b" added offers just "b".
        if (catalogue_.count(definition.id)) offered_.push_back(definition.id);
    }
    initialized_ = true;
    FakeService::Deliver([handler = listener_.onInitialized] {
        if (handler) handler();
    });
    // Unconfirmed purchases come back after a store start.
    auto redeliver = pending_;
    // Cleared because Deliver adds each purchase again; otherwise every one would be listed twice.
    pending_.clear();
    for (const auto& purchase : redeliver) Deliver(purchase);
}

std::vector<StoreProduct> FakeStoreService::products() const {
    std::vector<StoreProduct> list;
    for (const auto& id : offered_) list.push_back(catalogue_.at(id));
    return list;
}

const StoreProduct* FakeStoreService::FindProduct(const std::string& id) const {
    if (std::find(offered_.begin(), offered_.end(), id) == offered_.end()) return nullptr;
    // The pointer leads into catalogue_; std::map keeps it valid while other products are added.
    return &catalogue_.at(id);
}

void FakeStoreService::InitiatePurchase(const std::string& id) {
    Record("InitiatePurchase:" + id);
    const StoreProduct* known = FindProduct(id);
    StoreProduct product;
    if (known) {
        product = *known;
    } else {
        product.id = id;
        product.storeSpecificId = id;
    }
    std::optional<PurchaseFailureReason> failure;
    // The first matching reason wins: a scripted failure shows only when the store is started and
    // the product is offered and available.
    if (!initialized_) failure = PurchaseFailureReason::PurchasingUnavailable;
    else if (!known || !known->availableToPurchase) failure = PurchaseFailureReason::ProductUnavailable;
    else if (auto it = purchaseFailures.find(id); it != purchaseFailures.end()) failure = it->second;
    if (failure) {
        FakeService::Deliver([handler = listener_.onPurchaseFailed, product, reason = *failure] {
            if (handler) handler(product, reason);
        });
        return;
    }
    // Failed attempts have returned above and use no number, so the first success is
    // fake-transaction-1.
    product.transactionId = "fake-transaction-" + std::to_string(nextTransaction_++);
    product.receipt = "{\"Store\":\"fake\",\"TransactionID\":\"" + product.transactionId + "\",\"Payload\":\"" + id + "\"}";
    Deliver(product);
}

void FakeStoreService::Deliver(const StoreProduct& purchase) {
    // The pending record exists from delivery on, so a confirmation from inside the handler finds it.
    pending_.push_back(purchase);
    FakeService::Deliver([this, purchase] {
        const auto result = listener_.processPurchase ? listener_.processPurchase(purchase)
                                                      : PurchaseProcessingResult::Pending;
        if (result == PurchaseProcessingResult::Complete) {
            // Matched by transaction, since one product can be pending twice; the handler may
            // already have confirmed it, and then nothing is found.
            auto it = std::find_if(pending_.begin(), pending_.end(), [&](const StoreProduct& p) {
                return p.transactionId == purchase.transactionId;
            });
            if (it != pending_.end()) {
                confirmed_.push_back(it->transactionId);
                pending_.erase(it);
            }
        }
    });
}

void FakeStoreService::ConfirmPendingPurchase(const std::string& id) {
    Record("ConfirmPendingPurchase:" + id);
    // Takes the oldest pending purchase of this product; with two pending, a second call confirms
    // the other.
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const StoreProduct& p) { return p.id == id; });
    if (it == pending_.end()) return;
    confirmed_.push_back(it->transactionId);
    pending_.erase(it);
}

void FakeStoreService::RestoreTransactions(std::function<void(bool, const std::string&)> callback) {
    Record("RestoreTransactions");
    // Restoring only reports whether it is supported; it does not deliver purchases.
    const bool ok = restoreSupported;
    if (callback) {
        FakeService::Deliver([callback = std::move(callback), ok] {
            callback(ok, ok ? "restored" : "not supported on this platform");
        });
    }
}

}  // namespace engine
