// Reading an HTTP/1.x response from bytes received so far, with caps on its head and body.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::net {

constexpr std::size_t MaxHttpHead = 8 * 1024;
constexpr std::size_t MaxHttpBody = 64 * 1024;

enum class HttpState {
    Incomplete,  // more bytes are needed
    Done,        // a 200 answer whose body is complete
    Failed,      // anything else: another status, a malformed or oversized head or body
};

// bytes: everything received; closed: the peer has closed, so a body without a length ends here.
// Understands Content-Length, chunked transfer coding and close-delimited bodies. Sets body when Done.
HttpState ReadHttpResponse(std::string_view bytes, bool closed, std::string& body);

}  // namespace platform::net
