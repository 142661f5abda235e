#pragma once
// In-app purchases of store products by identifier. The store delivers a
// purchase to processPurchase; a Pending answer keeps it open until
// ConfirmPendingPurchase, and an unconfirmed purchase is delivered again
// after the next store start.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct StoreProduct {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string localizedPriceString;  // e.g. "$4.99"
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;
    bool availableToPurchase = true;
    std::string receipt;        // of the purchase being delivered
    std::string transactionId;  // of the purchase being delivered
};

enum class PurchaseProcessingResult { Complete, Pending };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

struct StoreListener {
    std::function<void()> onInitialized;
    std::function<void(InitializationFailureReason, const std::string& message)> onInitializeFailed;
    std::function<PurchaseProcessingResult(const StoreProduct&)> processPurchase;
    std::function<void(const StoreProduct&, PurchaseFailureReason)> onPurchaseFailed;
};

class IStoreService {
public:
    virtual ~IStoreService() = default;
    virtual void Initialize(const std::vector<ProductDefinition>& products, StoreListener listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual std::vector<StoreProduct> products() const = 0;
    // nullptr when the store does not know the id.
    virtual const StoreProduct* FindProduct(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    virtual void ConfirmPendingPurchase(const std::string& id) = 0;
    // Restores earlier purchases where the platform supports it.
    virtual void RestoreTransactions(std::function<void(bool ok, const std::string& message)> callback) = 0;
};

}  // namespace engine
