// Starting and stopping nginx for a test.
#include "tests/fetch/nginx_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Port and address are stored in network byte order. Port 0 asks the system to choose a free one
// when the socket is bound.
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::string Config(const std::string& dir, int port,
                   const std::vector<std::pair<std::string, std::string>>& folders,
                   const NginxServer::Tls& tls) {
    // With no daemon and no master process, the process that was spawned is the one that serves,
    // so its pid is the right one to signal and wait for. The pid file and log go into the test's
    // own folder.
    std::string config = "daemon off;\nmaster_process off;\nworker_processes 1;\npid " + dir +
                         "/nginx.pid;\nerror_log " + dir +
                         "/error.log;\nevents { worker_connections 64; }\nhttp {\n" +
                         "  access_log off;\n  default_type application/octet-stream;\n" +
                         "  types { application/json json; text/html html; }\n";
    // nginx creates these folders at its start; the built-in paths may not be writable for the
    // user who runs the tests.
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
        config += std::string("  ") + temp + "_temp_path " + dir + "/" + temp + ";\n";
    }
    config += "  server {\n    listen 127.0.0.1:" + std::to_string(port) +
              (tls.certificate.empty() ? "" : " ssl") + ";\n";
    if (!tls.certificate.empty()) {
        config += "    ssl_certificate " + tls.certificate + ";\n    ssl_certificate_key " + tls.key + ";\n";
    }
    for (const auto& [prefix, folder] : folders) {
        // alias replaces the prefix: with /pub/ and folder /x, a request for /pub/a reads /x/a.
        // The prefix must end in a slash to match the one added here.
        config += "    location " + prefix + " { alias " + folder + "/; }\n";
    }
    return config + "  }\n}\n";
}

}  // namespace

int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    // bind to port 0 picks the port and getsockname reads it back. Closing the socket frees it for
    // nginx. If either call fails the result is 0.
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(s);
    return port;
}

bool AcceptsConnections(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool accepted = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return accepted;
}

NginxServer::NginxServer(const std::vector<std::pair<std::string, std::string>>& folders, const Tls& tls)
    : m_tls(tls) {
    // Another program may take the free port first: try a few.
    for (int attempt = 0; attempt < 5 && !Start(folders); ++attempt) {}
    // EXPECT, since ASSERT cannot be used in a constructor; a test therefore asserts running()
    // itself before it goes on.
    EXPECT_TRUE(running()) << "nginx did not start; its log:\n" << ReadFile(m_dir / "error.log").value_or("");
}

NginxServer::~NginxServer() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Waits for the end, so that nginx no longer uses its folder and leaves no zombie process.
        waitpid(m_pid, nullptr, 0);
    }
}

std::string NginxServer::Url(const std::string& path) const {
    return (m_tls.certificate.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(m_port) +
           path;
}

bool NginxServer::Start(const std::vector<std::pair<std::string, std::string>>& folders) {
    // A new port for each attempt, written into the configuration before nginx starts. m_pid is
    // set only on success, and a failed attempt leaves no process behind.
    m_port = FreeLoopbackPort();
    const std::string configPath = m_dir / "nginx.conf";
    WriteFile(configPath, Config(m_dir.path(), m_port, folders, m_tls));
    const std::string prefix = m_dir.path() + "/";
    const std::string errorLog = m_dir / "error.log";
    // The array points into the strings above, which must stay alive until the spawn. The -e
    // option sends messages from before the configuration is read to the same log.
    const char* argv[] = {"nginx",          "-p", prefix.c_str(),     "-e",
                          errorLog.c_str(), "-c", configPath.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/usr/sbin/nginx", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // A successful connection is the sign that nginx is ready, so a test's first request does
        // not come too early.
        if (AcceptsConnections(m_port)) {
            m_pid = pid;
            return true;
        }
        // With WNOHANG the call returns 0 at once while nginx runs, and its pid once it has ended.
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended: the port was taken
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The 20 seconds are over: end the process and collect it before the next attempt.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return false;
}
