/*
 * Finds, reads and parses the JSON file behind an asset name, and logs whatever prevents it. The
 * header's Load looks in the cache first and otherwise calls ReadDocument, whose empty result
 * leaves the new record at its coded defaults; that record is cached too, so a failed file is not
 * tried again until the cache is cleared. LoadAsync only queues such a load, and OnFrameBegin runs
 * it. The Assets functions forward to the current engine's service.
 */
#include "platform/assets/AssetService.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef VANTOR_DEFAULT_DATA_DIR
#define VANTOR_DEFAULT_DATA_DIR "data"
#endif

namespace engine {

namespace {

// Folders separated by "/" are allowed, but no segment may be empty, "." or "..": "Ads/Banner"
// passes, "Ads//Banner" and "../Banner" do not.
bool IsAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    std::size_t start = 0;
    // The "<=" gives a name ending in "/" one last empty segment, which refuses it.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// "line 3, column 14" of a byte offset.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason without its own prefix and position.
std::string Reason(const std::string& message) {
    // Cuts up to the first ": ", which ends the parser's prefix; the caller has already reported
    // the position.
    if (message.rfind("[json.exception", 0) == 0) {
        std::size_t colon = message.find(": ");
        if (colon != std::string::npos) return message.substr(colon + 2);
    }
    return message;
}

}  // namespace

void AssetService::SetDataDirectory(std::string directory) {
    directory_ = std::move(directory);
    // Cache keys hold type and name but not the folder, so old entries would hide the new folder's
    // files. Records already handed out live on through their shared pointers.
    cache_.clear();
}

std::string AssetService::dataDirectory() const {
    if (!directory_.empty()) return directory_;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(kDataDirVariable); env && *env) return env;
    return VANTOR_DEFAULT_DATA_DIR;
}

std::filesystem::path AssetService::PathOf(std::string_view name) const {
    if (!IsAssetName(name)) return {};
    // The extension is appended as text, so a dot in the name survives: "v1.2" gives "v1.2.json".
    return std::filesystem::path(dataDirectory()) / (std::string(name) + ".json");
}

bool AssetService::Exists(std::string_view name) const {
    std::filesystem::path path = PathOf(name);
    std::error_code ec;
    // With the error code, a file system error reads as false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<Json> AssetService::ReadDocument(std::string_view name) {
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) {
        Debug::LogError("Asset name '" + std::string(name) + "' is not valid; using the asset's defaults.");
        return std::nullopt;
    }
    // Binary mode keeps line endings as stored, so the parser's position matches the byte in the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogWarning("Asset '" + std::string(name) + "' not found at '" + path.string() +
                          "'; using its defaults.");
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    JsonParseResult parsed = JsonParse(text);
    if (!parsed.ok) {
        Debug::LogError("Asset '" + std::string(name) + "' file '" + path.string() + "' is malformed at " +
                        LineAndColumn(text, parsed.position) + " (byte " + std::to_string(parsed.position) +
                        "): " + Reason(parsed.error) + "; using its defaults.");
        return std::nullopt;
    }
    // Valid JSON such as [1, 2] gets this far but has no named fields to fill a record from.
    if (!parsed.value.is_object()) {
        Debug::LogError("Asset '" + std::string(name) + "' file '" + path.string() + "' holds " +
                        JsonTypeName(parsed.value) + ", not an object; using its defaults.");
        return std::nullopt;
    }
    return std::move(parsed.value);
}

void AssetService::ReportFieldProblems(std::string_view name, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
        Debug::LogWarning("Asset '" + std::string(name) + "' (" + PathOf(name).string() + "): " + p +
                          "; the field keeps its default.");
}

void AssetService::OnFrameBegin() {
    // The queue is emptied before the calls run, so a load queued by one of them waits for the
    // next frame and cannot disturb the loop.
    auto work = std::move(pending_);
    pending_.clear();
    for (auto& fn : work) fn();
}

void Assets::SetDataDirectory(std::string directory) {
    Engine::Current().GetService<AssetService>().SetDataDirectory(std::move(directory));
}
std::string Assets::dataDirectory() { return Engine::Current().GetService<AssetService>().dataDirectory(); }
std::filesystem::path Assets::PathOf(std::string_view name) {
    return Engine::Current().GetService<AssetService>().PathOf(name);
}
bool Assets::Exists(std::string_view name) { return Engine::Current().GetService<AssetService>().Exists(name); }

}  // namespace engine
