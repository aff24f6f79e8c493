// The fault server: one thread accepts, one thread answers each connection.
#include "tests/fetch/fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// send may take only part of the bytes, so the loop continues from what was accepted. MSG_NOSIGNAL
// turns a client that has hung up into an error return; without it SIGPIPE would end the whole
// test process. A failure just ends the sending, since clients may well leave early.
void SendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// The path of the request's first line, or nothing when the head does not come.
std::string RequestPath(int connection) {
    // Each recv waits at most 5 seconds, so a client that connects and stays silent cannot block
    // the destructor's join for good.
    timeval timeout{5, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string head;
    char buffer[1024];
    // The whole head is searched each time because the blank line may be split between two reads.
    // The size is checked before a read, so the head can reach 8191 + 1024 = 9215 bytes.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return std::string();
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = head.find(' ');
    // For "GET /a HTTP/1.1" start is 3 and end is 6, which gives the 2 characters "/a". With no
    // space at all, start + 1 wraps to 0, the second search fails too, and the path is empty.
    const std::size_t end = head.find(' ', start + 1);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                  : head.substr(start + 1, end - start - 1);
}

// Every field passed in must bring its own line end; the last one added here is the blank line
// that closes the head.
std::string Head(const char* status, const std::string& fields) {
    return std::string("HTTP/1.1 ") + status + "\r\nConnection: close\r\n" + fields + "\r\n";
}

std::string Length(std::size_t size) { return "Content-Length: " + std::to_string(size) + "\r\n"; }

}  // namespace

FaultServer::FaultServer() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one and getsockname reads it back for Url.
    // Servers running side by side therefore do not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(m_listener, 16) == 0 &&
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        m_port = ntohs(address.sin_port);
    }
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() {
    {
        // The flag is set under the mutex so that a stalled Respond cannot miss it between testing
        // its condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    shutdown(m_listener, SHUT_RDWR);  // wakes the accepting thread
    // The acceptor is joined before the connections because it is the thread that adds to
    // m_connections; afterwards the vector can be walked without the lock. Holding the mutex here
    // would deadlock, as Respond needs it.
    m_acceptor.join();
    close(m_listener);
    for (std::thread& connection : m_connections) connection.join();
}

void FaultServer::Set(const std::string& path, Fault fault, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[path] = {fault, body};
}

void FaultServer::SetPrefix(const std::string& prefix, Fault fault, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prefixAnswers[prefix] = {fault, body};
}

std::string FaultServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int FaultServer::Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Indexing adds a zero entry for a path not asked for yet, so this method cannot be const.
    return m_requests[path];
}

void FaultServer::AcceptLoop() {
    for (;;) {
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0) return;
        // The stop check and the new thread's entry share one lock, so a connection accepted after
        // stopping began is closed instead of getting a thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            close(connection);
            return;
        }
        m_connections.emplace_back([this, connection] { Respond(connection); });
    }
}

void FaultServer::Respond(int connection) {
    const std::string path = RequestPath(connection);
    struct Answer answer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before any answer is sent, so a client that has its answer finds its request in
        // Requests. A request whose head never came counts under the empty path.
        ++m_requests[path];
        const auto found = m_answers.find(path);
        if (found != m_answers.end()) {
            answer = found->second;
        } else {
            // Prefixes are tried only when no exact path matches. The loop does not stop at a
            // match, so the last matching prefix in the container's order wins.
            for (const auto& [prefix, prefixAnswer] : m_prefixAnswers) {
                if (path.compare(0, prefix.size(), prefix) == 0) answer = prefixAnswer;
            }
        }
    }
    const std::string& body = answer.body;
    // At most 16 bytes; a body no longer than that goes out whole, so Stall and Reset cut the
    // content short only for longer ones.
    const std::string part = body.substr(0, 16);
    switch (answer.fault) {
    case Fault::Serve: SendAll(connection, Head("200 OK", Length(body.size())) + body); break;
    case Fault::Html: {
        const std::string page = "<!DOCTYPE html><html><body>Download starts soon</body></html>";
        SendAll(connection, Head("200 OK", "Content-Type: text/html\r\n" + Length(page.size())) + page);
        break;
    }
    case Fault::Short:
        // A 100-byte body is declared as 100, but 50 bytes are sent before the connection closes.
        SendAll(connection, Head("200 OK", Length(body.size())) + body.substr(0, body.size() / 2));
        break;
    case Fault::Stall: {
        SendAll(connection, Head("200 OK", Length(body.size())) + part);
        std::unique_lock<std::mutex> lock(m_mutex);
        // Holds the connection open until the destructor runs, so the client has to give up by
        // itself. Waiting releases the mutex, and other connections are still answered.
        m_stopped.wait(lock, [this] { return m_stopping.load(); });
        break;
    }
    case Fault::Reset: {
        SendAll(connection, Head("200 OK", Length(body.size())) + part);
        const linger abort{1, 0};  // closing with a zero linger time sends a reset
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        break;
    }
    // Without a Content-Length only the closing of the connection marks the end of the body.
    case Fault::Undeclared: SendAll(connection, Head("200 OK", "") + body); break;
    case Fault::RedirectLoop:
        // Points back at the requested path, so each redirect followed raises that path's count by
        // one.
        SendAll(connection, Head("302 Found", "Location: " + path + "\r\n" + Length(0)));
        break;
    case Fault::RedirectFile:
        SendAll(connection, Head("302 Found", "Location: file:///etc/passwd\r\n" + Length(0)));
        break;
    case Fault::Status404: SendAll(connection, Head("404 Not Found", Length(9)) + "not found"); break;
    }
    close(connection);
}
