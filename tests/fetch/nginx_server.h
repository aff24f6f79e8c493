// nginx from Debian, started by a test on a free loopback port with a configuration of its own
// (one process, as the current user, everything it writes in its own folder), and stopped at
// the end of the test.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "tests/maplib/test_support.h"

class NginxServer {
public:
    // Each pair serves a folder under a URL prefix ("/pub/", "/mirror/"). Fails the test (and
    // leaves running() false) when nginx does not start.
    // With a certificate and its key (PEM files), it serves HTTPS.
    struct Tls {
        std::string certificate, key;
    };
    explicit NginxServer(const std::vector<std::pair<std::string, std::string>>& folders,
                         const Tls& tls = {});
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    bool running() const { return m_pid > 0; }
    int port() const { return m_port; }
    // http://127.0.0.1:PORT (https with a certificate) followed by path.
    std::string Url(const std::string& path) const;

private:
    bool Start(const std::vector<std::pair<std::string, std::string>>& folders);

    TempDir m_dir;
    Tls m_tls;
    pid_t m_pid = -1;
    int m_port = 0;
};

// A loopback port that nothing listened on a moment ago.
int FreeLoopbackPort();
// Whether something accepts connections on the loopback port.
bool AcceptsConnections(int port);
