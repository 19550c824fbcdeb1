#pragma once

#include <openssl/ssl.h>

#include "vorn/engine/webrtc/transport/dtls_certificate.h"
#include "vorn/engine/webrtc/transport/rtc_thread.h"
#include "vorn/engine/webrtc/transport/srtp_session.h"

namespace Vorn::Engine {

/// The handshake in which two sides prove who they are and agree on the keys of their media (RFC 5764).
class DtlsSession {
public:
    /// None of these may destroy the session.
    class Observer {
    public:
        virtual void SendDtls(ByteView datagram) = 0;
        virtual void OnSecured(const SrtpKeys& keys) = 0;
        virtual void OnDtlsFailed(std::string_view reason) = 0;
        virtual void OnRemoteClosed() = 0;

    protected:
        ~Observer() = default;
    };

    /// Tells DTLS from the media that shares its port (RFC 7983).
    static bool Claims(ByteView datagram) { return !datagram.empty() && datagram[0] >= 20 && datagram[0] <= 63; }

    /// Only a remote certificate with the `expected` fingerprint is accepted.
    DtlsSession(RtcThread& thread, Observer& observer, const DtlsCertificate& certificate, DtlsFingerprint expected,
                bool beginsHandshake);
    DtlsSession(const DtlsSession&) = delete;
    DtlsSession& operator=(const DtlsSession&) = delete;

    /// Once there is a path to send on.
    void Start() { Advance(); }
    void Receive(ByteView datagram);

    /// Tells the other side that nothing more will come.
    void Close();

private:
    enum class State { Handshaking, Secured, Ended };

    static BIO_METHOD* OutputMethod();
    static int Verify(X509_STORE_CTX* store, void* self);

    void Advance();
    void Handshake();
    void Drain();
    void Retransmit();
    void Secure();
    void Fail();

    Observer& observer;
    DtlsFingerprint expected;
    CHandle<SSL, SSL_free> ssl;
    RtcTimer retransmission;
    State state = State::Handshaking;
};

}  // namespace Vorn::Engine
