// What serve answers a request, from its method, target and If-None-Match alone: index.json, a
// listed file by its SHA-256, or a refusal. No part of a request is ever used as a path: a file is
// found only in the table of the index.
#pragma once
#include <optional>
#include <string>

#include "maplib/serve/served_index.h"

namespace serve {

struct Request {
    std::string method;       // as sent, e.g. "GET"
    std::string target;       // as sent, e.g. "/files/3f2a..."
    std::string ifNoneMatch;  // the header's value; empty without one
};

struct Answer {
    enum class Body { Message, Index, File, None };
    unsigned status = 404;
    Body body = Body::Message;
    std::string message;             // Message: a line for people, text/plain
    std::optional<ServedFile> file;  // File: the listed file to send
    bool headOnly = false;           // HEAD: the headers the body would have, no body
};

// The one target whose answer is made from the folder as it is now: the server lists the folder
// again before answering it.
bool AsksForIndex(const Request& request);

// 200 with the index or a file, 304 for an index whose ETag the client has, 404 for any other
// target (a hash not listed, another path, a query), 405 for a method other than GET and HEAD,
// 400 for a target that is not a path.
Answer AnswerRequest(const Request& request, const ServedIndex& index);

}  // namespace serve
