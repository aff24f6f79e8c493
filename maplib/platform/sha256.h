// SHA-256 from the operating system: CNG (BCrypt) on Windows, OpenSSL's libcrypto elsewhere.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Where bytes to be hashed go: the system's SHA-256 in the program, a recorder in tests.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Add(const void* data, std::size_t size) = 0;
};

// One SHA-256 computation. A failure of the system's hashing raises HashingError.
class Sha256 final : public ByteSink {
public:
    Sha256();
    ~Sha256() override;
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(const void* data, std::size_t size) override;
    // The digest of everything added; the object takes no more bytes afterwards.
    Sha256Digest Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform
