/*
 * Feeds received datagrams to OpenSSL through a memory BIO and hands what OpenSSL writes straight
 * to the observer through a BIO of its own kind. Start, Receive and the retransmission timer all
 * lead to Advance, which runs the handshake or the reading that the state calls for and then sets
 * the timer anew. A finished handshake yields the SRTP keys; a failure or a farewell from either
 * side ends the session.
 */
#include "vorn/engine/webrtc/transport/dtls_session.h"

#include <openssl/err.h>

namespace Vorn::Engine {
namespace {

constexpr long LargestDatagram = 1200;

/// In microseconds. The usual second would make every lost packet a long silence.
unsigned NextTimeout(SSL*, unsigned previous) {
    // Waits of 100, 200, 400, 800 and 1600 ms, then 3000 ms from there on, since 3200 is over the
    // cap.
    return previous == 0 ? 100'000 : std::min(2 * previous, 3'000'000U);
}

void Require(bool succeeded) {
    if (!succeeded) throw std::runtime_error("DTLS could not be set up.");
}

}  // namespace

DtlsSession::DtlsSession(RtcThread& thread, Observer& observer, const DtlsCertificate& certificate,
                         DtlsFingerprint expected, bool beginsHandshake)
    : observer(observer), expected(std::move(expected)), retransmission(thread, [this] { Retransmit(); }) {
    const CHandle<SSL_CTX, SSL_CTX_free> context(SSL_CTX_new(DTLS_method()));
    // The last call returns 0 when it succeeds, unlike the others, hence the comparison.
    Require(context && SSL_CTX_set_min_proto_version(context.get(), DTLS1_2_VERSION) &&
            SSL_CTX_set_cipher_list(context.get(), "ECDHE+AESGCM:ECDHE+CHACHA20") &&
            SSL_CTX_use_certificate(context.get(), certificate.Certificate()) &&
            SSL_CTX_use_PrivateKey(context.get(), certificate.Key()) &&
            SSL_CTX_set_tlsext_use_srtp(context.get(), SrtpSession::Profile) == 0);
    SSL_CTX_set_options(context.get(), SSL_OP_NO_QUERY_MTU | SSL_OP_NO_TICKET | SSL_OP_NO_RENEGOTIATION);
    // Makes the accepting side ask for a certificate too, and fail the handshake when none comes;
    // otherwise Verify would not run there.
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    SSL_CTX_set_cert_verify_callback(context.get(), Verify, this);

    ssl.reset(SSL_new(context.get()));
    Require(ssl != nullptr);
    SSL_set_bio(ssl.get(), BIO_new(BIO_s_mem()), BIO_new(OutputMethod()));
    Require(SSL_get_rbio(ssl.get()) && SSL_get_wbio(ssl.get()));
    BIO_set_data(SSL_get_wbio(ssl.get()), &observer);
    SSL_set_mtu(ssl.get(), LargestDatagram);
    DTLS_set_timer_cb(ssl.get(), NextTimeout);
    (beginsHandshake ? SSL_set_connect_state : SSL_set_accept_state)(ssl.get());
}

void DtlsSession::Receive(ByteView datagram) {
    BIO* input = SSL_get_rbio(ssl.get());
    BIO_write(input, datagram.data(), static_cast<int>(datagram.size()));
    // The observer is called from inside Advance, and `input` is used after it, which is why those
    // calls must not destroy the session.
    Advance();
    BIO_reset(input);  // What is left must not run into the next datagram.
}

void DtlsSession::Close() {
    if (state == State::Secured) SSL_shutdown(ssl.get());
    state = State::Ended;
}

/// A memory buffer would lose the bounds of the datagrams, so each write is sent as it is made.
BIO_METHOD* DtlsSession::OutputMethod() {
    static const auto method = [] {
        CHandle<BIO_METHOD, BIO_meth_free> made(BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "datagrams"));
        Require(made != nullptr);
        // OpenSSL flushes after a flight and takes anything but a positive answer for a failure.
        BIO_meth_set_ctrl(made.get(), [](BIO*, int command, long, void*) -> long { return command == BIO_CTRL_FLUSH; });
        BIO_meth_set_write(made.get(), [](BIO* output, const char* data, int size) {
            static_cast<Observer*>(BIO_get_data(output))->SendDtls(AsBytes({data, static_cast<std::size_t>(size)}));
            return size;
        });
        return made;
    }();
    return method.get();
}

int DtlsSession::Verify(X509_STORE_CTX* store, void* self) {
    const DtlsFingerprint& expected = static_cast<DtlsSession*>(self)->expected;
    if (FingerprintOf(*X509_STORE_CTX_get0_cert(store), expected.algorithm) == expected) return 1;
    // Fail looks for this very code to tell a wrong certificate from other failures.
    X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
    return 0;
}

void DtlsSession::Advance() {
    ERR_clear_error();  // The thread's other sessions leave theirs behind.
    if (state == State::Handshaking) Handshake();
    // Not an alternative to the line above: a handshake that has just finished goes on to read
    // what is left of the same datagram.
    if (state == State::Secured) Drain();

    timeval wait{};
    if (state == State::Handshaking && DTLSv1_get_timeout(ssl.get(), &wait)) {
        using namespace std::chrono;
        // Rounded up, so 99,400 microseconds become 100 ms: a timer that ran early would find
        // nothing due yet.
        retransmission.Start(ceil<milliseconds>(seconds(wait.tv_sec) + microseconds(wait.tv_usec)));
    } else {
        retransmission.Stop();
    }
}

void DtlsSession::Handshake() {
    const int result = SSL_do_handshake(ssl.get());
    if (result == 1) {
        Secure();
    } else if (SSL_get_error(ssl.get(), result) != SSL_ERROR_WANT_READ) {
        Fail();
    }
}

/// No data is expected, but reading is what answers a repeated last flight and notices a farewell.
void DtlsSession::Drain() {
    std::array<char, LargestDatagram> ignored;
    int result = 1;
    while (result > 0) result = SSL_read(ssl.get(), ignored.data(), ignored.size());

    const int error = SSL_get_error(ssl.get(), result);
    if (error == SSL_ERROR_ZERO_RETURN) {
        state = State::Ended;
        observer.OnRemoteClosed();
    } else if (error != SSL_ERROR_WANT_READ) {
        Fail();
    }
}

void DtlsSession::Retransmit() {
    ERR_clear_error();
    // After a failure the state is Ended, so Advance merely stops the timer.
    if (DTLSv1_handle_timeout(ssl.get()) < 0) Fail();
    Advance();
}

void DtlsSession::Secure() {
    constexpr std::string_view label = "EXTRACTOR-dtls_srtp";
    SrtpKeys keys{.isClient = !SSL_is_server(ssl.get())};
    // A handshake can succeed without an SRTP profile, as the extension is optional. The error
    // queue is then empty, and Fail falls back on its own words.
    if (!SSL_get_selected_srtp_profile(ssl.get()) ||
        SSL_export_keying_material(ssl.get(), keys.material.data(), keys.material.size(), label.data(), label.size(),
                                   nullptr, 0, 0) != 1) {
        return Fail();
    }
    state = State::Secured;
    observer.OnSecured(keys);
}

void DtlsSession::Fail() {
    state = State::Ended;
    if (SSL_get_verify_result(ssl.get()) == X509_V_ERR_CERT_REJECTED) {
        return observer.OnDtlsFailed("the remote certificate does not match its fingerprint");
    }
    const char* reason = ERR_reason_error_string(ERR_peek_error());
    observer.OnDtlsFailed(reason ? reason : "no keys were agreed on");
}

}  // namespace Vorn::Engine
