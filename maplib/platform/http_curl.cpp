// HTTP GET with libcurl (Debian's libcurl4-openssl-dev): the system's certificate authorities and
// the proxy of the environment, as curl itself takes them. The library is loaded at the first
// request: linked, it and the thirty libraries it needs would be loaded at every start of the
// command line, which costs more than most commands take.
#include <curl/curl.h>
#include <dlfcn.h>

#include <memory>

#include "maplib/platform/http.h"

namespace platform {

namespace {

// Runs one GET per call through functions looked up in libcurl at run time. HttpGet first makes
// sure that the library loaded, then sets up an easy handle and a Transfer, which the callbacks
// share with it. While easy_perform runs, TakeBody passes the body on to the sink and CheckCancel
// watches the cancel flag; each stops the transfer through its return value and TakeBody leaves
// the reason in Transfer. Afterwards HttpGet turns curl's code, the status and those marks into
// the response.
const char kCurlLibrary[] = "libcurl.so.4";

// The functions of libcurl this client calls, found in the library once it is loaded.
struct CurlFunctions {
    // Each type is taken from curl's own declaration, so calls through the pointers are checked
    // like direct ones.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_header) easy_header = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

template <class Function>
bool Find(void* library, const char* name, Function& function) {
    // dlsym returns an untyped pointer; Function is deduced from the member passed in, so the cast
    // gives it that member's type.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// libcurl loaded and its global state made, once for the process, at the first request. The
// library stays loaded to the process's end (libcurl asks for no cleanup before that).
struct Curl {
    Curl() {
        // RTLD_NOW resolves the library's functions here, so a missing dependency shows as a load
        // failure and not in the middle of a transfer. RTLD_LOCAL keeps its symbols from serving
        // libraries loaded later.
        void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            problem = std::string("the HTTP library could not be loaded: ") + dlerror();
            return;
        }
        CurlFunctions& f = functions;
        // Stops at the first name not found and leaves the later pointers null. That is harmless
        // because problem is then set and HttpGet returns before calling through them.
        const bool found = Find(library, "curl_global_init", f.global_init) &&
                           Find(library, "curl_easy_init", f.easy_init) &&
                           Find(library, "curl_easy_setopt", f.easy_setopt) &&
                           Find(library, "curl_easy_perform", f.easy_perform) &&
                           Find(library, "curl_easy_getinfo", f.easy_getinfo) &&
                           Find(library, "curl_easy_header", f.easy_header) &&
                           Find(library, "curl_easy_strerror", f.easy_strerror) &&
                           Find(library, "curl_easy_cleanup", f.easy_cleanup) &&
                           Find(library, "curl_slist_append", f.slist_append) &&
                           Find(library, "curl_slist_free_all", f.slist_free_all);
        if (!found) {
            problem = std::string("the HTTP library ") + kCurlLibrary + " is older than 7.85";
            return;
        }
        if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) problem = "the HTTP library could not start";
    }
    CurlFunctions functions;
    std::string problem;  // empty when the library can be used
};

const Curl& LoadedCurl() {
    // C++ runs this initialization once even when several threads make the first request together;
    // the others wait. A failed load is kept too, so later requests report the same problem
    // without trying again.
    static const Curl loaded;
    return loaded;
}

// The functions, once HttpGet has found the library usable.
const CurlFunctions& Lib() { return LoadedCurl().functions; }

struct EasyDeleter {
    void operator()(CURL* easy) const { Lib().easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { Lib().slist_free_all(list); }
};

// What one transfer keeps while it runs.
struct Transfer {
    // TakeBody needs the handle to ask for the status of the response whose body is arriving.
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
    // Must match the Transfer given as CURLOPT_XFERINFODATA. A null flag means that the request
    // cannot be cancelled.
    const Transfer& transfer = *static_cast<const Transfer*>(context);
    return transfer.cancel && transfer.cancel->load() ? 1 : 0;
}

// curl passes an item size that is always 1 and then the count, so size is the number of bytes.
// Returning anything but size makes easy_perform end with CURLE_WRITE_ERROR; the field set before
// each return 0 tells HttpGet why.
std::size_t TakeBody(char* data, std::size_t, std::size_t size, void* context) {
    Transfer& transfer = *static_cast<Transfer*>(context);
    long status = 0;
    Lib().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        transfer.refusedStatus = status;
        return 0;
    }
    // bytes never exceeds maxBytes, so the subtraction cannot wrap, as a sum could near the top of
    // the range. With a limit of 100 and 90 taken, a piece of 10 passes and one of 11 is refused
    // whole.
    if (size > transfer.maxBytes - transfer.bytes) {
        transfer.tooLong = true;
        return 0;
    }
    // Counted before the sink is asked, so a piece that the sink refuses is still part of the
    // total.
    transfer.bytes += size;
    if (!(*transfer.sink)(data, size)) {
        transfer.stopped = true;
        return 0;
    }
    return size;
}

std::string LastHeader(CURL* easy, const char* name) {
    curl_header* header = nullptr;
    // Request -1 means the last one, so after redirects the header comes from the final response.
    // A missing header gives an empty string.
    if (Lib().easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK) return std::string();
    return header->value;
}

std::string ProblemOf(CURLcode code, const Transfer& transfer, const HttpRequest& request,
                      const char* detail) {
    switch (code) {
    // TakeBody's refusals arrive under this one code, and the marks tell them apart. A refused
    // status does not get here, since HttpGet handles it first.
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
    // detail is curl's more specific text for this transfer; it stays empty when curl wrote none,
    // and then the general text for the code serves.
    return *detail ? std::string(detail) : std::string(Lib().easy_strerror(code));
}

}  // namespace

HttpResponse HttpGet(const HttpRequest& request, const HttpBodySink& sink) {
    HttpResponse response;
    if (!LoadedCurl().problem.empty()) {
        response.problem = LoadedCurl().problem;
        return response;
    }
    const std::unique_ptr<CURL, EasyDeleter> easy(Lib().easy_init());
    if (!easy) {
        response.problem = "the HTTP library could not start";
        return response;
    }
    std::unique_ptr<curl_slist, ListDeleter> headers;
    if (!request.ifNoneMatch.empty()) {
        // curl copies the string into the list, so the temporary may go; the list itself must live
        // until the transfer is over.
        headers.reset(Lib().slist_append(nullptr, ("If-None-Match: " + request.ifNoneMatch).c_str()));
    }
    Transfer transfer;
    transfer.easy = easy.get();
    transfer.sink = &sink;
    transfer.maxBytes = request.maxBytes;
    transfer.cancel = request.cancel;
    char detail[CURL_ERROR_SIZE] = "";
    CURL* e = easy.get();
    Lib().easy_setopt(e, CURLOPT_URL, request.url.c_str());
    Lib().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Lib().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // easy_setopt is variadic and converts nothing, so each number must already have the type its
    // option reads: long here, curl_off_t for the size limit.
    Lib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Lib().easy_setopt(e, CURLOPT_MAXREDIRS, kRedirectLimit);
    // Keeps curl from using signals for its timeouts, which would disturb a process with other
    // threads.
    Lib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Lib().easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.stallSeconds));
    // Less than 1 byte a second for stallSeconds counts as a stall. This and the connect timeout
    // end in the same code, so both are reported as no data.
    Lib().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    Lib().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallSeconds));
    // Refuses a body by its declared length before it is fetched; TakeBody's count covers a body
    // that declares none.
    Lib().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    Lib().easy_setopt(e, CURLOPT_USERAGENT, "pellorin");
    Lib().easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    Lib().easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    if (!request.caFile.empty()) Lib().easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
    Lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, TakeBody);
    Lib().easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    Lib().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    Lib().easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default, and without them CheckCancel would never run.
    Lib().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = Lib().easy_perform(e);
    // Read before the outcome is sorted out, so that failures carry a status too; it stays 0 when
    // no response came.
    Lib().easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
    response.bytes = transfer.bytes;
    if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.cancelled = true;
        response.problem = kCancelledText;
        return response;
    }
    // Tested before the general failure because a refused body also ends in an error code: a 404
    // with a page gives CURLE_WRITE_ERROR, yet the text should name the 404. The second half
    // catches a 404 without a body, where TakeBody never ran.
    if (transfer.refusedStatus != 0 || (code == CURLE_OK && response.status != 200)) {
        // A 304 has no body, so it ends with CURLE_OK. Without an ETag in the request it is
        // reported as a failure.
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
    Lib().easy_getinfo(e, CURLINFO_CONTENT_TYPE, &contentType);
    // curl gives null when the server sent no type, and a string must not be made from null. The
    // text belongs to the handle, so it is copied before the handle goes.
    if (contentType) response.contentType = contentType;
    response.etag = LastHeader(e, "ETag");
    response.kind = HttpResponse::Body;
    return response;
}

}  // namespace platform
