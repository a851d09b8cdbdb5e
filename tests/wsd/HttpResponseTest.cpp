// The HTTP reader on wsdd's own answer and on the forms and faults a peer may send.
#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/net/HttpResponse.h"
#include "tests/wsd/Captured.h"

using namespace platform::net;

namespace {

// One input to ReadHttpResponse: the bytes received so far, whether the peer has closed, the state
// expected back and, when that state is Done, the body expected.
struct Case {
    const char* Label;
    std::string Bytes;
    bool Closed;
    HttpState State;
    std::string Body;
};

}  // namespace

TEST(HttpResponse, ReadsEveryBodyFormUnderItsCaps)
{
    const std::string wsdd = wsd_test::Captured("workgroup-http.txt");
    // The body is everything after the first blank line; the +4 steps over its CR LF CR LF, so the
    // headers themselves are left out.
    const std::string wsddBody = wsdd.substr(wsdd.find("\r\n\r\n") + 4);
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // A case with more bytes than its Content-Length expects only the first ones ("he" of
    // "hello"). Chunk sizes are hex, and an extension such as ";x=y" is passed over. A size line
    // of 10001, which is 65537, is expected to fail before any of its data has come.
    const std::vector<Case> cases = {
        {"wsdd, HTTP/1.0 until close", wsdd, true, HttpState::Done, wsddBody},
        {"wsdd before the close", wsdd, false, HttpState::Incomplete, ""},
        {"length", ok + "Content-Length: 5\r\n\r\nhello", false, HttpState::Done, "hello"},
        {"length, more bytes than it", ok + "Content-Length: 2\r\n\r\nhello", false, HttpState::Done, "he"},
        {"length, short at close", ok + "Content-Length: 9\r\n\r\nhello", true, HttpState::Failed, ""},
        {"length, waiting", ok + "Content-Length: 9\r\n\r\nhello", false, HttpState::Incomplete, ""},
        {"chunked", ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;x=y\r\n ab\r\n0\r\n\r\n", false,
         HttpState::Done, "hello ab"},
        {"chunked, waiting", ok + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel", false, HttpState::Incomplete, ""},
        {"chunked, bad size", ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n", false, HttpState::Failed, ""},
        {"chunked, oversized", ok + "Transfer-Encoding: chunked\r\n\r\n10001\r\n", false, HttpState::Failed, ""},
        {"other coding", ok + "Transfer-Encoding: gzip\r\n\r\nxx", true, HttpState::Failed, ""},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, HttpState::Failed, ""},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, HttpState::Failed, ""},
        {"two lengths", ok + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, HttpState::Failed, ""},
        {"negative length", ok + "Content-Length: -1\r\n\r\nab", false, HttpState::Failed, ""},
        {"huge length", ok + "Content-Length: 99999999999\r\n\r\nab", false, HttpState::Failed, ""},
        {"body over the cap", ok + "Content-Length: 70000\r\n\r\n", false, HttpState::Failed, ""},
        {"close-delimited over the cap", ok + "\r\n" + std::string(MaxHttpBody + 1, 'x'), false, HttpState::Failed, ""},
        {"head over the cap", ok + "X: " + std::string(MaxHttpHead, 'x'), false, HttpState::Failed, ""},
        {"head line without colon", ok + "garbage\r\n\r\n", true, HttpState::Failed, ""},
        {"nothing before close", "", true, HttpState::Failed, ""},
        {"head not ended", ok + "Content-Type: x\r\n", false, HttpState::Incomplete, ""},
    };
    // The body is compared only on Done, so the other states may leave it in any form.
    for (const auto& c : cases) {
        std::string body;
        EXPECT_EQ(ReadHttpResponse(c.Bytes, c.Closed, body), c.State) << c.Label;
        if (c.State == HttpState::Done) {
            EXPECT_EQ(body, c.Body) << c.Label;
        }
    }
}

namespace {

// A 200 head of exactly size bytes, blank line included, padded in one header's value.
std::string HeadOfSize(std::size_t size, const std::string& fields = "")
{
    // The size must be at least start plus end: with no fields, start is 17 + 7 = 24 bytes and end
    // 4, so 28 is the smallest head it can build.
    const std::string start = "HTTP/1.1 200 OK\r\n" + fields + "X-Pad: ";
    const std::string end = "\r\n\r\n";
    return start + std::string(size - start.size() - end.size(), 'p') + end;
}

// Chunks of at most 0x1000 bytes that add up to total, then the last chunk.
std::string ChunksOf(std::size_t total)
{
    // Splits total into chunks of 0x1000 bytes. For total 4097 it gives "1000\r\n", 4096 bytes of
    // c, then "1\r\n" with one c, then the last chunk "0\r\n\r\n". The cap is then reached only by
    // the running sum and never by one size line.
    std::string text;
    while (total > 0) {
        const std::size_t size = std::min<std::size_t>(total, 0x1000);
        char line[16];
        std::snprintf(line, sizeof line, "%zx\r\n", size);
        text += line + std::string(size, 'c') + "\r\n";
        total -= size;
    }
    return text + "0\r\n\r\n";
}

// A single chunk of the whole size, so the cap is met by one size line rather than by a sum; "%zx"
// writes the size in hex, as chunked sizes are.
std::string OneChunk(std::size_t size)
{
    char line[16];
    std::snprintf(line, sizeof line, "%zx\r\n", size);
    return line + std::string(size, 'c') + "\r\n0\r\n\r\n";
}

}  // namespace

// The first loop builds each form one byte below and then exactly at its cap, each expected to be
// Done with BodySize bytes. The cases after it go one byte beyond and expect Failed.
TEST(HttpResponse, EveryCapHoldsAtItsEdgeAndFailsOneByteBeyond)
{
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    struct Edge {
        std::string Label;
        std::string Bytes;
        bool Closed;
        HttpState State;
        std::size_t BodySize = 0;
    };
    std::vector<Edge> cases;
    for (const std::size_t delta : {std::size_t{1}, std::size_t{0}}) {
        const std::string below = delta ? " one below" : " at the cap";
        const std::size_t head = MaxHttpHead - delta, body = MaxHttpBody - delta;
        // A head of exactly this size, closed, followed by "ab": with no length given, the body
        // runs until the close and is 2 bytes.
        cases.push_back({"head" + below, HeadOfSize(head) + "ab", true, HttpState::Done, 2});
        // Dropping the last byte leaves the blank line unfinished, so the reader waits
        // (Incomplete) rather than failing while the head is still within the cap.
        cases.push_back({"unended head" + below, HeadOfSize(head).substr(0, head - 1), false,
                         HttpState::Incomplete});
        // A 200-byte head that carries Content-Length, so only the body's size comes near the cap.
        cases.push_back({"length" + below, HeadOfSize(200, "Content-Length: " + std::to_string(body) + "\r\n") +
                                               std::string(body, 'b'),
                         false, HttpState::Done, body});
        cases.push_back({"until close" + below, HeadOfSize(200) + std::string(body, 'b'), true, HttpState::Done, body});
        cases.push_back({"chunk total" + below, HeadOfSize(200, chunked) + ChunksOf(body), false, HttpState::Done, body});
        cases.push_back({"one chunk" + below, HeadOfSize(200, chunked) + OneChunk(body), false, HttpState::Done, body});
    }
    const std::size_t overHead = MaxHttpHead + 1, overBody = MaxHttpBody + 1;
    cases.push_back({"head one above", HeadOfSize(overHead) + "ab", true, HttpState::Failed});
    // Without its blank line, a head that has reached the cap can only end beyond it.
    cases.push_back({"unended head at the cap", HeadOfSize(overHead).substr(0, MaxHttpHead), false, HttpState::Failed});
    cases.push_back({"length one above",
                     HeadOfSize(200, "Content-Length: " + std::to_string(overBody) + "\r\n") + std::string(overBody, 'b'),
                     false, HttpState::Failed});
    cases.push_back({"until close one above", HeadOfSize(200) + std::string(overBody, 'b'), true, HttpState::Failed});
    // Even with the peer still open, a close-delimited body already past the cap must fail at once
    // rather than wait for more bytes.
    cases.push_back({"until close one above, still open", HeadOfSize(200) + std::string(overBody, 'b'), false,
                     HttpState::Failed});
    cases.push_back({"chunk total one above", HeadOfSize(200, chunked) + ChunksOf(overBody), false, HttpState::Failed});
    // One size line one byte over the cap must fail on its own, whatever the sum of the chunks
    // before it.
    cases.push_back({"one chunk one above", HeadOfSize(200, chunked) + OneChunk(overBody), false, HttpState::Failed});
    for (const auto& c : cases) {
        std::string body;
        EXPECT_EQ(ReadHttpResponse(c.Bytes, c.Closed, body), c.State) << c.Label;
        if (c.State == HttpState::Done) {
            EXPECT_EQ(body.size(), c.BodySize) << c.Label;
        }
    }
}
