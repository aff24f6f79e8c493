// HTTPS against nginx on loopback, with a certificate authority made for the test by openssl and
// given to the client: trusted it serves; without it, or for another address, the request fails.
#include <gtest/gtest.h>

#include <cstdlib>

#include "maplib/platform/http.h"
#include "tests/fetch/nginx_server.h"

namespace {

// openssl with its output kept out of the test's; true when it succeeded.
bool OpenSsl(const std::string& arguments) {
    // The shell's status is 0 only if openssl ran and succeeded, so a machine without openssl
    // gives false as well.
    return std::system(("openssl " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// A certificate authority and a server certificate it signed for the address.
struct Certificates {
    explicit Certificates(const std::string& address) {
        const std::string d = dir.path() + "/";
        // The signing step takes the extension from this file; it puts the address into the
        // certificate, where the client looks for it.
        WriteFile(d + "san.cnf", "subjectAltName=IP:" + address + "\n");
        // Three runs, each needing the files of the one before: the authority's key and
        // certificate, the server's key and request, then the signing. The && stops at the first
        // failure and leaves made false. With -nodes the keys have no passphrase, so nginx can
        // start unattended.
        made = OpenSsl("req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=Pellorin-Test-CA -keyout " + d +
                       "ca.key -out " + d + "ca.pem") &&
               OpenSsl("req -newkey rsa:2048 -nodes -subj /CN=" + address + " -keyout " + d +
                       "server.key -out " + d + "server.csr") &&
               OpenSsl("x509 -req -days 1 -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " + d +
                       "ca.key -CAcreateserial -extfile " + d + "san.cnf -out " + d + "server.pem");
    }
    std::string Ca() const { return dir / "ca.pem"; }
    // These are paths into dir, so the Certificates object must outlive the servers and requests
    // that use them.
    NginxServer::Tls Tls() const { return {dir / "server.pem", dir / "server.key"}; }

    TempDir dir;
    bool made = false;
};

// Appends to body, so the caller passes an empty string. An empty caFile leaves the system's
// authorities in charge.
platform::HttpResponse Get(const std::string& url, const std::string& caFile, std::string& body) {
    platform::HttpRequest request;
    request.url = url;
    request.maxBytes = 1 << 20;
    request.caFile = caFile;
    return platform::HttpGet(request, [&](const char* data, std::size_t size) {
        body.append(data, size);
        return true;
    });
}

TEST(Https, TrustsTheGivenAuthorityAndNothingElse) {
    // Each has an authority of its own. Both authorities bear the same subject name, so only their
    // keys tell them apart.
    const Certificates loopback("127.0.0.1"), other("127.0.0.2");
    ASSERT_TRUE(loopback.made && other.made);
    TempDir site;
    WriteFile(site / "index.json", "{\"schema\": 1, \"maps\": []}");
    NginxServer nginx({{"/maps/", site.path()}}, loopback.Tls());
    ASSERT_TRUE(nginx.running());
    // Over plain http the checks below would say nothing about certificates.
    ASSERT_EQ(nginx.Url("/").rfind("https://", 0), 0u);

    std::string body;
    const platform::HttpResponse trusted = Get(nginx.Url("/maps/index.json"), loopback.Ca(), body);
    ASSERT_EQ(trusted.kind, platform::HttpResponse::Body) << trusted.problem;
    EXPECT_EQ(body, "{\"schema\": 1, \"maps\": []}");

    struct Untrusted {
        const char* what;
        std::string caFile;
    };
    for (const Untrusted& u :
         {Untrusted{"the system's authorities", ""}, Untrusted{"another authority", other.Ca()}}) {
        SCOPED_TRACE(u.what);
        std::string none;
        const platform::HttpResponse refused = Get(nginx.Url("/maps/index.json"), u.caFile, none);
        EXPECT_EQ(refused.kind, platform::HttpResponse::Failed);
        // The wording differs with the kind of refusal, so only the word is looked for.
        EXPECT_NE(refused.problem.find("certificate"), std::string::npos) << refused.problem;
        EXPECT_EQ(none, "");
    }

    NginxServer misnamed({{"/maps/", site.path()}}, other.Tls());  // a certificate for 127.0.0.2
    ASSERT_TRUE(misnamed.running());
    std::string none;
    const platform::HttpResponse wrongName = Get(misnamed.Url("/maps/index.json"), other.Ca(), none);
    EXPECT_EQ(wrongName.kind, platform::HttpResponse::Failed);
    EXPECT_NE(wrongName.problem.find("127.0.0.1"), std::string::npos) << wrongName.problem;
}

}  // namespace
