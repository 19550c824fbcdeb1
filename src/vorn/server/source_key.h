#pragma once

#include <string>
#include <string_view>

namespace Vorn::Server {

/// What a connection's address counts as, for what each source may hold: the address itself, an IPv4 one mapped into
/// IPv6 as the IPv4 one, and any other IPv6 one by its /64 prefix, which one host often holds whole. Text that is no
/// address stays as it is.
std::string SourceKey(std::string_view address);

}  // namespace Vorn::Server
