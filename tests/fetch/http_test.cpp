// HTTP from the system against real servers on loopback: nginx for what a web server does
// (bodies, ETags, conditional requests), the fault server for what goes wrong.
#include <gtest/gtest.h>

#include <atomic>

#include "maplib/platform/http.h"
#include "tests/fetch/fault_server.h"
#include "tests/fetch/nginx_server.h"

namespace {

using platform::HttpGet;
using platform::HttpRequest;
using platform::HttpResponse;
using Fault = FaultServer::Fault;

// A response together with the bytes that reached the callback, so that a test can check what was
// handed over even when the request failed.
struct Got {
    HttpResponse response;
    std::string body;
};

// maxBytes is the largest body allowed, and a body of exactly that size is accepted. The stall
// limit of 2 seconds is part of a text expected below. The callback appends each piece as it
// comes, so what arrived before a failure stays in body.
Got Get(const std::string& url, std::uint64_t maxBytes, const std::string& etag = std::string()) {
    HttpRequest request;
    request.url = url;
    request.maxBytes = maxBytes;
    request.ifNoneMatch = etag;
    request.stallSeconds = 2;
    Got got;
    got.response = HttpGet(request, [&](const char* data, std::size_t size) {
        got.body.append(data, size);
        return true;
    });
    return got;
}

const std::string kBody = [] {
    std::string body;
    // The low byte of i * 7 repeats every 256 bytes; i / 256 raises it by one for each block, so
    // byte 0 is 0 and byte 256 is 1. A piece that is lost or repeated thus changes the body. The
    // size, 50000, gives the 49999 and 49990 in the texts below.
    for (int i = 0; i < 50000; ++i) body += static_cast<char>(i * 7 + i / 256);
    return body;
}();

TEST(Http, GetsFilesAndRevalidatesThemByETagFromNginx) {
    TempDir site;
    WriteFile(site / "index.json", "{\"schema\": 1}");
    WriteFile(site / "map.bin", kBody);
    NginxServer nginx({{"/pub/", site.path()}});
    ASSERT_TRUE(nginx.running());

    const Got file = Get(nginx.Url("/pub/map.bin"), kBody.size());
    ASSERT_EQ(file.response.kind, HttpResponse::Body) << file.response.problem;
    EXPECT_EQ(file.response.status, 200);
    EXPECT_EQ(file.body, kBody);
    EXPECT_EQ(file.response.bytes, kBody.size());

    const Got index = Get(nginx.Url("/pub/index.json"), 1000);
    ASSERT_EQ(index.response.kind, HttpResponse::Body) << index.response.problem;
    EXPECT_EQ(index.response.contentType, "application/json");
    // ASSERT, because the requests that follow send this tag back and would show nothing with an
    // empty one.
    ASSERT_FALSE(index.response.etag.empty());

    // The file has not changed, so nginx answers 304: a kind of its own, not a failure, and
    // without a body.
    const Got unchanged = Get(nginx.Url("/pub/index.json"), 1000, index.response.etag);
    EXPECT_EQ(unchanged.response.kind, HttpResponse::NotModified) << unchanged.response.problem;
    EXPECT_EQ(unchanged.body, "");

    // nginx makes its ETag from the file's time and size. The text grows from 13 to 25 bytes, so
    // the tag changes even if both writes fall within the same second.
    WriteFile(site / "index.json", "{\"schema\": 1, \"maps\": []}");
    const Got changed = Get(nginx.Url("/pub/index.json"), 1000, index.response.etag);
    ASSERT_EQ(changed.response.kind, HttpResponse::Body) << changed.response.problem;
    EXPECT_EQ(changed.body, "{\"schema\": 1, \"maps\": []}");
    EXPECT_NE(changed.response.etag, index.response.etag);

    const Got missing = Get(nginx.Url("/pub/nothing.bin"), 1000);
    EXPECT_EQ(missing.response.kind, HttpResponse::Failed);
    EXPECT_EQ(missing.response.problem, "the server answered 404");
    // The server's error page is not passed to the callback, so a caller that writes what it
    // receives does not store it.
    EXPECT_EQ(missing.body, "");

    // One byte below the file's size. The declared length is enough to refuse it, so no byte
    // reaches the callback.
    const Got tooLarge = Get(nginx.Url("/pub/map.bin"), kBody.size() - 1);
    EXPECT_EQ(tooLarge.response.kind, HttpResponse::Failed);
    EXPECT_EQ(tooLarge.response.problem, "the server declares a body longer than 49999 bytes");
    EXPECT_EQ(tooLarge.body, "");
}

// One request to the fault server: the answer to give, the limit to ask with and the expected
// outcome.
struct FaultCase {
    const char* what;
    Fault fault;
    std::uint64_t maxBytes;
    const char* problem;  // the start of the text; empty: the request succeeds
};

TEST(Http, FailsEachFaultWithATextThatSaysWhich) {
    const FaultCase cases[] = {
        {"served", Fault::Serve, kBody.size(), ""},
        {"a short body", Fault::Short, kBody.size(), "the connection closed before the whole body came"},
        {"a stall", Fault::Stall, kBody.size(), "no data came for 2 seconds"},
        {"a reset", Fault::Reset, kBody.size(), "Recv failure"},
        {"a body longer than allowed, undeclared", Fault::Undeclared, kBody.size() - 10,
         "the body is longer than 49990 bytes"},
        {"a body longer than allowed, declared", Fault::Serve, kBody.size() - 10,
         "the server declares a body longer than 49990 bytes"},
        {"a redirect loop", Fault::RedirectLoop, kBody.size(), "more than 3 redirects"},
        {"a redirect to file:", Fault::RedirectFile, kBody.size(),
         "a URL or a redirect to a scheme other than http or https"},
        {"an HTTP error", Fault::Status404, kBody.size(), "the server answered 404"},
    };
    FaultServer server;
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is the row's position in the table: the first row is /0 and the redirect loop
        // /6. The request count after the loop depends on that, so a row added before the redirect
        // loop moves it.
        const std::string path = "/" + std::to_string(&c - cases);
        server.Set(path, c.fault, kBody);
        const Got got = Get(server.Url(path), c.maxBytes);
        if (*c.problem == '\0') {
            ASSERT_EQ(got.response.kind, HttpResponse::Body) << got.response.problem;
            EXPECT_EQ(got.body, kBody);
            continue;
        }
        EXPECT_EQ(got.response.kind, HttpResponse::Failed);
        EXPECT_EQ(got.response.problem.rfind(c.problem, 0), 0u) << got.response.problem;
        // Even when no length was declared, the callback does not get more than the limit before
        // the request fails.
        EXPECT_LE(got.body.size(), c.maxBytes);
        // bytes counts what was handed over, on a failed request as well.
        EXPECT_EQ(got.response.bytes, got.body.size());
    }
    EXPECT_EQ(server.Requests("/6"), 4);  // the loop: the request and three redirects, then no more
}

TEST(Http, StopsAStalledTransferWhenCancelled) {
    FaultServer server;
    server.Set("/stall", Fault::Stall, kBody);
    std::atomic<bool> cancel{false};
    HttpRequest request;
    request.url = server.Url("/stall");
    request.maxBytes = kBody.size();
    request.stallSeconds = 300;  // far beyond the test's time: only the flag can end it
    request.cancel = &cancel;
    std::string body;
    const HttpResponse response = HttpGet(request, [&](const char* data, std::size_t size) {
        body.append(data, size);
        // Setting the flag inside the callback makes sure the cancel comes in the middle of the
        // body, and not before the connection is made.
        cancel = true;  // once the body has begun; the server then sends nothing more
        return true;
    });
    EXPECT_EQ(response.kind, HttpResponse::Failed);
    EXPECT_TRUE(response.cancelled);
    EXPECT_EQ(response.problem, platform::kCancelledText);
    // Both bounds are needed: some bytes did arrive, and the body was cut off before its end.
    EXPECT_FALSE(body.empty());
    EXPECT_LT(body.size(), kBody.size());
}

TEST(Http, RefusesSchemesOtherThanHttpAndHttps) {
    // The same text as for a redirect to such a scheme, so a direct URL and a redirect are refused
    // alike.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        const Got got = Get(url, 1 << 20);
        EXPECT_EQ(got.response.kind, HttpResponse::Failed);
        EXPECT_EQ(got.response.problem, "a URL or a redirect to a scheme other than http or https");
        EXPECT_EQ(got.body, "");
    }
}

TEST(Http, HtmlPageWithStatus200SaysItsType) {
    FaultServer server;
    // At this level an HTML page with status 200 is an ordinary body. The content type is passed
    // on so that the caller can refuse the page, as the map fetcher does.
    server.Set("/map.bin", Fault::Html);
    const Got got = Get(server.Url("/map.bin"), 1 << 20);
    ASSERT_EQ(got.response.kind, HttpResponse::Body) << got.response.problem;
    EXPECT_EQ(got.response.contentType, "text/html");
}

}  // namespace
