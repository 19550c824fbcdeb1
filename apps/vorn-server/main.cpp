/*
 * Runs the room server as a console program: it turns the command line into ServerOptions, opens
 * the listeners and stays up until SIGINT or SIGTERM. A file of ICE servers, when one is named, is
 * read and checked before the server is made, so a file that cannot be read or parsed ends the
 * program, while doubtful content only draws warnings. Failures travel as exceptions to the
 * handler at the end of main, which prints them and returns 1.
 */
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "apps/point_to_help.h"
#include "vorn/engine/core/data/json.h"
#include "vorn/engine/core/data/text.h"
#include "vorn/engine/core/system/descriptor.h"
#include "vorn/engine/core/system/log.h"
#include "vorn/engine/webrtc/formats/ice_server_selection.h"
#include "vorn/server/standalone_server.h"

namespace Vorn::Server {
namespace {

// The member names are also the keys of the JSON file, through the description below. Whoever
// renames one changes the file's format, and must change the key lists in ReadIceServers too.
struct IceServer {
    std::string uri;
    std::string username;
    std::string password;
};
BOOST_DESCRIBE_STRUCT(IceServer, (), (uri, username, password))

struct IceServerList {
    std::vector<IceServer> servers;
};
BOOST_DESCRIBE_STRUCT(IceServerList, (), (servers))

/// Names each server that every peer would skip, with the peers' reason. The credentials are never shown.
void WarnOfUnusableServers(const std::string& path, const IceServerList& list) {
    // Kept outside the loop, so that one selection considers the whole list in file order.
    IceServerSelection selection;
    for (std::size_t i = 0; i < list.servers.size(); ++i) {
        const auto& [uri, username, password] = list.servers[i];
        const auto choice = selection.Consider(uri, username, password);
        if (choice.uri) continue;
        Log::Warning(fmt::format("Every peer will skip servers[{}] of {} (\"{}\"): {}.", i, path,
                                 IceServerUriForLog(uri), choice.reason));
    }
}

/// Names each key that nothing reads, most often a misspelt one, with the keys that are read.
void WarnOfUnknownKeys(const std::string& where, JsonValue object, std::initializer_list<std::string_view> keys) {
    for (const std::string_view name : object.MemberNames()) {
        if (std::ranges::find(keys, name) != keys.end()) continue;
        std::string quoted;
        // The key comes from the file: it is cut to 64 bytes to keep the log line short, and
        // written as a JSON string so that quotes and control characters appear escaped.
        AppendJsonString(quoted, name.substr(0, 64));
        Log::Warning(fmt::format("{} has {}, which nothing reads: the keys are \"{}\".", where, quoted,
                                 fmt::join(keys, "\", \"")));
    }
}

/// Checked here, once, rather than by every peer that joins.
std::string ReadIceServers(const std::string& path) {
    std::string text;
    // Reading up to a NUL takes in a whole text file at once. An empty file passes this test, as
    // it sets eofbit and failbit but not badbit, and is left to the JSON parser.
    if (std::ifstream in(path); !in || std::getline(in, text, '\0').bad()) {
        throw std::runtime_error(
            fmt::format("Cannot read {}: {}. --ice-servers may be left out: the server then names no STUN or TURN "
                        "server, and voices reach only the peers of one network.",
                        path, std::strerror(errno)));
    }
    try {
        WarnOfUnusableServers(path, FromJson<IceServerList>(text));
        // A second parse, because the structs hold only the described members: a misspelt key has
        // left no trace in them.
        JsonValue::Parse(text, [&path](JsonValue root) {
            WarnOfUnknownKeys(path, root, {"servers"});
            const auto servers = root.Member("servers");
            // Testing servers covers a root without that member, for which the loop does not run.
            for (std::size_t i = 0; servers && i < servers->ElementCount(); ++i) {
                WarnOfUnknownKeys(fmt::format("servers[{}] of {}", i, path), servers->Element(i),
                                  {"uri", "username", "password"});
            }
        });
    } catch (const JsonError& failure) {
        throw std::runtime_error(fmt::format(
            R"({} is not JSON of the form {{"servers":[{{"uri":"...","username":"...","password":"..."}}]}}: {})", path,
            failure.what()));
    }
    // The file's own text is passed on, less the whitespace around it, so servers and keys that
    // drew a warning are still in it.
    return std::string(Trim(text));
}

void ServeUntilSignalled(const ServerOptions& options) {
    // Blocked before the server's thread starts, so that only the wait below takes them.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // Whoever read the log may go away.

    Vorn::Engine::RaiseDescriptorLimit();  // Each peer takes one.
    const StandaloneServer server(options);
    for (const auto& address : server.Addresses()) fmt::print("Listening on {}\n", address.ToString());
    // Output to a pipe or file is buffered, and without the flush the addresses could stay unseen
    // for as long as the wait below lasts.
    std::fflush(stdout);

    int received = 0;
    // Blocks this thread until one of the two signals is pending. On return the server goes out of
    // scope, so its destructor runs before main returns 0.
    sigwait(&endings, &received);
}

}  // namespace
}  // namespace Vorn::Server

int main(int argc, char** argv) try {
    using namespace Vorn::Server;
    Vorn::Engine::Log::OpenConsole();  // Whoever reads the log may be slow: the server's loop never waits for it.
    ServerOptions options;
    std::string iceServersFile;

    CLI::App app(
        "The Vorn room server. With no listener named, it opens 127.0.0.1:7420 (TCP) and 127.0.0.1:7421 (WebSocket).",
        "vorn-server");
    app.add_option("--tcp", options.tcp, "Listen for TCP peers")->option_text("HOST:PORT");
    app.add_option("--ws", options.webSocket, "Listen for WebSocket peers")->option_text("HOST:PORT");
    app.add_option("--ice-servers", iceServersFile, "JSON with the STUN and TURN servers for voice")
        ->option_text("FILE");
    app.set_version_flag("--version", VORN_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& helpOrVersion) {
        // Success is itself a ParseError, so its handler must come first, or --help would be
        // reported as a wrong flag.
        return app.exit(helpOrVersion);
    } catch (const CLI::ParseError& wrong) {
        throw std::invalid_argument(Vorn::PointToHelp(wrong, "vorn-server"));
    }

    // The defaults apply only when neither flag is given: --tcp alone opens no WebSocket listener.
    if (options.tcp.empty() && options.webSocket.empty()) {
        options.tcp = {"127.0.0.1:7420"};
        options.webSocket = {"127.0.0.1:7421"};
    }
    if (!iceServersFile.empty()) options.iceServers = ReadIceServers(iceServersFile);
    ServeUntilSignalled(options);
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
}
