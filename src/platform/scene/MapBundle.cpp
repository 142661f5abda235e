/*
 * Reads, edits and writes map bundle archives held wholly in memory. Parse() walks the bytes once
 * through a bounds-checked reader and gives up at the first error, so a caller gets a complete
 * bundle or none. Serialize() writes the same fields in the same order, which means a change to
 * the layout has to be made in both. Entries stay in a vector in archive order, lookups scan it
 * from the front, and whether an entry is a scene is worked out from its path each time.
 */
#include "platform/scene/MapBundle.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace engine {

namespace {

// Parse() refuses longer lengths before reading the bytes they announce. The path limit also
// applies in IsValidPath(), and so to Add().
constexpr std::size_t kMaxNameLength = 1024;
constexpr std::size_t kMaxPathLength = 4096;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Handles one bit per step, lowest first. For i = 128, seven steps only shift the value
        // down to 1, and the eighth gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Bounds-checked little-endian reader over the archive bytes.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    // Cannot wrap below zero, because pos_ advances only after a check that enough bytes are left.
    std::size_t remaining() const { return bytes_.size() - pos_; }

    bool U32(std::uint32_t& out) { return Uint(out, 4); }
    bool U64(std::uint64_t& out) { return Uint(out, 8); }
    // The result is a view into the archive, valid only as long as the archive's bytes are. On
    // failure the position stays where it was.
    bool Bytes(std::size_t n, std::span<const std::uint8_t>& out) {
        if (remaining() < n) return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

private:
    template <class T>
    bool Uint(T& out, int size) {
        if (remaining() < static_cast<std::size_t>(size)) return false;
        out = 0;
        // The byte is widened to T before the shift, since shifting a plain int by 32 or more is
        // undefined. The bytes 01 02 00 00 give 513.
        for (int i = 0; i < size; ++i) out |= static_cast<T>(bytes_[pos_ + i]) << (8 * i);
        pos_ += size;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Writes the low bytes of v, lowest first, mirroring Reader::Uint(). With size 4, 513 becomes 01
// 02 00 00.
void PutUint(std::vector<std::uint8_t>& out, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutString(std::vector<std::uint8_t>& out, std::string_view s) {
    PutUint(out, s.size(), 4);
    out.insert(out.end(), s.begin(), s.end());
}

// The length is passed explicitly, so zero bytes inside the data are kept.
std::string ToString(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Adds the position to the message, as in "truncated header at byte 8". A null error pointer drops
// the message.
bool Fail(std::string* error, std::string message, std::size_t offset) {
    if (error) *error = message + " at byte " + std::to_string(offset);
    return false;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    // The low byte of the running value, mixed with the input byte, picks the table entry that
    // stands for eight single-bit steps.
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool MapBundle::IsValidPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The comparison includes path.size() so that a trailing slash is caught: in "maps/" the
    // second segment starts at 5, the end of the path, and is empty. Without a trailing slash,
    // start ends up one past the size and the loop stops.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string MapBundle::SceneNameOf(std::string_view path) {
    // A file called just ".scene" has no name and is not a scene. Nor is "scenes/.scene", whose
    // stem is empty after the last slash.
    if (path.size() <= kSceneExtension.size() || !path.ends_with(kSceneExtension)) return {};
    std::string_view stem = path.substr(0, path.size() - kSceneExtension.size());
    std::size_t slash = stem.rfind('/');
    if (slash != std::string_view::npos) stem = stem.substr(slash + 1);
    return std::string(stem);
}

std::optional<MapBundle> MapBundle::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    Reader r(bytes);
    std::span<const std::uint8_t> magic;
    if (!r.Bytes(4, magic) || ToString(magic) != kMagic) {
        Fail(error, "not a map bundle (bad magic)", 0);
        return std::nullopt;
    }
    std::uint32_t version = 0;
    if (!r.U32(version)) {
        Fail(error, "truncated header", r.offset());
        return std::nullopt;
    }
    if (version != kVersion) {
        // The reader has already moved past the version, so its fixed position is given instead.
        Fail(error, "unsupported format version " + std::to_string(version), 4);
        return std::nullopt;
    }
    std::uint32_t nameLength = 0;
    std::span<const std::uint8_t> name;
    // An empty name is accepted here; MapBundleService decides what to do with it.
    if (!r.U32(nameLength) || nameLength > kMaxNameLength || !r.Bytes(nameLength, name)) {
        Fail(error, "bad bundle name", r.offset());
        return std::nullopt;
    }
    MapBundle bundle(ToString(name));
    std::uint32_t count = 0;
    if (!r.U32(count)) {
        Fail(error, "truncated header", r.offset());
        return std::nullopt;
    }
    std::unordered_set<std::string> seen;
    // The count is not used to reserve memory. A huge false count just runs out of bytes and fails
    // as a truncated entry.
    for (std::uint32_t i = 0; i < count; ++i) {
        // Errors inside an entry report where the entry starts, not the field that failed.
        const std::size_t entryOffset = r.offset();
        std::uint32_t pathLength = 0;
        std::span<const std::uint8_t> pathBytes;
        if (!r.U32(pathLength) || pathLength > kMaxPathLength || !r.Bytes(pathLength, pathBytes)) {
            Fail(error, "truncated entry " + std::to_string(i), entryOffset);
            return std::nullopt;
        }
        std::string path = ToString(pathBytes);
        if (!IsValidPath(path)) {
            Fail(error, "invalid path in entry " + std::to_string(i), entryOffset);
            return std::nullopt;
        }
        if (!seen.insert(path).second) {
            Fail(error, "duplicate path '" + path + "'", entryOffset);
            return std::nullopt;
        }
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        std::span<const std::uint8_t> data;
        // The 64-bit size is compared with what remains before the cast, which could cut it down
        // to a small number where size_t has 32 bits.
        if (!r.U64(size) || !r.U32(crc) || size > r.remaining() || !r.Bytes(static_cast<std::size_t>(size), data)) {
            Fail(error, "truncated data of '" + path + "'", entryOffset);
            return std::nullopt;
        }
        if (Crc32(data) != crc) {
            Fail(error, "checksum mismatch of '" + path + "'", entryOffset);
            return std::nullopt;
        }
        // The data is copied, so the bundle doesn't depend on the input bytes. The path is moved
        // last because the error messages above still need it.
        bundle.entries_.push_back({std::move(path), std::vector<std::uint8_t>(data.begin(), data.end())});
    }
    if (r.remaining() != 0) {
        Fail(error, "unexpected bytes after the last entry", r.offset());
        return std::nullopt;
    }
    return bundle;
}

// Replacing keeps the entry's place in the order. Appending may reallocate the vector, so pointers
// from Find() must not be kept across a call.
bool MapBundle::Add(std::string path, std::vector<std::uint8_t> data) {
    if (!IsValidPath(path)) return false;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
    if (it != entries_.end()) {
        it->data = std::move(data);
    } else {
        entries_.push_back({std::move(path), std::move(data)});
    }
    return true;
}

bool MapBundle::AddText(std::string path, std::string_view text) {
    return Add(std::move(path), std::vector<std::uint8_t>(text.begin(), text.end()));
}

const MapBundle::Entry* MapBundle::Find(std::string_view path) const {
    for (const Entry& e : entries_)
        if (e.path == path) return &e;
    return nullptr;
}

std::optional<std::string> MapBundle::ReadText(std::string_view path) const {
    const Entry* e = Find(path);
    if (!e) return std::nullopt;
    return ToString(e->data);
}

std::vector<std::string> MapBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (SceneNameOf(e.path).empty()) out.push_back(e.path);
    return out;
}

std::vector<std::string> MapBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (!SceneNameOf(e.path).empty()) out.push_back(e.path);
    return out;
}

// Scenes in different folders can share a name, which is then listed once for each of them.
std::vector<std::string> MapBundle::GetSceneNames() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (std::string n = SceneNameOf(e.path); !n.empty()) out.push_back(std::move(n));
    return out;
}

// When several scenes share the name, the first in archive order is returned.
std::optional<std::string> MapBundle::FindScenePath(std::string_view sceneName) const {
    for (const Entry& e : entries_)
        if (SceneNameOf(e.path) == sceneName) return e.path;
    return std::nullopt;
}

std::vector<std::uint8_t> MapBundle::Serialize() const {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    PutUint(out, kVersion, 4);
    PutString(out, name_);
    PutUint(out, entries_.size(), 4);
    for (const Entry& e : entries_) {
        PutString(out, e.path);
        PutUint(out, e.data.size(), 8);
        // Checksums are computed at writing and not stored in the entry, so replaced data needs no
        // extra step.
        PutUint(out, Crc32(e.data), 4);
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    return out;
}

}  // namespace engine
