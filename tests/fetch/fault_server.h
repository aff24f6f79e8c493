// A small HTTP server of the tests' own, on a loopback port, for what nginx will not do: each path
// answers with one fault (wrong bytes, an HTML page with status 200, a short body, a stall, a
// reset, a body longer than declared, a redirect loop, a redirect to file:).
#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FaultServer {
public:
    enum class Fault {
        Serve,         // 200 with the body and its length
        Html,          // 200 with an HTML page, text/html
        Short,         // declares the body's length, sends half of it and closes
        Stall,         // sends the headers and a few bytes, then nothing until the server stops
        Reset,         // sends the headers and a few bytes, then resets the connection
        Undeclared,    // sends the body without a length, and ends it by closing
        RedirectLoop,  // 302 to itself
        RedirectFile,  // 302 to file:///etc/passwd
        Status404,     // 404 with a small page
    };

    FaultServer();
    ~FaultServer();  // stops: ends the stalls, closes the port, joins every thread
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // What a path answers; the body is what Serve, Short, Stall, Reset and Undeclared send of it.
    void Set(const std::string& path, Fault fault, const std::string& body = std::string());
    // The same for every path that begins with prefix and has no answer of its own.
    void SetPrefix(const std::string& prefix, Fault fault, const std::string& body = std::string());
    int port() const { return m_port; }
    std::string Url(const std::string& path) const;
    // How many requests have come for the path.
    int Requests(const std::string& path);

private:
    struct Answer {
        Fault fault = Fault::Status404;
        std::string body;
    };
    void AcceptLoop();
    void Respond(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::map<std::string, struct Answer> m_answers;
    std::map<std::string, struct Answer> m_prefixAnswers;
    std::map<std::string, int> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};
