/*
 * Turns failures into readable error text, with one function for HTTP replies that carry an error
 * status and one for transfers that curl ended itself. Both are pure lookups without shared state.
 */
#include "platform/web/detail/HttpStatusText.h"

namespace engine {
namespace {
// Meant for codes of 400 and up: an unlisted code falls back to its class, so 418 gives "Client
// Error" and 507 gives "Server Error", but a code below 400 would also read "Client Error".
const char* ReasonPhrase(long code) {
    switch (code) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 413: return "Payload Too Large";
        case 415: return "Unsupported Media Type";
        case 422: return "Unprocessable Entity";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return code >= 500 ? "Server Error" : "Client Error";
    }
}
}  // namespace

std::string HttpStatusText(long code) {
    // The protocol version is fixed text and does not reflect the version the exchange used.
    return "HTTP/1.1 " + std::to_string(code) + " " + ReasonPhrase(code);
}

std::string TransportErrorText(CURLcode code, const char* detail) {
    std::string text;
    // Related curl codes share one message, so the text alone does not tell a proxy lookup failure
    // from a host lookup failure.
    switch (code) {
        case CURLE_COULDNT_CONNECT: text = "Cannot connect to destination host"; break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: text = "Cannot resolve destination host"; break;
        case CURLE_OPERATION_TIMEDOUT: text = "Request timeout"; break;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: text = "Malformed URL"; break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE: text = "Unable to complete SSL connection"; break;
        case CURLE_TOO_MANY_REDIRECTS: text = "Redirect limit exceeded"; break;
        case CURLE_GOT_NOTHING: text = "Empty reply from server"; break;
        default: text = curl_easy_strerror(code); break;
    }
    // A null or empty detail adds nothing; a timeout with the detail "5 s" reads "Request timeout
    // (5 s)".
    if (detail && *detail) text += std::string(" (") + detail + ")";
    return text;
}

}  // namespace engine
