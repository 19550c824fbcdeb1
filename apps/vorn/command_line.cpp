/*
 * Turns the program's arguments into Options, or into one sentence that says what is wrong. The
 * parser first writes the raw values straight into the options; ReadCommandLine then derives the
 * room's uuid, the server and the voice address from them, and Check judges the result last, so
 * that it also covers values filled in here.
 */
#include "apps/vorn/command_line.h"

#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <fmt/format.h>

#include "apps/point_to_help.h"
#include "apps/vorn/scenes/scenes.h"
#include "vorn/engine/core/data/guid.h"
#include "vorn/networking/ids/guids.h"
#include "vorn/networking/transports/connections.h"
#include "vorn/networking/transports/ip_endpoint.h"

namespace Vorn::App {
namespace {

using Networking::ConnectionType;

constexpr std::string_view LocalServer = "tcp://127.0.0.1:7420";

Networking::ConnectionDefinition ParseServerUrl(std::string_view url) {
    for (const ConnectionType type : {ConnectionType::tcp_client, ConnectionType::websocket}) {
        const std::string scheme = fmt::format("{}://", Networking::Connections::Protocol(type));
        if (!url.starts_with(scheme)) continue;
        auto [host, port] = Networking::IpEndpoint::SplitHostAndPort(url.substr(scheme.size()));
        return {.send_to_ip = std::move(host), .send_to_port = std::move(port), .type = type};
    }
    throw std::invalid_argument(fmt::format("The server \"{}\" is neither tcp://HOST:PORT nor ws://HOST:PORT.", url));
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const SceneDefinition& scene : AllScenes()) names.push_back(scene.name);
    return names;
}

bool IsIpAddress(const std::string& text) {
    // Large enough for either family; only whether the text parses matters, and the address is
    // dropped. Host names fail.
    in6_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1 || inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

/// A room is named by its uuid, or by any other text, from which every peer makes the same uuid: so peers started
/// with the same `--room` meet, and nobody needs a tool to draw a GUID.
std::string RoomUuid(const std::string& name) {
    // Part of what peers agree on: with another value here, the same room name would lead to
    // another room.
    static const Guid Names = *Guid::Parse("6f0b1c2e-93a4-4d57-8e61-2b7f0c9d4a35");
    // Empty stays empty, which means that no room was named, and a GUID is kept as it was typed.
    if (name.empty() || Guid::Parse(name)) return name;
    return Guids::Generate(Names, name).ToString();
}

void Check(const Options& options) {
    if (const auto names = SceneNames(); std::ranges::count(names, options.scene) == 0) {
        throw std::invalid_argument(fmt::format("There is no scene named \"{}\"; the scenes are \"{}\".", options.scene,
                                                fmt::join(names, "\", \"")));
    }
    if (!options.voiceAddress.empty() && !IsIpAddress(options.voiceAddress)) {
        throw std::invalid_argument(
            fmt::format("The voice address \"{}\" is not an IP address.", options.voiceAddress));
    }
}

// The flags keep references to `options` and `server`, so both have to live until parsing is done.
// A flag that is not given leaves its default untouched.
void DeclareFlags(CLI::App& flags, Options& options, std::optional<std::string>& server) {
    flags.add_option("--server", server, "tcp://HOST:PORT or ws://HOST:PORT; by default one on this machine")
        ->option_text("URL");
    flags
        .add_option("--room", options.peer.room,
                    "Join this room, making it if need be: a GUID, or any name, which stands for the same room "
                    "wherever it is given")
        ->option_text("NAME");
    flags.add_option("--scene", options.scene, fmt::format("Open on one of: {}", fmt::join(SceneNames(), ", ")))
        ->option_text("NAME");
    flags.add_option("--data-dir", options.host.application.dataDirectory, "Where to keep settings and logs")
        ->option_text("DIR");
    flags.add_option("--voice-address", options.voiceAddress, "The only local address to use for voice")
        ->option_text("IP");
    flags.add_flag("--collect-logs", options.peer.collectLogs, "Write the events of everyone in the room to files");
    flags.add_flag("--editor", options.host.application.editor, "Switch on what is meant for developers");
    flags.add_flag("--headless", options.host.headless, "Run without a window");
    // Zero and negative counts are refused while parsing.
    flags.add_option("--frames", options.host.frames, "End after this many frames")
        ->option_text("N")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    flags
        .add_option("--screenshot", options.host.screenshot,
                    "Save the last frame as a PNG: in a headset, the left eye's")
        ->option_text("FILE");
    flags.set_version_flag("--version", VORN_VERSION);
}

}  // namespace

std::optional<Options> ReadCommandLine(int argc, const char* const* argv) {
    // The first scene is the default, so there has to be at least one.
    Options options{.scene = SceneNames().front()};
    std::optional<std::string> server;
    CLI::App flags("Vorn's sample application: shared scenes for a headset, or for mouse and keyboard.", "vorn");
    DeclareFlags(flags, options, server);
    try {
        flags.parse(argc, argv);
    } catch (const CLI::Success& helpOrVersion) {
        flags.exit(helpOrVersion);
        return std::nullopt;
    } catch (const CLI::ParseError& wrong) {
        throw std::invalid_argument(PointToHelp(wrong, "vorn"));
    }

    options.peer.room = RoomUuid(options.peer.room);
    // Depends on whether the flag was given and not on its value: naming the default URL outright
    // still means that someone else provides the server.
    options.hostsServer = !server;
    options.peer.server = ParseServerUrl(server.value_or(std::string(LocalServer)));
    // With a server of its own and no address named, voice keeps to the server's address,
    // 127.0.0.1. With a named server it stays empty, which sets no limit.
    if (options.hostsServer && options.voiceAddress.empty()) options.voiceAddress = options.peer.server.send_to_ip;
    Check(options);
    return options;
}

}  // namespace Vorn::App
