// HTTP GET with WinHTTP: the user's proxy as Internet Explorer keeps it
// (WinHttpGetIEProxyConfigForCurrentUser: Windows 7 and earlier have no automatic-proxy access
// type) and the system's certificate store.
#include <windows.h>
#include <winhttp.h>

#include <string>
#include <vector>

#include "maplib/platform/http.h"

namespace platform {

namespace {

// One WinHTTP handle, closed by its owner.
class InternetHandle {
public:
    // Takes null as well, so the result of a failed open can be wrapped first and tested through
    // get() later.
    explicit InternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~InternetHandle() {
        if (m_handle) WinHttpCloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return m_handle; }

private:
    HINTERNET m_handle;
};

// Widens byte by byte, which gives the right characters for ASCII only.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string Narrow(const std::wstring& wide) {
    std::string text;
    // One character comes out for each wchar_t, with '?' for a zero or anything beyond ASCII.
    for (const wchar_t c : wide) text += (c > 0 && c < 0x80) ? static_cast<char>(c) : '?';
    return text;
}

// WinHTTP's own text for its error codes, which the system's table does not hold (and Wine's
// winhttp.dll has none of): the common ones said here.
std::string ErrorText(DWORD code) {
    switch (code) {
    case ERROR_WINHTTP_CANNOT_CONNECT: return "could not connect to the server";
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case WSAECONNRESET: return "the connection was reset";  // the second: Wine's
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "the server's name could not be resolved";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return "the server's response could not be read";
    case ERROR_WINHTTP_SECURE_FAILURE: return "the server's certificate is not trusted";
    // Wine's, for a certificate it does not trust (or one of another name) as for any failed handshake.
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        return "no secure connection could be made: the server's certificate is not trusted or names "
               "another server, or the two sides share no protocol";
    default: break;
    }
    char text[512] = "";
    // The text comes from the message table inside winhttp.dll. IGNORE_INSERTS is needed because
    // no arguments are passed for placeholders in it. On failure the length is 0, and the function
    // falls back to the number.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        GetModuleHandleA("winhttp.dll"), code, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    // System messages usually end in a line break, which would spoil a text shown within a line.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message.empty() ? "WinHTTP error " + std::to_string(code) : message;
}

std::string Header(HINTERNET request, DWORD query) {
    DWORD size = 0;
    // Asks with no buffer to learn the size, so this call is meant to fail with
    // ERROR_INSUFFICIENT_BUFFER. Any other error, such as a header that is absent, gives an empty
    // string.
    WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::string();
    // Sizes are in bytes and this first one includes the terminator: a value of 5 characters asks
    // for 12 bytes, or 6 wchar_t. The second call sets size to 10, without the terminator, and the
    // resize below cuts the string to 5.
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, &value[0], &size,
                             WINHTTP_NO_HEADER_INDEX)) {
        return std::string();
    }
    value.resize(size / sizeof(wchar_t));
    return Narrow(value);
}

HINTERNET OpenSession() {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG proxy{};
    HINTERNET session = nullptr;
    // Only a fixed proxy from the user's settings is used. With an automatic configuration alone
    // lpszProxy is null, and the session takes WinHTTP's own default.
    if (WinHttpGetIEProxyConfigForCurrentUser(&proxy) && proxy.lpszProxy) {
        session = WinHttpOpen(L"pellorin", WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.lpszProxy,
                              proxy.lpszProxyBypass ? proxy.lpszProxyBypass : WINHTTP_NO_PROXY_BYPASS, 0);
    } else {
        session = WinHttpOpen(L"pellorin", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0);
    }
    // The caller owns these strings and must release them with GlobalFree, but only after
    // WinHttpOpen has read them. They start null, so the loop also holds when the query failed.
    for (LPWSTR text : {proxy.lpszAutoConfigUrl, proxy.lpszProxy, proxy.lpszProxyBypass}) {
        if (text) GlobalFree(text);
    }
    return session;
}

// A receive that waited past its time: WinHTTP's code, or under Wine the socket's.
bool IsTimeout(DWORD error) { return error == ERROR_WINHTTP_TIMEOUT || error == WSAETIMEDOUT; }

const char kSchemeText[] = "a URL or a redirect to a scheme other than http or https";

bool Cancelled(const HttpRequest& request) { return request.cancel && request.cancel->load(); }

// Works on a copy of the response so far, so a status or byte count already known is kept.
HttpResponse CancelledResponse(HttpResponse response) {
    response.kind = HttpResponse::Failed;
    response.cancelled = true;
    response.problem = kCancelledText;
    return response;
}

}  // namespace

HttpResponse HttpGet(const HttpRequest& request, const HttpBodySink& sink) {
    HttpResponse response;
    const std::wstring url = Wide(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 with a null pointer asks for a pointer into url instead of a copy. So url
    // must outlive parts, and since the pieces have no terminator they are read by their lengths.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)) {
        response.problem = kSchemeText;
        return response;
    }
    // The three handles are closed in reverse order of declaration: request, connection, session.
    const InternetHandle session(OpenSession());
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    // The query is split off as extra information and must be put back: /a?b=1 comes as /a and
    // ?b=1.
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    // A null session skips this call and a null connection skips the next, so testing the last
    // handle covers all three steps.
    const InternetHandle connection(
        session.get() ? WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0) : nullptr);
    const InternetHandle handle(
        connection.get()
            ? WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES,
                                 parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)
            : nullptr);
    HINTERNET r = handle.get();
    if (Cancelled(request)) return CancelledResponse(response);
    if (!r) {
        response.problem = ErrorText(GetLastError());
        return response;
    }
    // WinHTTP counts in milliseconds: the default of 30 becomes 30000. The same limit applies to
    // resolving, connecting, sending and receiving, each on its own.
    const int stall = static_cast<int>(request.stallSeconds) * 1000;
    DWORD redirects = kRedirectLimit;
    WinHttpSetTimeouts(r, stall, stall, stall, stall);
    WinHttpSetOption(r, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);
    const std::wstring condition =
        request.ifNoneMatch.empty() ? L"" : L"If-None-Match: " + Wide(request.ifNoneMatch);
    // The length -1 says that the header text ends at its terminator. The receive runs only if the
    // send succeeded, so the error read below belongs to whichever of the two failed.
    if (!WinHttpSendRequest(r, condition.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : condition.c_str(),
                            static_cast<DWORD>(-1L), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(r, nullptr)) {
        const DWORD error = GetLastError();
        // A flag set during the wait wins over the error, so the caller sees a cancellation and
        // not, say, a timeout.
        if (Cancelled(request)) return CancelledResponse(response);
        response.problem =
            IsTimeout(error) ? "no data came for " + std::to_string(request.stallSeconds) + " seconds"
            : error == ERROR_WINHTTP_REDIRECT_FAILED ? "more than " + std::to_string(kRedirectLimit) +
                                                           " redirects, or one to a scheme other than "
                                                           "http or https"
            : error == ERROR_WINHTTP_UNRECOGNIZED_SCHEME ? std::string(kSchemeText)
                                                         : ErrorText(error);
        return response;
    }
    DWORD status = 0, size = sizeof status;
    // The number flag makes WinHTTP write the status as a DWORD instead of text.
    WinHttpQueryHeaders(r, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    response.status = static_cast<long>(status);
    if (status == 304 && !request.ifNoneMatch.empty()) {
        response.kind = HttpResponse::NotModified;
        return response;
    }
    // Decided before any read, so the bytes of an error page never reach the sink.
    if (status != 200) {
        response.problem = "the server answered " + std::to_string(status);
        return response;
    }
    // Read as text because the number flag yields only 32 bits, too few for a body of 4 GiB or
    // more.
    const std::string declared = Header(r, WINHTTP_QUERY_CONTENT_LENGTH);
    // An absent header also gives 0, so the later tests look at declared to tell it from a
    // declared length of 0.
    const unsigned long long length = declared.empty() ? 0 : std::stoull(declared);
    if (!declared.empty() && length > request.maxBytes) {
        response.problem =
            "the server declares a body longer than " + std::to_string(request.maxBytes) + " bytes";
        return response;
    }
    // The flag is read between reads: a read returns as soon as some bytes have come.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        if (Cancelled(request)) return CancelledResponse(response);
        DWORD read = 0;
        if (!WinHttpReadData(r, buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
            const DWORD error = GetLastError();
            response.problem = IsTimeout(error)
                                   ? "no data came for " + std::to_string(request.stallSeconds) + " seconds"
                                   : ErrorText(error);
            return response;
        }
        // A successful read of 0 bytes marks the end of the body.
        if (read == 0) break;
        // response.bytes never exceeds maxBytes, so the subtraction cannot wrap. With 100 allowed
        // and 90 taken, a read of 11 fails and none of it reaches the sink.
        if (read > request.maxBytes - response.bytes) {
            response.problem = "the body is longer than " + std::to_string(request.maxBytes) + " bytes";
            return response;
        }
        response.bytes += read;
        if (!sink(buffer.data(), read)) {
            response.problem = "the transfer was stopped";
            return response;
        }
    }
    // An early close can look like a normal end: 600 bytes of a declared 1000 fail here. The sink
    // has had those bytes by then, so what it took counts only when the kind is Body.
    if (!declared.empty() && response.bytes != length) {
        response.problem = "the connection closed before the whole body came";
        return response;
    }
    response.contentType = Header(r, WINHTTP_QUERY_CONTENT_TYPE);
    response.etag = Header(r, WINHTTP_QUERY_ETAG);
    // Set last: kind starts as Failed, so the earlier returns that set only a problem are
    // failures.
    response.kind = HttpResponse::Body;
    return response;
}

}  // namespace platform
