/*
 * Makes a P-256 key and a certificate signed with it, and computes the digests by which peers
 * recognise certificates. The constructor completes both or throws, so an object that exists has a
 * matching pair.
 */
#include "vorn/engine/webrtc/transport/dtls_certificate.h"

#include <limits>

#include <openssl/ec.h>

#include "vorn/engine/core/data/random.h"

namespace Vorn::Engine {
namespace {

// In seconds, as `X509_gmtime_adj` takes them. The certificate holds from a day ago, which
// tolerates a peer whose clock is behind, until 30 days from now.
constexpr long Day = 24 * 60 * 60;

// The steps stop at the first failure. The name must be filled in before it is copied as the
// issuer, and signing comes last because it covers the other fields.
bool SignItself(X509* certificate, EVP_PKEY* key) {
    const ByteView commonName = AsBytes("WebRTC");
    X509_NAME* name = X509_get_subject_name(certificate);
    const int serialNumber = Random::Integer(1, std::numeric_limits<int>::max());
    return X509_set_version(certificate, X509_VERSION_3) &&
           ASN1_INTEGER_set(X509_get_serialNumber(certificate), serialNumber) &&
           X509_gmtime_adj(X509_getm_notBefore(certificate), -Day) &&
           X509_gmtime_adj(X509_getm_notAfter(certificate), 30 * Day) &&
           X509_NAME_add_entry_by_NID(name, NID_commonName, MBSTRING_ASC, commonName.data(), commonName.size(), -1,
                                      0) &&
           X509_set_issuer_name(certificate, name) && X509_set_pubkey(certificate, key) &&
           X509_sign(certificate, key, EVP_sha256());
}

}  // namespace

DtlsCertificate::DtlsCertificate() : key(EVP_EC_gen("P-256")), certificate(X509_new()) {
    if (!key || !certificate || !SignItself(certificate.get(), key.get())) {
        throw std::runtime_error("A certificate could not be made.");
    }
}

DtlsFingerprint DtlsCertificate::Fingerprint() const {
    return FingerprintOf(*certificate, "sha-256");
}

DtlsFingerprint FingerprintOf(const X509& certificate, const std::string& algorithm) {
    const CHandle<EVP_MD, EVP_MD_free> method(EVP_MD_fetch(nullptr, algorithm.c_str(), nullptr));
    // Room for the longest digest, cut down afterwards: 32 bytes remain for "sha-256". After a
    // failure none remain, which equals no fingerprint that `ParseSdp` accepts.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    const bool computed = method && X509_digest(&certificate, method.get(), digest.data(), &size);
    digest.resize(computed ? size : 0);
    return {algorithm, std::move(digest)};
}

}  // namespace Vorn::Engine
