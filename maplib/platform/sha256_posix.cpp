// SHA-256 outside Windows: OpenSSL's libcrypto (EVP digests).
#include "maplib/platform/sha256.h"

#include <openssl/evp.h>

#include "maplib/platform/hashing_error.h"

namespace platform {

// Each Sha256 owns one libcrypto digest context through this struct: the constructor prepares it,
// Add feeds it, Finish closes the computation, and a call that does not return 1 becomes a
// HashingError.
struct Sha256::State {
    EVP_MD_CTX* context = nullptr;  // owned; freed by ~Sha256
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {
    m_state->context = EVP_MD_CTX_new();
    if (m_state->context == nullptr || EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr) != 1) {
        // A constructor that throws gets no destructor call, so the context is freed here;
        // EVP_MD_CTX_free accepts null.
        EVP_MD_CTX_free(m_state->context);
        throw HashingError("EVP_DigestInit_ex", 0);
    }
}

Sha256::~Sha256() { EVP_MD_CTX_free(m_state->context); }

void Sha256::Add(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(m_state->context, data, size) != 1) throw HashingError("EVP_DigestUpdate", 0);
}

Sha256Digest Sha256::Finish() {
    Sha256Digest digest;
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_state->context, digest.data(), &length) != 1 || length != digest.size())
        throw HashingError("EVP_DigestFinal_ex", 0);
    return digest;
}

}  // namespace platform
