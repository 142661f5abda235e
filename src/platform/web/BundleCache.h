#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Downloaded bundles on disk, keyed by (URL, version), under a directory the
// caller chooses (the client's cache directory). File names are derived from
// a hash of the key, never from the URL text. Each entry records its size and
// checksum when written; an entry that no longer matches is discarded.
// Writes go to a temporary file that is renamed into place.
class BundleCache {
public:
    // Extra check of a bundle's bytes (format, signature); false means corrupt.
    using Validator = std::function<bool(std::string_view bytes)>;

    explicit BundleCache(std::filesystem::path directory);

    const std::filesystem::path& directory() const { return directory_; }
    // A cache without a directory holds nothing and stores nothing.
    bool enabled() const { return !directory_.empty(); }

    // The bytes of a valid cached entry; a corrupt entry is deleted (logged) and nullopt returned.
    std::optional<std::string> Load(const std::string& url, std::uint32_t version,
                                     const Validator& validator = {}) const;
    bool Contains(const std::string& url, std::uint32_t version) const;
    // Stores the entry and removes older versions of the same URL. False (logged) on I/O failure.
    bool Store(const std::string& url, std::uint32_t version, std::string_view bytes) const;
    void Remove(const std::string& url, std::uint32_t version) const;

    std::filesystem::path PathFor(const std::string& url, std::uint32_t version) const;

    static std::uint64_t Checksum(std::string_view bytes);

private:
    std::filesystem::path MetaPathFor(const std::string& url, std::uint32_t version) const;
    std::filesystem::path directory_;
};

}  // namespace engine
