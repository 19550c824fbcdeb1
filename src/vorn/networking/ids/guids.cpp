/*
 * Derives guids from a namespace and a name by hashing the two together, so equal inputs give the
 * same guid.
 */
#include "vorn/networking/ids/guids.h"

#include "vorn/engine/core/data/digest.h"

namespace Vorn::Guids {

Guid Generate(const Guid& space, std::string_view name) {
    return Generate(Sha1(AsBytes(std::string(AsText(space.bytes)).append(name))));
}

Guid Generate(const Guid& space, std::pair<std::int32_t, std::int32_t> name) {
    std::array<std::uint8_t, 8> bytes;
    // The numbers are hashed as floats, four bytes each, so writing them as integers would change
    // the resulting guids.
    WriteNumber<float>(bytes, 0, static_cast<float>(name.first));
    WriteNumber<float>(bytes, 4, static_cast<float>(name.second));
    return Generate(space, AsText(bytes));
}

Guid Generate(ByteView digest) {
    Guid guid;
    RequireRange(digest, 0, guid.bytes.size());
    // Of the 20 bytes of a SHA-1 digest the first 16 are used.
    std::copy_n(digest.begin(), guid.bytes.size(), guid.bytes.begin());
    return guid.WithVersion(5);
}

}  // namespace Vorn::Guids
