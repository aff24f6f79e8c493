// serve's HTTP server: Boost.Beast on Boost.Asio, on one thread, with bounded connections, request
// sizes and times. Only what the request handling (maplib/serve) answers is sent.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "maplib/serve/served_index.h"

// The index to answer from: fresh, the folder listed again now, or as it was last made.
using IndexOf = std::function<std::shared_ptr<const serve::ServedIndex>(bool fresh)>;

// Listens on the address and port (0: one the system picks), calls listening with the URL it
// serves, and answers requests until Ctrl+C (SIGINT or SIGTERM; on Windows the console's Ctrl+C and
// Ctrl+Break). Returns the exit code; a failure to listen is reported.
int ServeHttp(const std::string& address, std::uint16_t port, const IndexOf& indexOf,
              const std::function<void(const std::string& url)>& listening);
