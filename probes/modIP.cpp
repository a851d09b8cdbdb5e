// Sockets start-up, name resolution and the echo probe; every probe starts and ends the sockets stack itself.
#include "probes/modIP.h"

#include "platform/net/InetAddr.h"
#include "namerules/VisibleText.h"

namespace modIP {

namespace {

constexpr std::uint16_t RequestedVersion = 0x0101;  // 1.1
constexpr int EchoTimeoutMs = 200;
constexpr qsizetype MaxNameLength = 256;
const std::string EchoData = "EchoThis";

// The resolver takes NUL-terminated UTF-8, so it never sees what follows a NUL.
std::string NarrowText(const QString& text)
{
    std::string bytes = text.toUtf8().toStdString();
    return bytes.substr(0, bytes.find('\0'));
}

// Only blanks are stripped: a tab or line break is part of the name the user gave.
QString TrimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

// Every probe starts the sockets stack and, once started, ends it on each way out.
class SocketsSession {
public:
    explicit SocketsSession(platform::Platform& os) : m_os(os)
    {
        QString startError;  // the probes report no start-up failure of their own
        m_started = StartSockets(os, startError);
    }
    ~SocketsSession()
    {
        if (m_started)
            StopSockets(m_os);
    }
    SocketsSession(const SocketsSession&) = delete;
    SocketsSession& operator=(const SocketsSession&) = delete;
    bool Started() const { return m_started; }

private:
    platform::Platform& m_os;
    bool m_started = false;
};

QString DottedFromBytes(const std::vector<std::uint8_t>& bytes)
{
    QString text;
    for (std::uint8_t b : bytes)
        text += QString::number(b) + u'.';
    text.chop(1);
    return text;
}

}  // namespace

int LowByte(std::uint16_t value)
{
    return value & 0xFF;
}

int HighByte(std::uint16_t value)
{
    return (value >> 8) & 0xFF;
}

bool StartSockets(platform::Platform& os, QString& errorText)
{
    const platform::SocketsGrant grant = os.SocketsStartup(RequestedVersion);
    if (grant.Result != 0) {
        errorText = QStringLiteral("Windows Socket no responde...");
        return false;
    }
    if (grant.MaxSockets < 1) {
        errorText = QStringLiteral("No hay sockets disponibles...");
        StopSockets(os);  // the start-up itself succeeded and must be balanced
        return false;
    }
    const int major = LowByte(grant.Version);
    const int minor = HighByte(grant.Version);
    if (major < 1 || (major == 1 && minor < 1)) {
        errorText = QStringLiteral("Sockets version %1.%2 is not supported by 32-bit Windows Sockets.")
                        .arg(major)
                        .arg(minor);
        StopSockets(os);
        return false;
    }
    return true;
}

void StopSockets(platform::Platform& os)
{
    if (os.SocketsCleanup() != 0)
        os.LogError("Socket error durante la limpieza...");
}

QString ResolveHostAddress(platform::Platform& os, const QString& name, QString& errorText)
{
    const SocketsSession sockets(os);
    if (!sockets.Started())
        return {};

    std::string toResolve;
    if (name.isEmpty()) {
        std::string hostName;
        if (!os.LocalHostName(hostName)) {
            errorText = QStringLiteral("No puedo conseguir el Host Name...\r\n");
            return {};
        }
        toResolve = hostName.substr(0, hostName.find('\0'));
    } else {
        toResolve = NarrowText(TrimSpaces(name).left(MaxNameLength));
    }

    const auto address = os.ResolveName(toResolve);
    return address ? DottedFromBytes(*address) : QString();
}

QString ResolveServerAddress(platform::Platform& os, std::uint32_t entry)
{
    const SocketsSession sockets(os);
    if (!sockets.Started())
        return {};
    const auto address = os.ResolveServer(entry);
    return address ? DottedFromBytes(*address) : QString();
}

QString ResolveAddressName(platform::Platform& os, const QString& address)
{
    platform::NameSource source;
    return ResolveAddressName(os, address, source);
}

QString ResolveAddressName(platform::Platform& os, const QString& address, platform::NameSource& source)
{
    source = platform::NameSource::None;
    const SocketsSession sockets(os);
    if (!sockets.Started())
        return {};

    const std::uint32_t value = platform::net::InetAddr(NarrowText(address));
    if (value == platform::net::InaddrNone)
        return {};
    platform::NameSource givenBy = platform::NameSource::None;
    std::string name = os.ReverseName(value, givenBy);
    name = name.substr(0, name.find('\0'));
    if (name.empty())
        return {};
    source = givenBy;
    return namerules::VisibleText(QString::fromUtf8(name));
}

QString AdapterLabel(platform::Platform& os, const QString& address)
{
    const std::uint32_t value = platform::net::InetAddr(NarrowText(address));
    if (value == platform::net::InaddrNone)
        return {};
    // An adapter's friendly name is the user's own text on Windows: shown as names are.
    return namerules::VisibleText(QString::fromUtf8(os.AdapterLabel(value)));
}

std::int32_t EchoHost(platform::Platform& os, const QString& address, EchoReply& reply)
{
    const std::uint32_t destination = platform::net::InetAddr(NarrowText(address));
    // The echo goes out even when the start-up failed; only a started stack is ended.
    const SocketsSession sockets(os);

    // The service writes only what it learns; the rest of the record keeps what it held.
    const std::uint32_t replies = os.SendEcho(destination, EchoData, reply, EchoTimeoutMs);

    const std::int64_t status = reply.Status;
    auto result = static_cast<std::int32_t>(replies != 0 ? status : -status);
    // A status left over from an answered call (or a fresh record) must not make a silent host look alive.
    if (replies == 0 && result == 0)
        result = -static_cast<std::int32_t>(platform::EchoTimedOut);
    return result;
}

}  // namespace modIP
