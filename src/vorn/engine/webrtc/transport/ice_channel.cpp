#include "vorn/engine/webrtc/transport/ice_channel.h"

#include <atomic>
#include <system_error>
#include <utility>

#include <fmt/core.h>

#include "vorn/engine/core/system/descriptor.h"
#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

constexpr guint ComponentId = 1;  // RTP and RTCP share it.

// The list comes from strangers, and each entry makes this side send packets.
constexpr std::size_t MostRemoteCandidates = 64;

// The same four, in the same order.
static_assert(NICE_CANDIDATE_TYPE_SERVER_REFLEXIVE == static_cast<int>(IceCandidate::Type::ServerReflexive));
static_assert(NICE_CANDIDATE_TYPE_RELAYED == static_cast<int>(IceCandidate::Type::Relayed));

bool IsIpv6(std::string_view address) {
    return address.find(':') != std::string_view::npos;
}

std::optional<NiceAddress> ParseAddress(const std::string& text) {
    NiceAddress address;
    nice_address_init(&address);
    return nice_address_set_from_string(&address, text.c_str()) ? std::optional(address) : std::nullopt;
}

std::string AddressText(const NiceAddress& address) {
    std::array<char, NICE_ADDRESS_STRING_LEN> text{};
    nice_address_to_string(&address, text.data());
    return text.data();
}

std::string EndPointText(const NiceAddress& address) {
    const auto host = AddressText(address);
    return fmt::format("{}:{}", IsIpv6(host) ? '[' + host + ']' : host, nice_address_get_port(&address));
}

IceCandidate Describe(const NiceCandidate& local) {
    IceCandidate candidate{.foundation = local.foundation,
                           .priority = local.priority,
                           .address = AddressText(local.addr),
                           .port = static_cast<std::uint16_t>(nice_address_get_port(&local.addr)),
                           .type = static_cast<IceCandidate::Type>(local.type)};
    if (local.type != NICE_CANDIDATE_TYPE_HOST && nice_address_is_valid(&local.base_addr)) {
        candidate.relatedAddress = AddressText(local.base_addr);
        candidate.relatedPort = nice_address_get_port(&local.base_addr);
    }
    return candidate;
}

RtcIceState Translate(guint componentState) {
    switch (componentState) {
        case NICE_COMPONENT_STATE_GATHERING: return RtcIceState::New;
        case NICE_COMPONENT_STATE_CONNECTING: return RtcIceState::Checking;
        case NICE_COMPONENT_STATE_CONNECTED:
        case NICE_COMPONENT_STATE_READY: return RtcIceState::Connected;
        case NICE_COMPONENT_STATE_FAILED: return RtcIceState::Failed;
        default: return RtcIceState::Disconnected;
    }
}

void ReportSkipped(const RtcIceServer& server, std::string_view reason) {
    Log::Warning(fmt::format("Skipping the ICE server \"{}\": {}.", IceServerUriForLog(server.uri), reason));
}

/// Has a signal of the agent call a member function that takes the signal's arguments.
template <auto method>
struct Handler;

template <class... Args, void (IceChannel::*method)(Args...)>
struct Handler<method> {
    static void Connect(NiceAgent* agent, const char* signal, IceChannel* channel) {
        g_signal_connect(agent, signal, G_CALLBACK(Call), channel);
    }

    static void Call(NiceAgent*, Args... args, IceChannel* channel) {
        Log::Guard([&] { (channel->*method)(args...); });
    }
};

}  // namespace

/// An agent makes pipes for its streams, and aborts the process when it cannot: so none is made while the process is
/// close to its descriptor limit.
NiceAgent* IceChannel::NewAgent(RtcThread& thread) {
    auto free = FreeDescriptors();
    if (free && *free < DescriptorsToSpare) {
        // Channels closed a moment ago give their descriptors back only once the loop has run their farewells.
        thread.RunReady();
        free = FreeDescriptors();
    }
    if (free && *free < DescriptorsToSpare) {
        throw std::system_error(EMFILE, std::generic_category(),
                                fmt::format("{} descriptors are left, fewer than the {} that are kept in reserve",
                                            *free, DescriptorsToSpare));
    }
    return nice_agent_new(thread.Context(), NICE_COMPATIBILITY_RFC5245);
}

bool IceChannel::IsAddress(const std::string& text) {
    return ParseAddress(text).has_value();
}

IceChannel::IceChannel(RtcThread& thread, Observer& observer, const RtcOptions& options,
                       const IceCredentials& credentials, const std::vector<RtcIceServer>& servers)
    : thread(thread), observer(observer), agent(NewAgent(thread)), prefersIpv6(IsIpv6(options.localAddress)) {
    thread.Await(agent.get());
    Configure(options, credentials);
    Listen();
    for (const auto& server : servers) LookUp(server);
}

IceChannel::~IceChannel() {
    g_signal_handlers_disconnect_by_data(agent.get(), this);
    // Not detached: the relays' answers to the farewell are still to be read.
    const auto discard = [](NiceAgent*, guint, guint, guint, gchar*, gpointer) {};
    nice_agent_attach_recv(agent.get(), streamId, ComponentId, thread.Context(), discard, nullptr);
    nice_agent_close_async(agent.get(), nullptr, nullptr);
}

void IceChannel::Gather(bool controlling) {
    if (gathering != Gathering::NotAsked) return;
    g_object_set(agent.get(), "controlling-mode", gboolean{controlling}, nullptr);
    gathering = Gathering::Asked;
    Proceed();
}

void IceChannel::SetRemoteCredentials(const IceCredentials& credentials) {
    if (std::exchange(hasRemoteCredentials, true)) return;
    nice_agent_set_remote_credentials(agent.get(), streamId, credentials.usernameFragment.c_str(),
                                      credentials.password.c_str());
    Proceed();
}

void IceChannel::AddRemoteCandidate(const IceCandidate& candidate) {
    // A peer that hides its address behind a name is found all the same, when its own checks arrive.
    const bool usable = candidate.component == ComponentId && candidate.transport == "udp" && candidate.port != 0 &&
                        candidate.priority != 0 && IsAddress(candidate.address);
    if (!usable || remoteCandidates.size() == MostRemoteCandidates) return;
    remoteCandidates.push_back(candidate);
    Proceed();
}

void IceChannel::Send(ByteView datagram) {
    nice_agent_send(agent.get(), streamId, ComponentId, datagram.size(), AsText(datagram).data());
}

void IceChannel::Configure(const RtcOptions& options, const IceCredentials& credentials) {
    // Keep-alives that ask for an answer are what notices a dead peer. Consent freshness would be quicker, but gives
    // up on living ones when a few packets are lost.
    g_object_set(agent.get(), "upnp", FALSE, "ice-tcp", FALSE, "keepalive-conncheck", TRUE, "force-relay",
                 gboolean{options.relayOnly}, nullptr);
    if (auto address = ParseAddress(options.localAddress)) nice_agent_add_local_address(agent.get(), &*address);
    streamId = nice_agent_add_stream(agent.get(), 1);
    nice_agent_set_local_credentials(agent.get(), streamId, credentials.usernameFragment.c_str(),
                                     credentials.password.c_str());
}

void IceChannel::Listen() {
    Handler<&IceChannel::OnComponentState>::Connect(agent.get(), "component-state-changed", this);
    Handler<&IceChannel::OnNewCandidate>::Connect(agent.get(), "new-candidate-full", this);
    Handler<&IceChannel::OnGatheringDone>::Connect(agent.get(), "candidate-gathering-done", this);
    Handler<&IceChannel::OnPathSelected>::Connect(agent.get(), "new-selected-pair-full", this);
    Handler<&IceChannel::OnBindingRequest>::Connect(agent.get(), "initial-binding-request-received", this);

    const auto receive = [](NiceAgent*, guint, guint, guint size, gchar* data, gpointer self) {
        // The loop is never entered twice, and GLib's guard against that costs several system calls a packet.
        if (GSource* source = g_main_current_source()) g_source_set_can_recurse(source, true);
        Log::Guard([&] { static_cast<IceChannel*>(self)->observer.OnDatagram(AsBytes({data, size})); });
    };
    nice_agent_attach_recv(agent.get(), streamId, ComponentId, thread.Context(), receive, this);
}

void IceChannel::LookUp(const RtcIceServer& server) {
    const auto choice = selection.Consider(server.uri, server.username, server.password);
    if (!choice.uri) return ReportSkipped(server, choice.reason);

    lookups.emplace_back(thread, choice.uri->host, [this, server, uri = *choice.uri](const auto& addresses) {
        UseServer(server, uri, addresses);
        ++lookupsDone;
        Proceed();
    });
}

void IceChannel::UseServer(const RtcIceServer& server, const IceServerUri& uri,
                           const std::vector<std::string>& addresses) {
    if (addresses.empty()) return ReportSkipped(server, "its host was not found");
    const auto preferred = std::ranges::find(addresses, prefersIpv6, IsIpv6);
    const char* address = (preferred != addresses.end() ? *preferred : addresses.front()).c_str();

    if (uri.service == IceServerUri::Service::Stun) {
        g_object_set(agent.get(), "stun-server", address, "stun-server-port", guint{uri.port}, nullptr);
        return;
    }
    const auto type =
        uri.transport == IceServerUri::Transport::Tcp ? NICE_RELAY_TYPE_TURN_TCP : NICE_RELAY_TYPE_TURN_UDP;
    if (!nice_agent_set_relay_info(agent.get(), streamId, ComponentId, address, uri.port, server.username.c_str(),
                                   server.password.c_str(), type)) {
        ReportSkipped(server, "there are too many");
    }
}

void IceChannel::Proceed() {
    if (gathering == Gathering::Asked && lookupsDone == lookups.size()) {
        gathering = Gathering::Begun;
        if (!nice_agent_gather_candidates(agent.get(), streamId)) {
            // Loopback is left out unless it is asked for, so a machine with nothing else lands here. That does not
            // change from one call to the next, so it is said once.
            static std::atomic<bool> said = false;
            if (!said.exchange(true)) {
                Log::Error(
                    "There is no local address to make a peer connection from; name one with --voice-address "
                    "(127.0.0.1 where peers share one machine with nothing but loopback).");
            }
            observer.OnIceState(RtcIceState::Failed);
        }
    }
    if (gathering != Gathering::Begun || !hasRemoteCredentials) return;
    while (candidatesChecked < remoteCandidates.size()) Check(remoteCandidates[candidatesChecked++]);
}

void IceChannel::Check(const IceCandidate& candidate) {
    const CHandle<NiceCandidate, nice_candidate_free> remote(
        nice_candidate_new(static_cast<NiceCandidateType>(candidate.type)));
    remote->transport = NICE_CANDIDATE_TRANSPORT_UDP;
    remote->stream_id = streamId;
    remote->component_id = ComponentId;
    remote->priority = candidate.priority;
    remote->addr = ParseAddress(candidate.address).value();
    nice_address_set_port(&remote->addr, candidate.port);
    g_strlcpy(remote->foundation, candidate.foundation.c_str(), sizeof remote->foundation);

    const GSList list{.data = remote.get()};
    nice_agent_set_remote_candidates(agent.get(), streamId, ComponentId, &list);
}

void IceChannel::ReportBindingRequest() {
    // The agent does not say where the request came from, so the report waits for the path.
    if (!remoteEndPoint.empty() && std::exchange(bindingRequestUnreported, false)) {
        observer.OnFirstBindingRequest(relayed);
    }
}

void IceChannel::OnComponentState(guint, guint, guint state) {
    observer.OnIceState(Translate(state));
}

void IceChannel::OnNewCandidate(NiceCandidate* candidate) {
    // The other side learns of peer-reflexive candidates from the checks themselves.
    if (candidate->type != NICE_CANDIDATE_TYPE_PEER_REFLEXIVE) observer.OnLocalCandidate(Describe(*candidate));
}

void IceChannel::OnGatheringDone(guint) {
    observer.OnLocalCandidate(std::nullopt);
}

void IceChannel::OnPathSelected(guint, guint, NiceCandidate* local, NiceCandidate* remote) {
    remoteEndPoint = EndPointText(remote->addr);
    relayed = local->type == NICE_CANDIDATE_TYPE_RELAYED;
    ReportBindingRequest();
}

void IceChannel::OnBindingRequest(guint) {
    bindingRequestUnreported = true;
    ReportBindingRequest();
}

}  // namespace Vorn::Engine
