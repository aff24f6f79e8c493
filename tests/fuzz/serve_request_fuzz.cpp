// libFuzzer target for serve's request handling: every input is what a client sends, parsed by
// Beast's request parser with serve's limits, then answered as serve answers it. It must never
// crash, never refuse with a status serve does not use, and never answer with a file that is not
// in the index's table, nor with another file than the one whose hash the target names.
#include <boost/asio/buffer.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "cli/http_request.h"
#include "maplib/serve/request_answer.h"

namespace {

namespace http = boost::beast::http;

void Require(bool condition) {
    if (!condition) abort();
}

// Two listed files; the seeds name the first.
const serve::ServedIndex& Index() {
    static const serve::ServedIndex index = [] {
        serve::ServedIndex made;
        made.text = "{\"schema\": 1, \"maps\": []}\n";
        made.etag = "\"5631318da209df5b421377ab68834e67bded4a753a3862eba8b81f7f9fd77943\"";
        made.files["977e02c6802aed4cbf3021b6dcf13ff8f08f0fe8f191d52c50077d5a178ae344"] = {"/maps/canyon.ini",
                                                                                          {}};
        made.files["5085564ee025f2f25159083fdc2fca0613afd7230cbb58e426af5704b48af8c0"] = {"/maps/canyon.bin",
                                                                                          {}};
        return made;
    }();
    return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RequestParser parser;
    LimitRequest(parser);
    boost::beast::error_code error;
    const std::size_t used = parser.put(boost::asio::buffer(data, size), error);
    Require(used <= size);
    if (error == http::error::need_more) return 0;  // the server would wait for the rest, or time out
    if (error) {
        const unsigned status = StatusOfParseError(error);
        Require(status == 400 || status == 413 || status == 431);
        return 0;
    }
    Require(parser.is_header_done());
    const serve::Request request = RequestOf(parser);
    const serve::Answer answer = serve::AnswerRequest(request, Index());
    static const std::set<unsigned> statuses = {200, 304, 400, 404, 405};
    Require(statuses.count(answer.status) == 1);
    const bool reading = request.method == "GET" || request.method == "HEAD";
    Require(answer.status == 405 || reading);
    Require(serve::AsksForIndex(request) == (reading && request.target == "/index.json"));
    switch (answer.body) {
    case serve::Answer::Body::File: {
        Require(answer.status == 200 && answer.file.has_value() && reading);
        const std::string prefix = "/files/";
        Require(request.target.compare(0, prefix.size(), prefix) == 0);
        const auto listed = Index().files.find(request.target.substr(prefix.size()));
        Require(listed != Index().files.end() && listed->second.path == answer.file->path);
        break;
    }
    case serve::Answer::Body::Index:
    case serve::Answer::Body::None:
        Require(request.target == "/index.json" && !answer.file);
        Require((answer.status == 304) == (answer.body == serve::Answer::Body::None));
        break;
    case serve::Answer::Body::Message:
        Require(answer.status != 200 && answer.status != 304 && !answer.file && !answer.message.empty());
        break;
    }
    return 0;
}
