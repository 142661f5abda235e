/*
 * Keeps string pairs as one JSON object in a file. Get, Set and Delete each read the whole file
 * afresh, so nothing is cached between calls; Set and Delete then pass the changed map to Write.
 * Write fills a temporary file next to the target and renames it over the target, so a reader
 * finds the old content or the new, not a half-written mix.
 */
#include "platform/sdk/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/data/Json.h"

namespace engine {

namespace {

// Writes all of text to fd; false on any short or failed write.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // One write may take fewer bytes than asked. With 10 bytes and a first write of 4, the
        // next call starts at offset 4 and asks for 6.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal arrived before anything was written; the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::map<std::string, std::string> FileCredentialStore::Read() const {
    std::map<std::string, std::string> entries;
    std::ifstream in(path_, std::ios::binary);
    // A file that cannot be opened, as before the first Write, gives an empty map without a
    // warning.
    if (!in) return entries;
    std::ostringstream text;
    text << in.rdbuf();
    JsonParseResult parsed = JsonParse(text.str());
    if (!parsed || !parsed.value.is_object()) {
        Debug::LogWarning("Credential store " + path_ + " is not readable; it counts as empty.");
        return entries;
    }
    for (auto it = parsed.value.begin(); it != parsed.value.end(); ++it)
        if (it.value().is_string()) entries[it.key()] = it.value().get<std::string>();
    return entries;
}

bool FileCredentialStore::Write(const std::map<std::string, std::string>& entries) const {
    const std::filesystem::path target(path_);
    std::error_code ec;
    // The error code is not checked: a directory that could not be made shows up as a failed open
    // below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    Json document = Json::object();
    for (const auto& [key, value] : entries) document[key] = value;
    const std::string text = JsonDump(document);
    const std::string temporary = path_ + ".tmp";
    ::unlink(temporary.c_str());
    // O_EXCL refuses an existing name, which is why a leftover temporary file is unlinked first.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Debug::LogError("Credential store " + path_ + " cannot be written: " + std::strerror(errno));
        return false;
    }
    // The mode is set on the descriptor as well, whatever the process' umask says.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // The rename comes last, after sync and close, so a failure in an earlier step leaves the old
    // file in place.
    if (!written || !closed || ::rename(temporary.c_str(), path_.c_str()) != 0) {
        Debug::LogError("Credential store " + path_ + " cannot be written: " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> FileCredentialStore::Get(const std::string& key) {
    std::map<std::string, std::string> entries = Read();
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

bool FileCredentialStore::Set(const std::string& key, const std::string& value) {
    std::map<std::string, std::string> entries = Read();
    entries[key] = value;
    return Write(entries);
}

bool FileCredentialStore::Delete(const std::string& key) {
    std::map<std::string, std::string> entries = Read();
    // An absent key counts as deleted, and the file is not rewritten.
    if (entries.erase(key) == 0) return true;
    return Write(entries);
}

}  // namespace engine
