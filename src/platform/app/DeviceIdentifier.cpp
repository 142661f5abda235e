/*
 * Keeps a random identifier in a file of the given directory, so later runs with that directory
 * get the same one. A valid file is read back; a missing or damaged one leads to a new identifier,
 * which is returned even if it can't be saved.
 */
#include "platform/app/DeviceIdentifier.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr const char* kFileName = "device-id";

std::string MakeIdentifier() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Four words of eight hex digits make the 32 characters that validation expects. The
        // lowest digit comes first: 0x12 becomes "21000000".
        std::uint32_t word = device();
        for (int k = 0; k < 8; ++k) {
            id.push_back(kHex[word & 0xFu]);
            word >>= 4;
        }
    }
    return id;
}

}  // namespace

bool IsValidDeviceIdentifier(const std::string& id) {
    if (id.size() != 32) return false;
    // Uppercase digits are refused, as MakeIdentifier writes only lowercase ones.
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string LoadOrCreateDeviceIdentifier(const std::string& directory) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(directory) / kFileName;
    std::error_code ec;
    // With the error code, a failed check doesn't throw and counts as no file.
    if (fs::exists(file, ec)) {
        std::ifstream in(file);
        std::string kept;
        // Drops the newline written after the identifier, which would otherwise make 33
        // characters.
        std::getline(in, kept);
        if (IsValidDeviceIdentifier(kept)) return kept;
        Debug::LogWarning("The device identifier kept in '" + file.string() + "' is not valid; a new one is made.");
    }
    std::string id = MakeIdentifier();
    fs::create_directories(directory, ec);
    // Written aside and renamed, so a reader never sees half an identifier.
    const fs::path temp = fs::path(directory) / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temp, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) {
            Debug::LogWarning("The device identifier could not be kept in '" + directory + "'.");
            // The identifier then serves this caller only; the next load makes another.
            return id;
        }
    }
    // Runs after the block above has closed the stream, and replaces an invalid old file.
    fs::rename(temp, file, ec);
    if (ec) Debug::LogWarning("The device identifier could not be kept in '" + directory + "': " + ec.message());
    return id;
}

}  // namespace engine
