#pragma once
// The platform's protected store for small secrets (a remembered session): get, set and delete
// a text by key. FileCredentialStore keeps them in one file only the user can read;
// FakeCredentialStore keeps them in memory for tests.

#include <map>
#include <optional>
#include <string>

namespace engine {

class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;
    // The secret under key, or nothing when none is stored (or the store cannot be read).
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // False (logged) when the secret could not be kept.
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    // True when nothing is stored under key afterwards.
    virtual bool Delete(const std::string& key) = 0;
};

// One JSON object in a file of mode 0600, replaced as a whole (written beside it, then renamed)
// at every change, so a crash leaves the old or the new file, never half of one.
class FileCredentialStore : public ICredentialStore {
public:
    explicit FileCredentialStore(std::string path) : path_(std::move(path)) {}

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;

    const std::string& path() const { return path_; }

private:
    std::map<std::string, std::string> Read() const;
    bool Write(const std::map<std::string, std::string>& entries) const;

    std::string path_;
};

class FakeCredentialStore : public ICredentialStore {
public:
    std::optional<std::string> Get(const std::string& key) override {
        auto it = entries.find(key);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
    bool Set(const std::string& key, const std::string& value) override {
        entries[key] = value;
        return true;
    }
    bool Delete(const std::string& key) override {
        entries.erase(key);
        return true;
    }

    std::map<std::string, std::string> entries;
};

}  // namespace engine
