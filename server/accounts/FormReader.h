#pragma once
// Reading a form-urlencoded body within the stand-in's bounds.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vantor::accounts {

inline constexpr std::size_t kMaxBody = 256 * 1024;
inline constexpr std::size_t kMaxFields = 64;
inline constexpr std::size_t kMaxFieldBytes = 64 * 1024;

struct FormFields {
    std::vector<std::pair<std::string, std::string>> fields;
    const std::string* Find(const std::string& name) const;
    std::string Get(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    std::string* FindMutable(const std::string& name);
    // Every value of that name, in order.
    std::vector<std::string> All(const std::string& name) const;
};

// Nothing, with the reason in *error, for a body over the bounds or not well-formed
// (a bad escape, a field without "=", an empty name, or a repeated name other than those of
// `repeatable`, which keep every value in order).
std::optional<FormFields> ReadForm(const std::string& body, std::string* error,
                                   const std::vector<std::string>& repeatable = {});

}  // namespace vantor::accounts
