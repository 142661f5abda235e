#pragma once
// A map bundle: an archive of the project's scene and map data files, as
// downloaded from the content server or shipped beside the game.
//
// File format (version 1). Every integer is unsigned little-endian.
//
//   offset  size  field
//   0       4     magic "VTMB"
//   4       4     format version (1)
//   8       4     name length N
//   12      N     bundle name, UTF-8
//           4     entry count E
//   then E entries, back to back:
//           4     path length P
//           P     path, UTF-8, relative with '/' separators ("maps/forest.json")
//           8     data size S
//           4     CRC-32 (IEEE, as zlib) of the data
//           S     data
//
// Nothing follows the last entry. Paths are unique, non-empty, never absolute
// and never contain "." or ".." segments, backslashes or NUL bytes.
//
// A scene of the bundle is an entry whose path ends in ".scene"; the scene's
// name is the file name without that extension ("scenes/forest.scene" holds
// the scene "forest"). Its content (usually JSON naming the map file and the
// builder) is read by the scene's builder, like the map files beside it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MapBundle {
public:
    struct Entry {
        std::string path;
        std::vector<std::uint8_t> data;
    };

    static constexpr std::string_view kMagic = "VTMB";
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::string_view kSceneExtension = ".scene";

    // Parses an archive. On failure returns nothing and, when given, sets
    // `error` to a one-line reason (with the byte offset where it applies).
    static std::optional<MapBundle> Parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    MapBundle() = default;
    explicit MapBundle(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::vector<Entry>& entries() const { return entries_; }

    // Adds or replaces a file. False (and nothing added) for an invalid path.
    bool Add(std::string path, std::vector<std::uint8_t> data);
    bool AddText(std::string path, std::string_view text);

    bool Contains(std::string_view path) const { return Find(path) != nullptr; }
    const Entry* Find(std::string_view path) const;
    // The file's bytes as text; nothing when absent.
    std::optional<std::string> ReadText(std::string_view path) const;
    std::vector<std::string> GetAllAssetNames() const;

    // Scene files in archive order, and the scene names they hold.
    std::vector<std::string> GetAllScenePaths() const;
    std::vector<std::string> GetSceneNames() const;
    bool isStreamedSceneBundle() const { return !GetAllScenePaths().empty(); }
    // The path of the scene with that name (exact match); nothing when absent.
    std::optional<std::string> FindScenePath(std::string_view sceneName) const;

    std::vector<std::uint8_t> Serialize() const;

    static bool IsValidPath(std::string_view path);
    // "scenes/forest.scene" -> "forest"; empty for a path that is not a scene.
    static std::string SceneNameOf(std::string_view path);

private:
    std::string name_;
    std::vector<Entry> entries_;
};

// CRC-32 as used by zip and zlib (polynomial 0xEDB88320).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace engine
