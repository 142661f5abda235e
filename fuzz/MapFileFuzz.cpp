// The map-file reader on any text: a map or an error naming what is wrong,
// never a crash or an exception.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "content/maps/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 18)) return 0;
    std::string error;
    auto map = content::maps::ParseMapFile(std::string_view(reinterpret_cast<const char*>(data), size),
                                           "fuzz.json", error);
    FUZZ_CHECK(map.has_value() || !error.empty());
    return 0;
}
