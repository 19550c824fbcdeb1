/*
 * Converts between bytes and base64 with OpenSSL's block functions, sizing the buffers beforehand
 * and checking what OpenSSL lets pass.
 */
#include "vorn/engine/core/data/base64.h"

#include <openssl/evp.h>

namespace Vorn::Engine {

std::string ToBase64(ByteView bytes) {
    // The extra byte is for the terminating zero that OpenSSL writes: 5 bytes need 8 digits and a
    // buffer of 9. The returned length leaves it out.
    Bytes text((bytes.size() + 2) / 3 * 4 + 1);
    const int length = EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size()));
    return std::string(AsText(text).substr(0, length));
}

Bytes FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const std::size_t padding = digits.ends_with("==") ? 2 : digits.ends_with('=') ? 1 : 0;

    // OpenSSL takes '=' for a zero digit wherever it stands, and counts the padding as bytes.
    Bytes bytes(digits.size() / 4 * 3);
    // Without any '=', `find` gives `npos`, which passes the comparison.
    const bool wellFormed = digits.size() % 4 == 0 && digits.find('=') >= digits.size() - padding;
    if (!wellFormed || EVP_DecodeBlock(bytes.data(), AsBytes(digits).data(), static_cast<int>(digits.size())) !=
                           static_cast<int>(bytes.size())) {
        throw std::invalid_argument("The text is not base64.");
    }
    // "TWE=" decodes to 3 bytes, of which the last is padding, so 2 remain.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace Vorn::Engine
