// The navigation mesh loader on any bytes. The file's checksum is made right
// for the bytes (a damaged file is refused by it long before the parser), so
// the header, the grid checks and every tile reach the reader; what loads is
// then queried.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/detail/Fnv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<unsigned char> file(data, data + size);
    engine::nav_detail::Fnv fnv;
    fnv.Bytes(file.data(), file.size());
    const std::uint64_t sum = fnv.hash();
    file.resize(file.size() + sizeof sum);
    std::memcpy(file.data() + size, &sum, sizeof sum);
    auto mesh = engine::NavMeshData::FromBytes(file, "fuzz input");
    if (mesh) {
        (void)mesh->tileCount();
        (void)mesh->polygonCount();
    }
    return 0;
}
