// The request handling of serve: exact targets only, files by their hash in the index's table.
#include "maplib/serve/request_answer.h"

#include "maplib/index/index_reader.h"
#include "maplib/index/map_index.h"

namespace serve {

namespace {

// A request is decided in steps: first the method, then the form of the target, then the index or
// a file looked up by hash. The functions do no input or output and keep no state; the Answer says
// what to send, and sending it is left to the caller. Targets are compared as they came, so
// "/index.json?x=1" is not the index and gets 404.
const std::string kIndexTarget = "/index.json";
const std::string kFilesPrefix = std::string("/") + map_index::kFilesFolder + "/";

bool IsReading(const std::string& method) { return method == "GET" || method == "HEAD"; }

// Whether If-None-Match names the ETag: "*", or a list of tags of which one is it (a weak
// comparison, as the header asks for).
bool Matches(const std::string& header, const std::string& etag) {
    std::size_t start = 0;
    // With the ETag "b" in quotes, the header "a", W/"b" is cut at the comma; the second piece
    // loses its space and its W/ and then matches. The bound includes size() so that the last
    // piece is seen, after which start is size() + 1 and the loop ends.
    while (start <= header.size()) {
        std::size_t end = header.find(',', start);
        if (end == std::string::npos) end = header.size();
        std::size_t first = start, last = end;
        while (first < last && (header[first] == ' ' || header[first] == '\t')) ++first;
        while (last > first && (header[last - 1] == ' ' || header[last - 1] == '\t')) --last;
        std::string tag = header.substr(first, last - first);
        if (tag.compare(0, 2, "W/") == 0) tag.erase(0, 2);
        if (tag == "*" || tag == etag) return true;
        start = end + 1;
    }
    return false;
}

// The answer passed in keeps its headOnly, and its body stays Message, the default.
Answer Refusal(unsigned status, const std::string& message, Answer answer = Answer()) {
    answer.status = status;
    answer.message = message;
    return answer;
}

}  // namespace

// This has to agree with the index branch of AnswerRequest, or an index would be sent without the
// folder being listed again.
bool AsksForIndex(const Request& request) {
    return IsReading(request.method) && request.target == kIndexTarget;
}

Answer AnswerRequest(const Request& request, const ServedIndex& index) {
    if (!IsReading(request.method)) return Refusal(405, "only GET and HEAD are answered here");
    Answer answer;
    answer.headOnly = request.method == "HEAD";  // refusals too: an answer to HEAD has no body
    if (request.target.empty() || request.target[0] != '/')
        return Refusal(400, "the target is not a path", answer);
    if (request.target == kIndexTarget) {
        const bool known = !request.ifNoneMatch.empty() && Matches(request.ifNoneMatch, index.etag);
        answer.status = known ? 304 : 200;
        answer.body = known ? Answer::Body::None : Answer::Body::Index;
        return answer;
    }
    if (request.target.compare(0, kFilesPrefix.size(), kFilesPrefix) == 0) {
        const std::string hash = request.target.substr(kFilesPrefix.size());
        // Text that is not a SHA-256 skips the lookup and shares the 404 of an unlisted hash.
        const auto found = map_index::IsSha256Text(hash) ? index.files.find(hash) : index.files.end();
        if (found != index.files.end()) {
            answer.status = 200;
            answer.body = Answer::Body::File;
            answer.file = found->second;
            return answer;
        }
        return Refusal(404, "no file of the index has that SHA-256", answer);
    }
    return Refusal(404, "only /index.json and /files/SHA256 of its files are served here", answer);
}

}  // namespace serve
