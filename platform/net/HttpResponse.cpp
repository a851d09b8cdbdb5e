// Every length in the head is checked against the caps before it is believed.
#include "platform/net/HttpResponse.h"

#include <optional>

#include <QByteArray>
#include <QList>

namespace platform::net {

namespace {

// Reads a trimmed run of at most 8 digits in base (16 for chunk sizes, 10 for Content-Length).
// Empty text, a longer run or any character toULongLong rejects fails, so no size gets past
// 0xFFFFFFFF or 99,999,999.
bool ParseSize(std::string_view text, int base, std::size_t& value)
{
    const QByteArray digits = QByteArray(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    bool ok = false;
    const qulonglong parsed = digits.toULongLong(&ok, base);
    if (!ok)
        return false;
    value = static_cast<std::size_t>(parsed);
    return true;
}

// Chunks up to the final zero-size chunk; trailers are skipped.
HttpState ReadChunks(std::string_view data, bool closed, std::string& body)
{
    // Chunk data is gathered here and moved into body only at the zero-size chunk, so body is left
    // untouched on Incomplete or Failed.
    std::string joined;
    std::size_t at = 0;
    while (true) {
        const std::size_t lineEnd = data.find("\r\n", at);
        // A size line that has not ended yet may still grow, but one over 32 bytes without its
        // CRLF is malformed, and once the peer has closed nothing more can come.
        if (lineEnd == std::string_view::npos)
            return data.size() - at > 32 ? HttpState::Failed : (closed ? HttpState::Failed : HttpState::Incomplete);
        std::string_view sizeText = data.substr(at, lineEnd - at);
        // Any chunk extension after ';' is dropped before parsing, so "1a;x=y" reads as 26.
        sizeText = sizeText.substr(0, sizeText.find(';'));
        std::size_t size = 0;
        if (!ParseSize(sizeText, 16, size) || size > MaxHttpBody || joined.size() + size > MaxHttpBody)
            return HttpState::Failed;
        at = lineEnd + 2;
        // Done comes as soon as the zero-size line is seen; trailers and the final CRLF are never
        // waited for.
        if (size == 0) {
            body = std::move(joined);
            return HttpState::Done;
        }
        // Each chunk needs its data and its closing CRLF, so "5\r\nhello\r\n0\r\n" yields "hello".
        if (data.size() < at + size + 2)
            return closed ? HttpState::Failed : HttpState::Incomplete;
        if (data.substr(at + size, 2) != "\r\n")
            return HttpState::Failed;
        joined.append(data.substr(at, size));
        at += size + 2;
    }
}

}  // namespace

HttpState ReadHttpResponse(std::string_view bytes, bool closed, std::string& body)
{
    // Without the blank line that ends the head, waiting goes on only while fewer than MaxHttpHead
    // bytes have come and the peer is still open.
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string_view::npos)
        return bytes.size() >= MaxHttpHead || closed ? HttpState::Failed : HttpState::Incomplete;
    if (headEnd + 4 > MaxHttpHead)
        return HttpState::Failed;
    const QList<QByteArray> lines =
        QByteArray(bytes.data(), static_cast<qsizetype>(headEnd)).split('\n');
    const QList<QByteArray> status = lines.front().trimmed().split(' ');
    // Only an HTTP/1.x status line whose code is exactly 200 goes on; a 204 or a redirect fails
    // like an error.
    if (status.size() < 2 || !status[0].startsWith("HTTP/1.") || status[1] != "200")
        return HttpState::Failed;
    std::optional<std::size_t> length;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Every header line needs a name before a colon; splitting on '\n' and trimming also
        // strips each '\r'.
        if (colon <= 0)
            return HttpState::Failed;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            std::size_t parsed = 0;
            // A second Content-Length fails whatever its value, and chunked coding below wins over
            // any Content-Length.
            if (length || !ParseSize(value.toStdString(), 10, parsed))
                return HttpState::Failed;
            length = parsed;
        } else if (name == "transfer-encoding") {
            if (value.toLower() != "chunked")
                return HttpState::Failed;
            chunked = true;
        }
    }
    const std::string_view data = bytes.substr(headEnd + 4);
    if (chunked)
        return ReadChunks(data, closed, body);
    if (length) {
        if (*length > MaxHttpBody)
            return HttpState::Failed;
        if (data.size() < *length)
            return closed ? HttpState::Failed : HttpState::Incomplete;
        body.assign(data.substr(0, *length));
        return HttpState::Done;
    }
    // With neither header, the body runs until the peer closes: it is capped while waiting and is
    // Done only once closed is true.
    if (data.size() > MaxHttpBody)
        return HttpState::Failed;
    if (!closed)
        return HttpState::Incomplete;
    body.assign(data);
    return HttpState::Done;
}

}  // namespace platform::net
