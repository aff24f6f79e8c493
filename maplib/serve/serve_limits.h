// What serve allows a client: the limits the server and its fuzz target both apply.
#pragma once
#include <cstddef>
#include <cstdint>

namespace serve {

// The port serve listens on unless told another.
constexpr std::uint16_t kDefaultPort = 8642;
// Connections served at once; more wait in the system's queue until one ends.
constexpr std::size_t kConnectionLimit = 16;
// The request line and headers together; a longer request is answered 431 and closed.
constexpr std::uint32_t kHeaderLimit = 8 * 1024;
// A request carries no body: one that declares or sends any is answered 413 and closed.
constexpr std::uint64_t kBodyLimit = 0;
// A connection that sends nothing for this long is closed (also between its requests).
constexpr int kIdleSeconds = 15;
// A request must have come whole this long after its first bytes.
constexpr int kRequestSeconds = 10;
// A piece of an answer must be taken by the client within this time.
constexpr int kWriteSeconds = 30;
// Bytes of a file read and sent at a time.
constexpr std::size_t kPieceSize = 128 * 1024;

}  // namespace serve
