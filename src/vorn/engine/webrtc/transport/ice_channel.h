#pragma once

#include <list>

#include <nice/agent.h>

#include "vorn/engine/webrtc/formats/ice_server_selection.h"
#include "vorn/engine/webrtc/rtc_types.h"
#include "vorn/engine/webrtc/transport/host_lookup.h"

namespace Vorn::Engine {

/// Finds a path to the other side, directly or through a relay, and carries datagrams along it.
class IceChannel {
public:
    /// None of these may destroy the channel.
    class Observer {
    public:
        virtual void OnIceState(RtcIceState state) = 0;
        /// Nothing when there will be no more.
        virtual void OnLocalCandidate(const std::optional<IceCandidate>& candidate) = 0;
        virtual void OnFirstBindingRequest(bool relayed) = 0;
        virtual void OnDatagram(ByteView datagram) = 0;

    protected:
        ~Observer() = default;
    };

    /// Descriptors that a process keeps free: a channel is refused when fewer are left.
    static constexpr std::size_t DescriptorsToSpare = 32;

    static bool IsAddress(const std::string& text);

    /// Throws a `std::system_error` when the process is too close to its descriptor limit.
    IceChannel(RtcThread& thread, Observer& observer, const RtcOptions& options, const IceCredentials& credentials,
               const std::vector<RtcIceServer>& servers);
    IceChannel(const IceChannel&) = delete;
    IceChannel& operator=(const IceChannel&) = delete;

    /// Gives back what was allocated on relays, which goes on in the background.
    ~IceChannel();

    // These three may come in any order. Checks begin when all have come.
    void Gather(bool controlling);
    void SetRemoteCredentials(const IceCredentials& credentials);
    void AddRemoteCandidate(const IceCandidate& candidate);

    /// Dropped while there is no path.
    void Send(ByteView datagram);

    /// The far end of the path; empty while there is none.
    const std::string& RemoteEndPoint() const { return remoteEndPoint; }

private:
    enum class Gathering { NotAsked, Asked, Begun };

    static NiceAgent* NewAgent(RtcThread& thread);

    void Configure(const RtcOptions& options, const IceCredentials& credentials);
    void Listen();
    void LookUp(const RtcIceServer& server);
    void UseServer(const RtcIceServer& server, const IceServerUri& uri, const std::vector<std::string>& addresses);
    void Proceed();
    void Check(const IceCandidate& candidate);
    void ReportBindingRequest();

    void OnComponentState(guint stream, guint component, guint state);
    void OnNewCandidate(NiceCandidate* candidate);
    void OnGatheringDone(guint stream);
    void OnPathSelected(guint stream, guint component, NiceCandidate* local, NiceCandidate* remote);
    void OnBindingRequest(guint stream);

    RtcThread& thread;
    Observer& observer;
    CHandle<NiceAgent, g_object_unref> agent;
    guint streamId = 0;
    bool prefersIpv6;

    std::list<HostLookup> lookups;
    std::size_t lookupsDone = 0;
    IceServerSelection selection;
    Gathering gathering = Gathering::NotAsked;

    bool hasRemoteCredentials = false;
    std::vector<IceCandidate> remoteCandidates;
    std::size_t candidatesChecked = 0;

    std::string remoteEndPoint;
    bool relayed = false;
    bool bindingRequestUnreported = false;
};

}  // namespace Vorn::Engine
