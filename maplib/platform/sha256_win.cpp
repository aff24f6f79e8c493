// SHA-256 on Windows: CNG's BCrypt functions (Vista and later), through one algorithm handle
// opened once per process.
#include "maplib/platform/sha256.h"

#include <windows.h>
#include <bcrypt.h>

#include "maplib/platform/hashing_error.h"

namespace platform {

namespace {

// The provider, opened at the first hash and kept to the end of the process: opening it is the
// costly part, and CNG allows its use from any thread.
BCRYPT_ALG_HANDLE Provider() {
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        const NTSTATUS status = BCryptOpenAlgorithmProvider(&handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        if (status < 0) throw HashingError("BCryptOpenAlgorithmProvider", static_cast<unsigned long>(status));
        return handle;
    }();
    return provider;
}

void Check(NTSTATUS status, const char* call) {
    if (status < 0) throw HashingError(call, static_cast<unsigned long>(status));
}

}  // namespace

struct Sha256::State {
    BCRYPT_HASH_HANDLE hash = nullptr;  // owned; destroyed by ~Sha256
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {
    Check(BCryptCreateHash(Provider(), &m_state->hash, nullptr, 0, nullptr, 0, 0), "BCryptCreateHash");
}

Sha256::~Sha256() {
    if (m_state->hash != nullptr) BCryptDestroyHash(m_state->hash);
}

void Sha256::Add(const void* data, std::size_t size) {
    // BCryptHashData takes no const input, and at most a ULONG at a time.
    auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
    while (size > 0) {
        const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
        Check(BCryptHashData(m_state->hash, bytes, piece, 0), "BCryptHashData");
        bytes += piece;
        size -= piece;
    }
}

Sha256Digest Sha256::Finish() {
    Sha256Digest digest;
    Check(BCryptFinishHash(m_state->hash, digest.data(), static_cast<ULONG>(digest.size()), 0),
          "BCryptFinishHash");
    return digest;
}

}  // namespace platform
