// The server: an acceptor that stops taking connections at the limit, and a connection that reads
// one request at a time under its time limits, answers it as the request handling says, and sends
// a file in pieces from the file itself, only while the file has the stamp it was listed with.
#include "cli/http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include "cli/command_support.h"
#include "cli/http_request.h"
#include "cli/text_escape.h"
#include "maplib/platform/file.h"
#include "maplib/platform/file_stamp.h"
#include "maplib/serve/request_answer.h"
#include "maplib/serve/serve_limits.h"

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using std::chrono::seconds;

const char kServerName[] = "pellorin-cli";

// The connections open now, and what to do when one ends (take connections again after a pause).
struct Gate {
    std::size_t open = 0;
    std::function<void()> resume;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, const IndexOf& indexOf, std::shared_ptr<Gate> gate)
        : m_stream(std::move(socket)), m_indexOf(indexOf), m_gate(std::move(gate)) {
        ++m_gate->open;
        beast::error_code ignored;
        const tcp::endpoint peer = m_stream.socket().remote_endpoint(ignored);
        m_peer = peer.address().to_string(ignored);
    }
    ~Connection() {
        --m_gate->open;
        if (m_gate->resume) m_gate->resume();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Start() { WaitForRequest(); }

private:
    // Waits for the first bytes of a request under the idle limit (bytes of one sent behind the
    // last are there already).
    void WaitForRequest() {
        m_parser.emplace();
        LimitRequest(*m_parser);
        if (m_buffer.size() > 0) return ReadRequest();
        m_stream.expires_after(seconds(serve::kIdleSeconds));
        m_stream.async_read_some(m_buffer.prepare(serve::kHeaderLimit),
                                 [self = shared_from_this()](beast::error_code error, std::size_t count) {
                                     if (error) return;  // closed, reset or idle too long: it ends
                                     self->m_buffer.commit(count);
                                     self->ReadRequest();
                                 });
    }

    void ReadRequest() {
        m_stream.expires_after(seconds(serve::kRequestSeconds));
        http::async_read(
            m_stream, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRequest(error); });
    }

    void OnRequest(beast::error_code error) {
        if (error) {
            // A request that is no request, too large or with a body is answered; a connection
            // closed, reset or too slow just ends.
            const bool parsing =
                error.category() == http::make_error_code(http::error::bad_target).category() &&
                error != http::error::end_of_stream && error != http::error::partial_message;
            if (!parsing) return;
            const unsigned status = StatusOfParseError(error);
            Log("(a request that was refused unread)", status);
            return SendMessage(status, "not a request that is served here", true);
        }
        const serve::Request request = RequestOf(*m_parser);
        m_index = m_indexOf(serve::AsksForIndex(request));
        const serve::Answer answer = serve::AnswerRequest(request, *m_index);
        const std::string asked = OneLine(request.method) + " " + OneLine(request.target);
        if (answer.body != serve::Answer::Body::File) Log(asked, answer.status);
        switch (answer.body) {
        case serve::Answer::Body::Message:
            return SendMessage(answer.status, answer.message, answer.status == 400, answer.headOnly);
        case serve::Answer::Body::None: {
            auto response = Response<http::empty_body>(answer.status);
            response->set(http::field::etag, m_index->etag);
            return Send(response, false);
        }
        case serve::Answer::Body::Index: return SendIndex(answer.headOnly);
        case serve::Answer::Body::File: return SendFile(*answer.file, answer.headOnly, asked);
        }
    }

    // One line on stderr for each request, unless --quiet.
    void Log(const std::string& what, unsigned status) {
        if (IsQuiet()) return;
        Report(kExitDone, m_peer + " " + what + " " + std::to_string(status));
        std::fflush(stderr);  // a redirected stderr may be buffered (Windows)
    }

    template <class Body>
    std::shared_ptr<http::response<Body>> Response(unsigned status) {
        auto response = std::make_shared<http::response<Body>>(static_cast<http::status>(status), 11);
        response->set(http::field::server, kServerName);
        response->keep_alive(m_parser->get().keep_alive());
        return response;
    }

    // A refusal with a line for people (only its length when it answers HEAD).
    void SendMessage(unsigned status, const std::string& message, bool close, bool headOnly = false) {
        const std::string text = message + "\n";
        const auto headers = [&](auto& response) {
            response->set(http::field::content_type, "text/plain; charset=utf-8");
            if (status == 405) response->set(http::field::allow, "GET, HEAD");
            if (close) response->keep_alive(false);
        };
        if (headOnly) {
            auto response = Response<http::empty_body>(status);
            headers(response);
            response->content_length(text.size());
            return Send(response, close);
        }
        auto response = Response<http::string_body>(status);
        headers(response);
        response->body() = text;
        response->prepare_payload();
        Send(response, close);
    }

    void SendIndex(bool headOnly) {
        const std::string& text = m_index->text;
        const auto headers = [&](auto& response) {
            response->set(http::field::content_type, "application/json");
            response->set(http::field::etag, m_index->etag);
            response->set(http::field::cache_control, "no-cache");
        };
        if (headOnly) {
            auto response = Response<http::empty_body>(200);
            headers(response);
            response->content_length(text.size());
            return Send(response, false);
        }
        auto response = Response<http::span_body<const char>>(200);
        headers(response);
        response->body() = http::span_body<const char>::value_type(text.data(), text.size());
        response->prepare_payload();
        Send(response, false);
    }

    // The file is opened and sent only when it is as it was listed; else the client is told to
    // ask for the index again (which lists the folder again).
    void SendFile(const serve::ServedFile& file, bool headOnly, const std::string& asked) {
        m_file = platform::File::OpenForRead(file.path, platform::File::Sharing::ReadersAndWriters);
        if (!m_file.IsOpen() || platform::StampOf(m_file) != file.stamp) {
            m_file = platform::File();
            Log(asked + " (changed since it was listed)", 404);
            return SendMessage(404, "the file changed since the index was made: ask for index.json again",
                               false, headOnly);
        }
        Log(asked, 200);
        m_fileStamp = file.stamp;
        m_left = file.stamp.size;
        if (headOnly) {
            m_file = platform::File();
            auto response = Response<http::empty_body>(200);
            response->set(http::field::content_type, "application/octet-stream");
            response->content_length(m_left);
            return Send(response, false);
        }
        m_fileResponse.emplace(http::status::ok, 11);
        m_fileResponse->set(http::field::server, kServerName);
        m_fileResponse->set(http::field::content_type, "application/octet-stream");
        m_fileResponse->content_length(m_left);
        m_fileResponse->keep_alive(m_parser->get().keep_alive());
        m_fileResponse->body().data = nullptr;
        m_fileResponse->body().more = true;
        m_fileSerializer.emplace(*m_fileResponse);
        m_piece.resize(serve::kPieceSize);
        m_stream.expires_after(seconds(serve::kWriteSeconds));
        http::async_write_header(m_stream, *m_fileSerializer,
                                 [self = shared_from_this()](beast::error_code error, std::size_t) {
                                     if (!error) self->WritePiece();
                                 });
    }

    // One piece of the file; a file that changes or ends early while it is sent ends the
    // connection, so that the client gets a short body rather than other bytes.
    void WritePiece() {
        auto& body = m_fileResponse->body();
        if (m_left == 0) {
            body.data = nullptr;
            body.more = false;
        } else {
            std::size_t count = 0;
            const std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(m_left, m_piece.size()));
            if (!m_file.Read(m_piece.data(), wanted, count) || count == 0 ||
                platform::StampOf(m_file) != m_fileStamp)
                return;
            m_left -= count;
            body.data = m_piece.data();
            body.size = count;
            body.more = true;
        }
        m_stream.expires_after(seconds(serve::kWriteSeconds));
        http::async_write(m_stream, *m_fileSerializer,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error == http::error::need_buffer) return self->WritePiece();
                              if (error) return;
                              const bool close = !self->m_fileResponse->keep_alive();
                              self->m_file = platform::File();
                              self->m_fileSerializer.reset();
                              self->m_fileResponse.reset();
                              self->Finish(close);
                          });
    }

    // Writes the answer in pieces, each under the time limit.
    template <class Body>
    void Send(const std::shared_ptr<http::response<Body>>& response, bool close) {
        auto serializer = std::make_shared<http::response_serializer<Body>>(*response);
        serializer->limit(serve::kPieceSize);
        WriteSome(response, serializer, close || !response->keep_alive());
    }

    template <class Body>
    void WriteSome(const std::shared_ptr<http::response<Body>>& response,
                   const std::shared_ptr<http::response_serializer<Body>>& serializer, bool close) {
        m_stream.expires_after(seconds(serve::kWriteSeconds));
        http::async_write_some(
            m_stream, *serializer,
            [self = shared_from_this(), response, serializer, close](beast::error_code error, std::size_t) {
                if (error) return;
                if (!serializer->is_done()) return self->WriteSome(response, serializer, close);
                self->m_index.reset();
                self->Finish(close);
            });
    }

    void Finish(bool close) {
        if (!close) return WaitForRequest();
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer{2 * serve::kHeaderLimit};  // the parser's header limit comes first
    std::optional<RequestParser> m_parser;
    const IndexOf& m_indexOf;
    std::shared_ptr<Gate> m_gate;
    std::string m_peer;
    std::shared_ptr<const serve::ServedIndex> m_index;  // the index an answer is made from
    // The file being sent.
    platform::File m_file;
    platform::FileStamp m_fileStamp;
    std::uint64_t m_left = 0;
    std::vector<char> m_piece;
    std::optional<http::response<http::buffer_body>> m_fileResponse;
    std::optional<http::response_serializer<http::buffer_body>> m_fileSerializer;
};

class Server {
public:
    Server(net::io_context& io, const IndexOf& indexOf)
        : m_acceptor(io), m_retry(io), m_indexOf(indexOf), m_gate(std::make_shared<Gate>()) {
        m_gate->resume = [this] {
            if (m_paused && m_gate->open < serve::kConnectionLimit) {
                m_paused = false;
                Accept();
            }
        };
    }
    ~Server() { m_gate->resume = nullptr; }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Empty on success, else what failed.
    std::string Listen(const tcp::endpoint& endpoint) {
        beast::error_code error;
        if (m_acceptor.open(endpoint.protocol(), error)) return "cannot open a socket: " + error.message();
#ifndef _WIN32
        // A restart may take the port its last run left waiting; on Windows the option would let a
        // second program take a port in use, so it stays off there.
        m_acceptor.set_option(net::socket_base::reuse_address(true), error);
#endif
        if (m_acceptor.bind(endpoint, error))
            return "cannot listen on " + endpoint.address().to_string() + " port " +
                   std::to_string(endpoint.port()) + ": " + error.message();
        if (m_acceptor.listen(net::socket_base::max_listen_connections, error))
            return "cannot listen: " + error.message();
        return {};
    }

    tcp::endpoint Endpoint() const {
        beast::error_code ignored;
        return m_acceptor.local_endpoint(ignored);
    }

    void Accept() {
        if (m_gate->open >= serve::kConnectionLimit) {
            m_paused = true;  // the next connection waits in the system's queue
            return;
        }
        m_acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (!m_acceptor.is_open()) return;
            if (error) {  // out of descriptors, say: a moment later
                m_retry.expires_after(std::chrono::milliseconds(100));
                m_retry.async_wait([this](beast::error_code waited) {
                    if (!waited) Accept();
                });
                return;
            }
            std::make_shared<Connection>(std::move(socket), m_indexOf, m_gate)->Start();
            Accept();
        });
    }

    void Stop() {
        m_gate->resume = nullptr;
        beast::error_code ignored;
        m_acceptor.close(ignored);
        m_retry.cancel();
    }

private:
    tcp::acceptor m_acceptor;
    net::steady_timer m_retry;
    const IndexOf& m_indexOf;
    std::shared_ptr<Gate> m_gate;
    bool m_paused = false;
};

std::string UrlOf(const tcp::endpoint& endpoint) {
    const std::string address = endpoint.address().to_string();
    return "http://" + (endpoint.address().is_v6() ? "[" + address + "]" : address) + ":" +
           std::to_string(endpoint.port()) + "/";
}

}  // namespace

int ServeHttp(const std::string& address, std::uint16_t port, const IndexOf& indexOf,
              const std::function<void(const std::string& url)>& listening) {
    beast::error_code error;
    const net::ip::address ip = net::ip::make_address(address, error);
    if (error) return Report(kExitBadUsage, OneLine(address) + " is not an IP address");
    net::io_context io(1);
    // The signals first: a Ctrl+C from the moment the URL is shown ends the server cleanly.
    net::signal_set signals(io, SIGINT, SIGTERM);
#ifdef SIGBREAK
    signals.add(SIGBREAK);
#endif
    Server server(io, indexOf);
    const std::string problem = server.Listen(tcp::endpoint(ip, port));
    if (!problem.empty()) return Report(kExitFailed, problem);
    signals.async_wait([&](beast::error_code waited, int) {
        if (waited) return;
        server.Stop();
        io.stop();
    });
    listening(UrlOf(server.Endpoint()));
    server.Accept();
    io.run();
    return kExitDone;
}
