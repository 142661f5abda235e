#pragma once
// Loading a configuration asset over a frame.

#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"

namespace engine {

template <class T>
class AssetLoadOperation : public AsyncOperation {
public:
    explicit AssetLoadOperation(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // The asset once done (its defaults when the file was missing or malformed).
    const std::shared_ptr<const T>& asset() const { return asset_; }

private:
    friend class AssetService;
    void Finish(std::shared_ptr<const T> asset) {
        asset_ = std::move(asset);
        Complete();
    }

    std::string name_;
    std::shared_ptr<const T> asset_;
};

}  // namespace engine
