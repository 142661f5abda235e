/*
 * Stores each bundle as two files, the data and a small record with its size and checksum, both
 * named after a hash of the URL and the version. Store clears the URL's earlier entries and writes
 * data before record; Load checks the data against the record and deletes the pair on any
 * mismatch. The record acts as the commit mark, since an entry without one counts as absent. File
 * errors become a false or empty result, so callers can fall back to fetching the bundle again.
 */
#include "platform/web/BundleCache.h"

#include "platform/core/Log.h"
#include "platform/core/LoggableUrl.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

namespace engine {
namespace fs = std::filesystem;

namespace {
// Compared with the record's entire first line. Changing it makes Load discard all existing
// entries.
constexpr const char* kMetaMagic = "vantor-bundle 1";

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the terminating zero. The padding fixes the width, so 255 becomes
    // 00000000000000ff and checksums can be compared as text.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

std::string UrlKey(const std::string& url) { return Hex(BundleCache::Checksum(url)); }

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Tells a read error apart from a normal end of file, so a partial read is not returned as
    // content.
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteAtomically(const fs::path& target, std::string_view bytes) {
    // Unique per writer, so clients sharing a cache never write the same temporary file.
    thread_local unsigned t_counter = 0;
    // Built from the target's own path, so both lie in one directory and the rename does not have
    // to cross file systems.
    fs::path temp = target;
    temp += ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + "_" +
            std::to_string(++t_counter);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the check below and not
        // unseen in the destructor.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The stream's scope has ended, so the file is closed; some platforms refuse to rename an open
    // one. Readers see the old file or the new one, not half of one.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
}  // namespace

BundleCache::BundleCache(fs::path directory) : directory_(std::move(directory)) {}

std::uint64_t BundleCache::Checksum(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and
        // the hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

fs::path BundleCache::PathFor(const std::string& url, std::uint32_t version) const {
    // Version 3 gives sixteen hex digits followed by "_v3.bundle". Store's cleanup depends on this
    // prefix, so the two must change together.
    return directory_ / (UrlKey(url) + "_v" + std::to_string(version) + ".bundle");
}

fs::path BundleCache::MetaPathFor(const std::string& url, std::uint32_t version) const {
    return directory_ / (UrlKey(url) + "_v" + std::to_string(version) + ".meta");
}

bool BundleCache::Contains(const std::string& url, std::uint32_t version) const {
    if (!enabled()) return false;
    std::error_code ec;
    return fs::exists(PathFor(url, version), ec) && fs::exists(MetaPathFor(url, version), ec);
}

std::optional<std::string> BundleCache::Load(const std::string& url, std::uint32_t version,
                                             const Validator& validator) const {
    if (!Contains(url, version)) return std::nullopt;
    auto discard = [&](const std::string& why) -> std::optional<std::string> {
        Debug::LogWarning("Discarding cached bundle " + LoggableUrl(url) + " version " + std::to_string(version) + ": " + why);
        // Deletes both files, so the next Load misses at once instead of failing the same check
        // again.
        Remove(url, version);
        return std::nullopt;
    };
    auto meta = ReadFile(MetaPathFor(url, version));
    if (!meta) return discard("metadata unreadable");
    std::istringstream metaIn(*meta);
    std::string magic;
    // Read as a line because the marker contains a space, at which >> would stop.
    std::getline(metaIn, magic);
    unsigned long long size = 0;
    std::string checksum;
    if (magic != kMetaMagic || !(metaIn >> size >> checksum)) return discard("metadata malformed");
    auto bytes = ReadFile(PathFor(url, version));
    if (!bytes) return discard("file unreadable");
    // The cheap comparison comes before hashing all the bytes, and the caller's validator runs
    // last, on data that already matches its record.
    if (bytes->size() != size) return discard("size mismatch");
    if (Hex(Checksum(*bytes)) != checksum) return discard("checksum mismatch");
    if (validator && !validator(*bytes)) return discard("validation failed");
    return bytes;
}

bool BundleCache::Store(const std::string& url, std::uint32_t version, std::string_view bytes) const {
    if (!enabled()) return false;
    std::error_code ec;
    // A directory that already exists is not an error.
    fs::create_directories(directory_, ec);
    if (ec) {
        Debug::LogError("Cannot create the bundle cache directory: " + ec.message());
        return false;
    }
    // Older versions of this URL are no longer wanted.
    const std::string prefix = UrlKey(url) + "_v";
    // Stepped with error codes: the range-for's increment would throw on a
    // directory that changes or fails under it.
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code removeError;
        // Matches data and record of every version, including the one being stored, so the new
        // data does not end up beside an old record. A file that cannot be removed does not stop
        // the store.
        if (name.rfind(prefix, 0) == 0) fs::remove(it->path(), removeError);
    }
    ec.clear();
    std::ostringstream meta;
    meta << kMetaMagic << '\n' << bytes.size() << '\n' << Hex(Checksum(bytes)) << '\n';
    // The bundle first, its record last: a record only ever describes a complete file.
    if (!WriteAtomically(PathFor(url, version), bytes) || !WriteAtomically(MetaPathFor(url, version), meta.str())) {
        Debug::LogError("Cannot write the cached bundle for " + LoggableUrl(url));
        // Clears what was written if only the first of the two files succeeded.
        Remove(url, version);
        return false;
    }
    return true;
}

void BundleCache::Remove(const std::string& url, std::uint32_t version) const {
    if (!enabled()) return;
    std::error_code ec;
    // The record goes first: if the second removal fails, the leftover data has no record and
    // Contains rejects it. Files that are already missing are fine.
    fs::remove(MetaPathFor(url, version), ec);
    fs::remove(PathFor(url, version), ec);
}

}  // namespace engine
