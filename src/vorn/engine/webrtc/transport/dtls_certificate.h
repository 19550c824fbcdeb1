#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "vorn/engine/core/data/c_handle.h"
#include "vorn/engine/webrtc/formats/sdp.h"

namespace Vorn::Engine {

/// A new key with a self-signed certificate. Nobody vouches for it: the other side knows it by its fingerprint.
class DtlsCertificate {
public:
    /// Throws `std::runtime_error` if it cannot be made.
    DtlsCertificate();

    DtlsFingerprint Fingerprint() const;

    EVP_PKEY* Key() const { return key.get(); }
    X509* Certificate() const { return certificate.get(); }

private:
    CHandle<EVP_PKEY, EVP_PKEY_free> key;
    CHandle<X509, X509_free> certificate;
};

/// The digest is empty for an algorithm that is unknown.
DtlsFingerprint FingerprintOf(const X509& certificate, const std::string& algorithm);

}  // namespace Vorn::Engine
