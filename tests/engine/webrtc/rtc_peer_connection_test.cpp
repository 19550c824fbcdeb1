/*
 * Runs real peer connections against each other over the loopback interface, from the exchange of
 * descriptions to audio that arrives. Negotiate settles the descriptions, and TalkUntil then
 * passes candidates on and sends audio from both sides until a condition holds, because the
 * connections work on their stacks' own threads. The tests judge by the journal that Seen returns
 * and by the captured log. Between two parties they also put forged descriptions, lossy
 * forwarding, relays, a silent server and a shortage of descriptors.
 */
#include <regex>

#include <sys/resource.h>

#include "support/webrtc/loopback_socket.h"
#include "support/webrtc/rtc_party.h"
#include "support/webrtc/turn_server.h"
#include "support/world_test.h"
#include "vorn/engine/core/system/descriptor.h"

namespace Vorn::Testing {
namespace {

using enum RtcConnectionState;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

RtcDescription Edited(RtcDescription description, const std::string& pattern, const std::string& replacement) {
    // Replaces each match in the text, not just the first.
    description.sdp = std::regex_replace(description.sdp, std::regex(pattern), replacement);
    return description;
}

void Negotiate(RtcParty& offerer, RtcParty& answerer) {
    // The answerer must take the offer before it can answer, and the offerer is ready for an
    // answer once it has made its offer.
    EXPECT_EQ(offerer->SetRemoteDescription(answerer.Answer(offerer.Offer())), RtcVerdict::Ok);
}

/// Keeps both talking until `done` holds.
bool TalkUntil(RtcParty& a, RtcParty& b, const std::function<bool()>& done) {
    return WaitUntil([&] {
        // Candidates turn up over time, so they are passed on in each round. Audio sent before the
        // connection is up is lost, which is why it too is sent again and again.
        a.TrickleWith(b);
        a->SendAudio(256, AsBytes("from a"));
        b->SendAudio(256, AsBytes("from b"));
        return done();
    });
}

bool HearEachOther(RtcParty& a, RtcParty& b) {
    return TalkUntil(a, b, [&] { return a.Seen().packets.size() >= 2 && b.Seen().packets.size() >= 2; });
}

class RtcPeerConnectionTest : public testing::Test {
protected:
    // The order matters: members are destroyed in reverse, so the parties go before the stacks
    // they run on, and the log outlives both.
    LogCapture log;
    RtcStack stack{LoopbackOnly()};
    RtcStack otherStack{LoopbackOnly()};
    RtcParty a{stack};
    RtcParty b{otherStack};
};

TEST_F(RtcPeerConnectionTest, TwoStacksConnectCarryAudioReportAndPart) {
    // Audio sent before the call is up is not heard; what follows is, with its reports.
    a->SendAudio(256, AsBytes("too early"));
    Negotiate(a, b);
    ASSERT_TRUE(TalkUntil(a, b, [&] { return !a.Seen().reports.empty() && !b.Seen().reports.empty(); }));

    const auto seen = b.Seen();
    EXPECT_THAT(seen.formats, ElementsAre(RtpAudioFormat{9, "G722", 8000}));
    EXPECT_THAT(seen.candidates, ElementsAre(Field(&RtcCandidate::text, HasSubstr(" 127.0.0.1 "))));
    EXPECT_THAT(seen.stunFrom, HasSubstr("127.0.0.1:"));
    const auto& [first, payload] = seen.packets.at(0);
    const RtpPacket& second = seen.packets.at(1).header;
    // The first packet heard is already "from a", so the early audio was discarded and not queued.
    EXPECT_EQ(AsText(payload), "from a");
    EXPECT_EQ(first.payloadType, 9);
    // One SendAudio of 256 moves the timestamp by 256 and the sequence number by one.
    EXPECT_EQ(second.timestamp - first.timestamp, 256U);
    EXPECT_EQ(second.sequenceNumber - first.sequenceNumber, 1);
    // The report comes from the source that sends the audio, and what it says about reception
    // concerns the other side's source.
    EXPECT_EQ(seen.reports[0].ssrc, first.ssrc);
    EXPECT_EQ(seen.reports[0].receptions.at(0).ssrc, a.Seen().packets.at(0).header.ssrc);

    // Closed by one side, the call ends on both, each having passed through every state once.
    a->Close("done");
    // Sending after the close must be harmless.
    a->SendAudio(256, AsBytes("too late"));
    ASSERT_TRUE(WaitUntil([&] { return a.Is(Closed) && b.Is(Closed); }));
    for (const auto& journal : {a.Seen(), b.Seen()}) {
        EXPECT_THAT(journal.states, ElementsAre(New, Connecting, Connected, Closed));
        EXPECT_THAT(journal.iceStates, ElementsAre(RtcIceState::Checking, RtcIceState::Connected, RtcIceState::Closed));
    }
}

TEST_F(RtcPeerConnectionTest, CandidatesMayComeBeforeTheirDescriptionAndBrokenOnesDoNoHarm) {
    const auto offer = a.Offer();
    // Text that cannot be read is the caller's mistake and throws. The candidates below can be
    // given without an exception but lead nowhere: an empty one, TCP, a second component, a name
    // ending in .local, and port 0.
    EXPECT_THROW(b->AddIceCandidate({"1 1 udp"}), std::invalid_argument);
    for (const char* useless : {"", "1 1 tcp 1 127.0.0.1 9 typ host", "1 2 udp 1 127.0.0.1 9 typ host",
                                "1 1 udp 1 hidden.local 9 typ host", "1 1 udp 0 127.0.0.1 0 typ relay"}) {
        b->AddIceCandidate({useless});
    }
    ASSERT_TRUE(TalkUntil(a, b, [&] { return a.Seen().gatheringEnded; }));
    // Passes on what was gathered after the last round, while b still has no description to go
    // with it.
    a.TrickleWith(b);

    const auto answer = b.Answer(offer);
    // b begins its checks although a has not seen the answer yet, so a is checked by a peer that
    // it does not know.
    ASSERT_TRUE(TalkUntil(a, b, [&] { return !b.Seen().iceStates.empty(); }));
    EXPECT_EQ(a->SetRemoteDescription(answer), RtcVerdict::Ok);
    EXPECT_TRUE(HearEachOther(a, b));
}

TEST_F(RtcPeerConnectionTest, BrokenDescriptionsAreRefusedAndChangeNothing) {
    using enum RtcVerdict;
    const auto offer = a.Offer();
    // Each edit spoils one thing in an offer that is otherwise good, so the verdict can have no
    // other cause. Removing the first byte of the digest, for example, leaves the wrong length for
    // SHA-256.
    const std::tuple<const char*, const char*, RtcVerdict> cases[]{
        {"v=0", "hello", Malformed},
        {"m=audio 9", "m=audio 99999", Malformed},
        {"sha-256 ..:", "sha-256 ", Malformed},
        {"ice-pwd:.*", "ice-pwd:short", Malformed},
        {"m=audio", "m=video", NoSecureAudio},
        {"UDP/TLS/RTP/SAVPF", "RTP/AVP", NoSecureAudio},
        {"G722", "PCMU", NoCommonFormat},
        {"a=ice-ufrag", "a=x", NoIceCredentials},
        {"sha-256", "md5", NoFingerprint},
        {"a=rtcp-mux", "a=x", NoRtcpMux},
    };
    for (const auto& [pattern, replacement, verdict] : cases) {
        EXPECT_EQ(b->SetRemoteDescription(Edited(offer, pattern, replacement)), verdict) << pattern;
    }
    // b has made no offer that could be answered, and a is waiting for an answer to its own.
    EXPECT_EQ(b->SetRemoteDescription({RtcDescription::Type::Answer, offer.sdp}), WrongState);
    EXPECT_EQ(a->SetRemoteDescription(offer), WrongState);
    // None of the refused offers was kept, so there is still nothing to answer.
    EXPECT_THROW(b->CreateAnswer(), std::logic_error);

    // The untouched offer is accepted after all the refusals. A later one with another user name
    // fragment is turned down, and the running call goes on.
    EXPECT_EQ(a->SetRemoteDescription(b.Answer(offer)), Ok);
    EXPECT_EQ(b->SetRemoteDescription(Edited(offer, "ice-ufrag:", "ice-ufrag:x")), TransportChanged);
    EXPECT_TRUE(HearEachOther(a, b));
}

TEST_F(RtcPeerConnectionTest, AWrongFingerprintOnEitherSideFailsTheConnectionAndNoAudioPasses) {
    const auto forged = [](const RtcDescription& description) {
        auto sdp = ParseSdp(description.sdp).value();
        // Flipping one bit leaves the digest well formed. The description is therefore accepted,
        // and the mismatch shows when the certificate is seen.
        sdp.media[0].fingerprint->digest.back() ^= 1;
        return RtcDescription{description.type, WriteSdp(sdp)};
    };
    // A forged offer for one pair, a forged answer for the other: each pair fails, and no audio passes.
    RtcParty c(stack);
    RtcParty d(otherStack);
    EXPECT_EQ(a->SetRemoteDescription(b.Answer(forged(a.Offer()))), RtcVerdict::Ok);
    EXPECT_EQ(c->SetRemoteDescription(forged(d.Answer(c.Offer()))), RtcVerdict::Ok);
    ASSERT_TRUE(TalkUntil(a, b, [&] { return a.Is(Failed) && b.Is(Failed); }));
    ASSERT_TRUE(TalkUntil(c, d, [&] { return c.Is(Failed) && d.Is(Failed); }));

    for (const auto* party : {&a, &b, &c, &d}) {
        // Failing in the end is not enough, since a party that was connected for a moment could
        // have let audio through.
        EXPECT_THAT(party->Seen().states, Not(Contains(Connected)));
        EXPECT_THAT(party->Seen().packets, IsEmpty());
    }
    // One for each pair, from the side that was given the forged description. Its peer fails
    // without this message.
    EXPECT_EQ(log.Count("does not match its fingerprint"), 2);
}

/// Stands in for one party before the other. It loses the start of the handshake, and surrounds every media packet
/// with damaged and repeated copies.
class Meddler {
public:
    explicit Meddler(RtcParty& party) {
        // The party's own port must be known first. EXPECT is used because ASSERT cannot return
        // from a constructor.
        EXPECT_TRUE(WaitUntil([&] { return party.Seen().gatheringEnded; }));
        // Takes the candidate out of the party's hands before TalkUntil can trickle it, so that
        // the peer learns the disguised address and not the real one.
        real = ParseIceCandidate(party.TakeCandidates().at(0).text).value();
    }

    RtcCandidate Disguise() const {
        auto candidate = real;
        // Just the port differs, so the peer sends to this socket in the belief that it is the
        // party.
        candidate.port = socket.Port();
        return {WriteIceCandidate(candidate)};
    }

    /// Passes on what was meant for the party, as if it came from `sender`.
    void Forward(Meddler& sender) {
        while (auto datagram = socket.Receive()) {
            // The first byte tells the protocols apart on their shared port: 22 marks a DTLS
            // handshake, and from 128 on it is RTP or RTCP. The rest, such as the connectivity
            // checks, passes untouched.
            const bool handshake = datagram->front() == 22;
            const bool media = datagram->front() >= 128;
            // Drops the first two handshake datagrams in this direction, so the handshake succeeds
            // only if they are sent again.
            if (handshake && handshakesLost++ < 2) continue;
            if (media) {
                Bytes damaged = *datagram;
                // The place of the flipped bit and the length of the cut copy move on with each
                // packet. With damage at 5, byte 5 is changed and the second copy is 5 bytes long.
                damaged[damage % damaged.size()] ^= 0x10;
                sender.socket.Send(real.port, damaged);
                sender.socket.Send(real.port, ByteView(*datagram).first(damage++ % damaged.size()));
                // Looks like a handshake by its first byte but is none, and arrives in the middle
                // of the call.
                sender.socket.Send(real.port, Bytes(40, 22));
                // Together with the send below, the intact packet arrives twice, and the second
                // must be dropped as a replay.
                sender.socket.Send(real.port, *datagram);
            }
            // Leaves through the sender's socket, because its port is the one the party was given
            // for its peer. The party's replies then reach that socket too.
            sender.socket.Send(real.port, *datagram);
        }
    }

private:
    LoopbackSocket socket;
    IceCandidate real;
    int handshakesLost = 0;
    std::size_t damage = 0;
};

TEST_F(RtcPeerConnectionTest, LostHandshakesAreRepeatedAndDamagedOrReplayedPacketsDropped) {
    Negotiate(a, b);
    Meddler beforeA(a);
    Meddler beforeB(b);
    // a is told the address that stands before b, and b the one before a. Swapped, each would be
    // talking to itself.
    a->AddIceCandidate(beforeB.Disguise());
    b->AddIceCandidate(beforeA.Disguise());
    ASSERT_TRUE(TalkUntil(a, b, [&] {
        // Forwarding happens inside the condition, so the datagrams move on once in each round.
        beforeA.Forward(beforeB);
        beforeB.Forward(beforeA);
        return b.Seen().packets.size() >= 60;
    }));

    int previous = -1;
    for (const auto& [header, payload] : b.Seen().packets) {
        EXPECT_EQ(AsText(payload), "from a");
        // Strictly growing numbers rule out that a repeated packet was heard a second time.
        // Starting from -1 lets the first one through.
        EXPECT_GT(header.sequenceNumber, std::exchange(previous, header.sequenceNumber));
    }
    EXPECT_TRUE(a.Is(Connected) && b.Is(Connected));
}

TEST_F(RtcPeerConnectionTest, ServersThatCannotBeUsedAreSkippedWithoutTellingTheirPasswords) {
    // Each entry fails for its own reason: the scheme, an empty password, turns:, and credentials
    // within the URI. The last one carries the secret twice, so a warning that quoted the URI
    // would give it away.
    RtcParty c(stack, {{"http://127.0.0.1"},
                       {"turn:127.0.0.1", "user", ""},
                       {"turns:127.0.0.1", "user", "secret"},
                       {"turn:user:secret@127.0.0.1?credential=secret"}});
    Negotiate(c, b);
    // Without a usable server the call still works over the local addresses.
    EXPECT_TRUE(HearEachOther(c, b));
    EXPECT_EQ(log.Count("Skipping the ICE server"), 4);
    EXPECT_EQ(log.Count("secret"), 0);
}

TEST_F(RtcPeerConnectionTest, ARelayCarriesTheCallOverUdpAndTcp) {
    const TurnServer turn;
    RtcStack relayedStack(LoopbackOnly(/*relayOnly=*/true));
    // One party reaches the relay by name over UDP, the other by address over TCP, so a single
    // call covers both.
    RtcParty c(relayedStack, {{turn.Uri("turn:localhost:{}"), turn.Username, turn.Password}});
    RtcParty d(relayedStack, {{turn.Uri("turn:127.0.0.1:{}?transport=tcp"), turn.Username, turn.Password}});
    Negotiate(c, d);
    ASSERT_TRUE(HearEachOther(c, d));
    for (const auto& seen : {c.Seen(), d.Seen()}) {
        // With a relay-only stack no local candidate may be offered, or the call could go around
        // the relay unnoticed.
        EXPECT_THAT(seen.candidates, Each(Field(&RtcCandidate::text, HasSubstr("typ relay raddr"))));
        EXPECT_TRUE(seen.relayed);
    }
}

TEST_F(RtcPeerConnectionTest, AStunServerIsAskedAndOneThatIsSilentDelaysNothing) {
    // Receives but does not answer, so a connection that waited for it would be held up.
    LoopbackSocket silent;
    const std::string where = "127.0.0.1:" + std::to_string(silent.Port());
    RtcParty c(stack, {{"stun:" + where}});
    Negotiate(c, b);
    EXPECT_TRUE(HearEachOther(c, b));
    // Shows that the server was really asked, without which the call's success would prove nothing
    // about it.
    EXPECT_TRUE(WaitUntil([&] { return silent.Receive().has_value(); }));
}

/// Lets the process open only `more` descriptors beyond those it has, for as long as it lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(std::size_t more) {
        getrlimit(RLIMIT_NOFILE, &saved);
        rlimit lowered = saved;
        // The limit less the free descriptors gives those in use. With a limit of 1024 and 1000
        // free, 24 are in use, and 40 more make the new limit 64.
        lowered.rlim_cur = saved.rlim_cur - FreeDescriptors().value() + more;
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    // The limit holds for the whole process, so it must be put back before other tests run.
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved); }

private:
    rlimit saved{};
};

TEST_F(RtcPeerConnectionTest, NearTheDescriptorLimitAConnectionFailsAloneAndThoseJustClosedMakeRoom) {
    constexpr std::size_t Reserve = 32;  // A connection is refused when fewer are left.
    // Leaves room for 8 descriptors above the reserve, so a few connections open before one is
    // refused.
    const DescriptorLimit limit(Reserve + 8);
    // Connections are opened until one is refused, which the others do not notice.
    std::vector<std::unique_ptr<RtcParty>> parties;
    RtcDescription offer;
    // The bound of 16 ends the loop even if nothing is refused, and the assertion after it then
    // says so.
    while (parties.size() < 16 && (parties.empty() || !parties.back()->Is(Failed))) {
        // Overwritten in each round, so after the loop this is the offer of the refused party.
        offer = parties.emplace_back(std::make_unique<RtcParty>(stack))->Offer();
        // Waits until the party has opened its sockets or failed, so that the next one meets the
        // true number of free descriptors.
        ASSERT_TRUE(WaitUntil([&] { return parties.back()->Seen().gatheringEnded || parties.back()->Is(Failed); }));
    }
    RtcParty& refused = *parties.back();
    ASSERT_TRUE(refused.Is(Failed)) << "The limit was not met, and the test shows nothing.";
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("fewer than the 32 that are kept in reserve")));

    // What a peer sends on to a connection that could not be opened changes nothing.
    EXPECT_EQ(refused->SetRemoteDescription(b.Answer(offer)), RtcVerdict::Ok);
    // Called before and after b has finished gathering, so that late candidates reach the refused
    // party as well.
    b.TrickleWith(refused);
    ASSERT_TRUE(WaitUntil([&] { return b.Seen().gatheringEnded; }));
    b.TrickleWith(refused);
    refused->SendAudio(256, AsBytes("unheard"));
    // The connection that was opened first did not suffer from the refusal.
    EXPECT_TRUE(parties.front()->Seen().gatheringEnded);

    // Closed and opened in one task of the stack's thread, those closed have not yet handed their descriptors back
    // when the next one is opened.
    const auto c = stack
                       .Run([&] {
                           // Clearing and opening run in one task, which leaves the stack's thread
                           // no turn in between to finish the closing.
                           parties.clear();
                           return std::make_unique<RtcParty>(stack);
                       })
                       .get();
    c->Offer();
    EXPECT_TRUE(WaitUntil([&] { return c->Seen().gatheringEnded || c->Is(Failed); }));
    // The new party must wait for those descriptors rather than count them as taken and fail.
    EXPECT_FALSE(c->Is(Failed));
}

}  // namespace
}  // namespace Vorn::Testing
