// HTTP GET from the system: libcurl natively, WinHTTP on Windows. Only http and https, at most
// kRedirectLimit redirects and only to those schemes; a stall, a reset, an HTTP error or a body
// longer than allowed fails the request with a text that says which.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

constexpr long kRedirectLimit = 3;

struct HttpRequest {
    std::string url;
    std::string ifNoneMatch;     // an ETag: the request is conditional when it is not empty
    std::uint64_t maxBytes = 0;  // a longer body fails the request
    unsigned stallSeconds = 30;  // this long without a byte fails the request
    std::string caFile;          // certificate authorities to trust instead of the system's (tests)
    // Set by another thread: the transfer stops within a moment and fails as cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

constexpr const char* kCancelledText = "the download was cancelled";

struct HttpResponse {
    enum Kind { Body, NotModified, Failed };
    Kind kind = Failed;
    long status = 0;   // the final response's status, 0 when none came
    std::string etag;  // of a response with a body, as the server gave it
    std::string contentType;
    std::uint64_t bytes = 0;  // body bytes handed to the sink
    std::string problem;      // Failed: what went wrong, for people
    bool cancelled = false;   // Failed because the request's cancel flag was set
};

// Called with each piece of the body in order; false stops the transfer, which then fails.
using HttpBodySink = std::function<bool(const char* data, std::size_t size)>;

// Only a 200 response hands its body to the sink; 304 to a conditional request is NotModified.
HttpResponse HttpGet(const HttpRequest& request, const HttpBodySink& sink);

}  // namespace platform
