#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// "HTTP/1.1 404 Not Found" for a protocol error.
std::string HttpStatusText(long code);

// The error text of a transfer that failed before a usable reply.
std::string TransportErrorText(CURLcode code, const char* detail);

}  // namespace engine
