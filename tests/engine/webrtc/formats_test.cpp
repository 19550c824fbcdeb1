/*
 * Feeds the parsers and writers for ICE, SDP, RTP and RTCP with valid, cut and malformed input,
 * and checks the state that the RTP and SRTP sessions and the server selection keep between calls.
 * Most formats are tested by round trip: what is read must survive being written and read again.
 * Limits are met from both sides, with the last value that passes and the first that does not.
 */
#include <gmock/gmock.h>

#include "vorn/engine/webrtc/formats/ice_server_selection.h"
#include "vorn/engine/webrtc/transport/rtp_session.h"
#include "vorn/engine/webrtc/transport/srtp_session.h"

namespace Vorn::Testing {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(IceCandidateTest, ReadsWhatBrowsersWriteAndRefusesTheRest) {
    // Priority and port are the largest that are allowed. Writing lowers the transport's case and
    // leaves out both the prefix and the extension at the end.
    const auto candidate =
        ParseIceCandidate("candidate:a+/1 1 UDP 4294967295 2001:db8::1 65535 typ srflx raddr :: rport 0 generation 0");
    ASSERT_TRUE(candidate);
    EXPECT_EQ(WriteIceCandidate(*candidate), "a+/1 1 udp 4294967295 2001:db8::1 65535 typ srflx raddr :: rport 0");
    EXPECT_EQ(ParseIceCandidate(WriteIceCandidate(*candidate)), candidate);

    // Among these are a priority one beyond 32 bits, a port one beyond 16 bits, a foundation of 33
    // characters, and a relay whose raddr has no rport to go with it.
    for (const char* text : {"", "1 1 udp 1 127.0.0.1 9", "1 1 udp 1 127.0.0.1 9 typ", "1 1 udp 1 127.0.0.1 9 typ near",
                             "1 1 udp 4294967296 127.0.0.1 9 typ host", "1 1 udp 1 127.0.0.1 65536 typ host",
                             "1 1 udp -1 127.0.0.1 9 typ host", "1 1 udp 1 127.0.0.1\n 9 typ host",
                             "123456789012345678901234567890123 1 udp 1 127.0.0.1 9 typ host",
                             "1 1 udp 1 127.0.0.1 9 typ relay raddr 127.0.0.1"}) {
        EXPECT_FALSE(ParseIceCandidate(text)) << text;
    }
}

TEST(IceServerUriTest, ReadsTheStandardForms) {
    using enum IceServerUri::Service;
    using enum IceServerUri::Transport;
    // A missing port becomes 3478 and a missing transport UDP. The scheme may be in capitals, and
    // the brackets around an IPv6 address are not part of the host.
    EXPECT_EQ(ParseIceServerUri("stun:example.org"), (IceServerUri{Stun, "example.org", 3478, Udp}));
    EXPECT_EQ(ParseIceServerUri("TURN:10.0.0.1:80?transport=udp"), (IceServerUri{Turn, "10.0.0.1", 80, Udp}));
    EXPECT_EQ(ParseIceServerUri("turn:[::1]:443?transport=tcp"), (IceServerUri{Turn, "::1", 443, Tcp}));

    // Each refusal names what is wrong, since whoever wrote the list reads it in a warning.
    const std::string_view noUri = "it has no \"uri\"", scheme = "it is not a stun: or turn: URI",
                           host = "its host is neither a name nor an IP address",
                           port = "its port is not a number from 1 to 65535",
                           query = "its query is neither transport=udp nor transport=tcp";
    const std::pair<const char*, std::string_view> refused[] = {
        {"", noUri},
        {" ", noUri},
        {"example.org", scheme},
        {"http://example.org", scheme},
        {"turns:a", "turns: servers are not supported, only stun: and turn:"},
        {"stuns:a", "stuns: servers are not supported, only stun: and turn:"},
        {"stun:", host},
        {"stun://example.org", host},
        {"stun:[::1", host},
        {"stun:[::1]x", port},
        {"stun:::1", host},
        {"turn:me@a", "it holds credentials in front of its host"},
        {"stun:a:", port},
        {"stun:a:0", port},
        {"stun:a:65536", port},
        {"stun:example.org:99999", port},
        {"turn:a?transport=sctp", query},
        {"stun:a?transport=tcp", "a stun: URI takes no query but transport=udp"},
    };
    // After a bracketed host whatever follows must be a port, so "[::1]x" is blamed on the port.
    // Without brackets "::1" leaves an empty host, and the host is blamed.
    for (const auto& [text, problem] : refused) {
        const auto reading = ReadIceServerUri(text);
        EXPECT_FALSE(reading.uri) << text;
        EXPECT_EQ(reading.problem, problem) << text;
    }
}

TEST(IceServerSelectionTest, TakesOneStunServerAndAtMostSixteenCountingOnlyThoseTaken) {
    IceServerSelection selection;
    const auto reasonFor = [&](std::string_view uri, std::string_view username = "", std::string_view password = "") {
        const auto choice = selection.Consider(uri, username, password);
        // A choice carries either a URI or a reason, and not both or neither.
        EXPECT_EQ(choice.uri.has_value(), choice.reason.empty()) << uri;
        return choice.reason;
    };
    EXPECT_EQ(reasonFor("turn:a", "user"), "a relay needs a user name and a password");
    EXPECT_EQ(reasonFor("stun:a", "user"), "");  // Its credentials are not needed, and not used.
    EXPECT_EQ(reasonFor("stun:b"), "only one STUN server is asked");
    // Starts at one because stun:a already holds a place. The two refused before it hold none, or
    // the last turn:a here would be turned away. Repeating a server is allowed and takes a new
    // place.
    for (std::size_t taken = 1; taken < IceServerSelection::MostServers; ++taken)
        EXPECT_EQ(reasonFor("turn:a", "u", "p"), "");
    EXPECT_EQ(reasonFor("turn:b", "u", "p"), "there are too many");
    // The full list is reported ahead of the second STUN server, whereas an unreadable URI is
    // still reported as such when the list is full.
    EXPECT_EQ(reasonFor("stun:c"), "there are too many");
    EXPECT_EQ(reasonFor("turns:a", "u", "p"), "turns: servers are not supported, only stun: and turn:");
}

TEST(SdpTest, SectionsInheritFromTheSessionAndSurviveBeingWritten) {
    const auto sdp = ParseSdp(
        "v=0\no=- 42 2 IN IP4 0.0.0.0\ns=-\na=group:BUNDLE v a\na=ice-ufrag:user\na=fingerprint:sha-1 00:11\n"
        "m=video 0 RTP/AVP 96\na=mid:v\na=ice-ufrag:other\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 111 9\na=mid:a\na=rtpmap:111 opus/48000/2\na=recvonly\na=unheard-of:1\n"
        "a=candidate:1 1 udp 1 127.0.0.1 5000 typ host\na=candidate:broken\n");
    ASSERT_TRUE(sdp);
    ASSERT_EQ(sdp->media.size(), 2U);
    // The video section has its own user name fragment, which wins over the session's. The audio
    // section has none and inherits "user".
    EXPECT_EQ(sdp->media[0].ice.usernameFragment, "other");

    const SdpMedia& audio = sdp->media[1];
    EXPECT_EQ(audio.ice.usernameFragment, "user");
    // Format 9 is listed in the section but has no rtpmap, so it does not appear here.
    EXPECT_THAT(audio.rtpMaps, ElementsAre(RtpAudioFormat{111, "opus", 48000, 2}));
    EXPECT_TRUE(audio.receives && !audio.sends);
    // The broken candidate and the unknown attribute are dropped without costing the section, let
    // alone the whole description.
    EXPECT_EQ(audio.candidates.size(), 1U);
    EXPECT_FALSE(audio.fingerprint) << "SHA-1 proves nothing any more";
    // Compares with the parsed form and not with the text, since what was dropped on reading
    // cannot be written again.
    EXPECT_EQ(ParseSdp(WriteSdp(*sdp)), sdp);
}

TEST(SdpTest, ASectionListsNoMoreFormatsThanThereAre) {
    std::string text = "v=0\nm=audio 9 RTP/SAVP";
    // Lists the types from 0 to 127, which are as many as RTP's seven bits can tell apart. One
    // more entry must be a repetition, and the whole text is refused.
    for (int type = 0; type < 128; ++type) text += ' ' + std::to_string(type);
    EXPECT_TRUE(ParseSdp(text));
    EXPECT_FALSE(ParseSdp(text + " 9"));
}

TEST(RtpTest, FindsThePayloadBetweenExtensionAndPaddingOrNotAtAll) {
    Bytes bytes{0xB1, 0x89, 0x12, 0x34, 0, 0, 1, 0, 0, 0, 0, 7,  // header
                0,    0,    0,    8,                             // one contributing source
                0xBE, 0xDE, 0,    1,    0, 0, 0, 0,              // an extension of one word
                'h',  'i',  0,    2};
    const auto packet = ParseRtp(bytes);
    ASSERT_TRUE(packet);
    // The last byte, 2, counts the padding including itself, so the payload ends after "hi".
    EXPECT_EQ(AsText(packet->payload), "hi");
    // Writing leaves out the contributing source, the extension and the padding, and so the first
    // byte loses the bits that announce them.
    EXPECT_THAT(WriteRtp(*packet), ElementsAre(0x80, 0x89, 0x12, 0x34, 0, 0, 1, 0, 0, 0, 0, 7, 'h', 'i'));

    // No shorter beginning may pass. Cut within the payload, the packet still announces padding,
    // but its last byte is then no valid count.
    for (std::size_t size = 0; size < bytes.size(); ++size) EXPECT_FALSE(ParseRtp(ByteView(bytes).first(size))) << size;
    // Changes the top two bits, which hold the RTP version, from 2 to 1.
    bytes[0] = 0x71;
    EXPECT_FALSE(ParseRtp(bytes));
}

TEST(RtcpTest, AReportSurvivesBeingWrittenButNotBeingCut) {
    const RtcpReport report{.ssrc = 1,
                            .sending = {{.ntpTime = 0x0102'0304'0506'0708, .timestamp = 2, .packets = 3, .bytes = 4}},
                            .receptions = {{5, 200, -6, 7, 8, 9, 10}},
                            .canonicalName = "ab"};
    const Bytes bytes = WriteRtcp(report);
    EXPECT_TRUE(IsRtcp(bytes));
    EXPECT_EQ(ParseRtcp(bytes), report);

    // The sender report takes 8 bytes of header, 20 about the sending and 24 for one reception.
    // Cut exactly there, what remains is a complete packet without the name that follows it.
    constexpr std::size_t reportAlone = 52;
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_EQ(ParseRtcp(ByteView(bytes).first(size)).has_value(), size == reportAlone) << size;
    }
    Bytes overstated = bytes;
    // Raises the count of receptions in the first byte from 1 to 2, more than the packet's length
    // has room for.
    ++overstated[0];
    EXPECT_FALSE(ParseRtcp(overstated));
}

TEST(RtpSessionTest, CountsLossAcrossTheWrapOfTheSequenceNumbers) {
    RtpSession session(1, "name");
    const RtpSession::Instant now;
    // Counted on past the wrap, 0, 1 and 4 are 65536, 65537 and 65540. From 65533 on that makes 8
    // expected and 5 received, so 3 are lost, and the 0 that came late is not one of them.
    for (const std::uint16_t number : {65533, 65535, 1, 0, 4}) session.Note({.ssrc = 2, .sequenceNumber = number}, now);
    session.Note(RtcpReport{.ssrc = 2, .sending = {{.ntpTime = 0x0000'1234'5678'0000}}}, now);

    // The lost fraction is in 256ths, 256 * 3 / 8 = 96. The report refers to the middle 32 bits of
    // the sender's NTP time, and gives the delay since then in 1/65536 seconds, so one second is
    // 65536.
    EXPECT_THAT(session.NextReport(now + 1s).receptions,
                ElementsAre(RtcpReport::Reception{2, 256 * 3 / 8, 3, 65540, 0, 0x1234'5678, 65536}));
    // The fraction covers the time since the previous report, in which nothing arrived or went
    // missing.
    EXPECT_EQ(session.NextReport(now).receptions[0].fractionLost, 0);
}

TEST(SrtpSessionTest, APeerCannotOpenSourcesWithoutEnd) {
    // One end must be the client and the other not, so that what one protects the other can open.
    SrtpSession sender({.isClient = true}), receiver({.isClient = false});
    std::uint16_t number = 0;
    const auto passes = [&](std::uint32_t ssrc) {
        // The number goes on across the sources, so the second packet of source 1 at the end is
        // not mistaken for a replay.
        Bytes packet = WriteRtp({.ssrc = ssrc, .sequenceNumber = ++number, .payload = AsBytes("sound")});
        return sender.Protect(packet) && receiver.Unprotect(packet);
    };
    for (std::uint32_t ssrc = 1; ssrc <= SrtpSession::MostSources; ++ssrc) EXPECT_TRUE(passes(ssrc));
    EXPECT_FALSE(passes(1000));
    // Sources that were accepted earlier keep working once there is no room for new ones.
    EXPECT_TRUE(passes(1));
}

}  // namespace
}  // namespace Vorn::Testing
