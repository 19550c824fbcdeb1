/*
 * Parses the text of an address and prints it back in canonical form, so that different spellings
 * of one source give the same key.
 */
#include "vorn/server/source_key.h"

#include <algorithm>

#include <boost/asio/ip/address.hpp>

namespace Vorn::Server {

std::string SourceKey(std::string_view text) {
    namespace ip = boost::asio::ip;
    boost::system::error_code error;
    const ip::address address = ip::make_address(std::string(text), error);
    if (error) return std::string(text);
    if (address.is_v4()) return address.to_string();
    const ip::address_v6 v6 = address.to_v6();
    if (v6.is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    // Addresses that differ only in their last eight bytes share a key.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return ip::address_v6(bytes).to_string() + "/64";
}

}  // namespace Vorn::Server
