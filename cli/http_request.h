// The request side of serve's HTTP: Beast's parser with serve's limits, and the parts of a parsed
// request that the answer is made from. The server and its fuzz target both use it.
#pragma once
#include <boost/beast/http.hpp>
#include <string>

#include "maplib/serve/request_answer.h"
#include "maplib/serve/serve_limits.h"

using RequestParser = boost::beast::http::request_parser<boost::beast::http::empty_body>;

inline void LimitRequest(RequestParser& parser) {
    parser.header_limit(serve::kHeaderLimit);
    parser.body_limit(serve::kBodyLimit);
}

inline serve::Request RequestOf(const RequestParser& parser) {
    const auto& message = parser.get();
    serve::Request request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    const auto tag = message.find(boost::beast::http::field::if_none_match);
    if (tag != message.end()) request.ifNoneMatch = std::string(tag->value());
    return request;
}

// The status a request is refused with when it could not be parsed: too large a header, a body,
// or anything else that is not a request.
inline unsigned StatusOfParseError(const boost::beast::error_code& error) {
    namespace http = boost::beast::http;
    if (error == http::error::header_limit) return 431;
    if (error == http::error::body_limit || error == http::error::unexpected_body) return 413;
    return 400;
}
