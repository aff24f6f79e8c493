// HTTP GET with libcurl (Debian's libcurl4-openssl-dev): the system's certificate authorities and
// the proxy of the environment, as curl itself takes them.
#include <curl/curl.h>

#include <memory>

#include "maplib/platform/http.h"

namespace platform {

namespace {

// libcurl's global state, made once for the process before the first request.
struct CurlGlobal {
    CurlGlobal() : ok(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
    ~CurlGlobal() {
        if (ok) curl_global_cleanup();
    }
    const bool ok;
};

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What one transfer keeps while it runs.
struct Transfer {
    CURL* easy = nullptr;
    const HttpBodySink* sink = nullptr;
    std::uint64_t maxBytes = 0;
    std::uint64_t bytes = 0;
    long refusedStatus = 0;  // a response other than 200 that came with a body
    bool tooLong = false;
    bool stopped = false;
    const std::atomic<bool>* cancel = nullptr;
};

// libcurl calls this often, also while no data comes: non-zero ends the transfer at once.
int CheckCancel(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const Transfer& transfer = *static_cast<const Transfer*>(context);
    return transfer.cancel && transfer.cancel->load() ? 1 : 0;
}

std::size_t TakeBody(char* data, std::size_t, std::size_t size, void* context) {
    Transfer& transfer = *static_cast<Transfer*>(context);
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        transfer.refusedStatus = status;
        return 0;
    }
    if (size > transfer.maxBytes - transfer.bytes) {
        transfer.tooLong = true;
        return 0;
    }
    transfer.bytes += size;
    if (!(*transfer.sink)(data, size)) {
        transfer.stopped = true;
        return 0;
    }
    return size;
}

std::string LastHeader(CURL* easy, const char* name) {
    curl_header* header = nullptr;
    if (curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return std::string();
    return header->value;
}

std::string ProblemOf(CURLcode code, const Transfer& transfer, const HttpRequest& request,
                      const char* detail) {
    switch (code) {
    case CURLE_WRITE_ERROR:
        if (transfer.tooLong) return "the body is longer than " + std::to_string(request.maxBytes) + " bytes";
        if (transfer.stopped) return "the transfer was stopped";
        break;
    case CURLE_FILESIZE_EXCEEDED:
        return "the server declares a body longer than " + std::to_string(request.maxBytes) + " bytes";
    case CURLE_OPERATION_TIMEDOUT:
        return "no data came for " + std::to_string(request.stallSeconds) + " seconds";
    case CURLE_TOO_MANY_REDIRECTS: return "more than " + std::to_string(kRedirectLimit) + " redirects";
    case CURLE_UNSUPPORTED_PROTOCOL: return "a URL or a redirect to a scheme other than http or https";
    case CURLE_PARTIAL_FILE: return "the connection closed before the whole body came";
    default: break;
    }
    return *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
}

}  // namespace

HttpResponse HttpGet(const HttpRequest& request, const HttpBodySink& sink) {
    static const CurlGlobal global;
    HttpResponse response;
    const std::unique_ptr<CURL, EasyDeleter> easy(global.ok ? curl_easy_init() : nullptr);
    if (!easy) {
        response.problem = "the HTTP library could not start";
        return response;
    }
    std::unique_ptr<curl_slist, ListDeleter> headers;
    if (!request.ifNoneMatch.empty()) {
        headers.reset(curl_slist_append(nullptr, ("If-None-Match: " + request.ifNoneMatch).c_str()));
    }
    Transfer transfer;
    transfer.easy = easy.get();
    transfer.sink = &sink;
    transfer.maxBytes = request.maxBytes;
    transfer.cancel = request.cancel;
    char detail[CURL_ERROR_SIZE] = "";
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kRedirectLimit);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.stallSeconds));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallSeconds));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pellorin");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(e);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
    response.bytes = transfer.bytes;
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.cancelled = true;
        response.problem = kCancelledText;
        return response;
    }
    if (transfer.refusedStatus != 0 || (code == CURLE_OK && response.status != 200)) {
        if (code == CURLE_OK && response.status == 304 && !request.ifNoneMatch.empty()) {
            response.kind = HttpResponse::NotModified;
            return response;
        }
        response.problem = "the server answered " + std::to_string(response.status);
        return response;
    }
    if (code != CURLE_OK) {
        response.problem = ProblemOf(code, transfer, request, detail);
        return response;
    }
    const char* contentType = nullptr;
    curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &contentType);
    if (contentType) response.contentType = contentType;
    response.etag = LastHeader(e, "ETag");
    response.kind = HttpResponse::Body;
    return response;
}

}  // namespace platform
