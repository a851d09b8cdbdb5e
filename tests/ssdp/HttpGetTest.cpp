// The description GET against a server on the loopback address: what it sends, and which answers give a body.
#include <chrono>
#include <future>
#include <memory>

#include <gtest/gtest.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include "platform/net/HttpGet.h"
#include "platform/net/InetAddr.h"
#include "platform/net/UpnpDescription.h"

using namespace platform::net;

namespace {

// Serves one connection on a thread of its own: reads the request's head, sends answer, closes. A QThread, not a
// plain one: Qt frees what it keeps per thread for its own threads only, and the sanitizer run counts the rest a leak.
class OneAnswerServer {
public:
    // Blocks until the server thread has tried to listen, so Port() can be read as soon as
    // construction returns; a port of 0 means the listen failed, and each test asserts against it.
    explicit OneAnswerServer(std::string answer)
    {
        // The promise carries the chosen port from the server thread to the constructor; the get()
        // at the end waits for set_value.
        std::promise<std::uint16_t> port;
        auto listening = port.get_future();
        m_thread.reset(QThread::create([this, answer = std::move(answer), port = std::move(port)]() mutable {
            QTcpServer server;
            // Port 0 lets the system pick a free port. On failure 0 is still published so that the
            // constructor does not wait forever.
            port.set_value(server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0);
            // If no client connects within 5 seconds, the thread ends without answering, and the
            // destructor's wait returns.
            if (!server.waitForNewConnection(5000))
                return;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            // Reads until the blank line that ends the head, or until 5 seconds pass with no data.
            // The answer is written only after this loop, so m_request is complete once the client
            // has its answer.
            while (m_request.find("\r\n\r\n") == std::string::npos && socket->waitForReadyRead(5000))
                m_request += socket->readAll().toStdString();
            socket->write(answer.data(), static_cast<qint64>(answer.size()));
            // Flushes the whole answer before the disconnect, so a large answer such as the
            // over-the-cap bodies is not cut short by the close.
            while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(5000)) {
            }
            // The disconnect can finish at once; the wait is only needed while the socket is still
            // connected.
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(1000);
        }));
        m_thread->start();
        m_port = listening.get();
    }
    // Joins the thread, because the lambda uses this and writes m_request.
    ~OneAnswerServer() { m_thread->wait(); }
    std::uint16_t Port() const { return m_port; }
    // Valid once the GET has returned.
    const std::string& Request() const { return m_request; }

private:
    std::unique_ptr<QThread> m_thread;
    std::uint16_t m_port = 0;
    std::string m_request;
};

// Fetches from the loopback server with the description cap and a 5-second deadline.
std::optional<std::string> Get(OneAnswerServer& server, const std::string& path)
{
    return GetHttp(InetAddr("127.0.0.1"), server.Port(), path, MaxDescriptionBytes,
                   std::chrono::steady_clock::now() + std::chrono::seconds(5));
}

// Content-Length comes from the body size: "<root/>" gives 7.
std::string Ok(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

}  // namespace

TEST(HttpGet, AsksForThePathAndTakesA200Body)
{
    OneAnswerServer server(Ok("<root/>"));
    ASSERT_NE(server.Port(), 0);
    // The query string is passed on as it stands.
    EXPECT_EQ(Get(server, "/dmr/desc.xml?x=1"), "<root/>");
    // The whole request must match exactly: the Host header carries the port, Connection is close,
    // and no other header is sent.
    EXPECT_EQ(server.Request(), "GET /dmr/desc.xml?x=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
                                    "\r\nConnection: close\r\n\r\n");
}

TEST(HttpGet, FollowsNoRedirectAndReadsNoMoreThanTheCap)
{
    const struct {
        const char* Label;
        std::string Answer;
        bool Body;
    } cases[] = {
        {"moved", "HTTP/1.1 301 Moved Permanently\r\nLocation: http://198.18.47.99/d.xml\r\nContent-Length: 0\r\n\r\n",
         false},
        {"found", "HTTP/1.1 302 Found\r\nLocation: /other.xml\r\nContent-Length: 0\r\n\r\n", false},
        {"at the cap", Ok(std::string(MaxDescriptionBytes, 'x')), true},
        {"over the cap", Ok(std::string(MaxDescriptionBytes + 1, 'x')), false},
        {"over the cap, no length", "HTTP/1.1 200 OK\r\n\r\n" + std::string(MaxDescriptionBytes + 1, 'x'), false},
        {"over the cap, chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4001\r\n" + std::string(MaxDescriptionBytes + 1, 'x') +
             "\r\n0\r\n\r\n",
         false},
    };
    // Each case gets a new server, because one serves a single connection.
    for (const auto& c : cases) {
        OneAnswerServer server(c.Answer);
        ASSERT_NE(server.Port(), 0);
        // A failure prints the case's label.
        EXPECT_EQ(Get(server, "/d.xml").has_value(), c.Body) << c.Label;
    }
}
