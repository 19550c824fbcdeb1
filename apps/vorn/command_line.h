#pragma once

#include <optional>

#include "apps/vorn/peer.h"
#include "vorn/engine/host/host.h"

namespace Vorn::App {

/// What the flags ask for.
struct Options {
    HostOptions host;
    PeerOptions peer;
    bool hostsServer = false;  ///< No server was named, so `peer.server` is the local one that this program provides.
    std::string scene;
    std::string voiceAddress;  ///< When not empty, the only local address that voice uses.
};

/// Gives nothing if the flags only asked for the help or the version, which has then been printed. Throws one sentence
/// for a flag that is wrong.
std::optional<Options> ReadCommandLine(int argc, const char* const* argv);

}  // namespace Vorn::App
