// The HTTP reader on wsdd's own answer and on the forms and faults a peer may send.
#include <gtest/gtest.h>

#include "platform/net/HttpResponse.h"
#include "tests/wsd/Captured.h"

using namespace platform::net;

namespace {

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
    const std::string wsddBody = wsdd.substr(wsdd.find("\r\n\r\n") + 4);
    const std::string ok = "HTTP/1.1 200 OK\r\n";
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
    for (const auto& c : cases) {
        std::string body;
        EXPECT_EQ(ReadHttpResponse(c.Bytes, c.Closed, body), c.State) << c.Label;
        if (c.State == HttpState::Done)
            EXPECT_EQ(body, c.Body) << c.Label;
    }
}
