// The answer is untrusted input from the LAN: every length is checked against the packet before use.
#include "platform/net/NetbiosStatus.h"

#include <optional>

#include "namerules/VisibleName.h"
#include "platform/net/Bytes.h"
#include "platform/net/MdnsQuery.h"
#include "platform/net/SocketIo.h"

namespace platform::net {

namespace {

constexpr std::uint16_t TypeNbstat = 0x0021;
constexpr std::uint16_t ClassInternet = 0x0001;
constexpr std::size_t HeaderSize = 12;
constexpr std::size_t NameEntrySize = 18;  // 15 name bytes, suffix, 2 flag bytes
constexpr std::size_t NameBytes = 15;
constexpr std::uint8_t WorkstationSuffix = 0x00;
constexpr std::uint16_t GroupFlag = 0x8000;
constexpr std::uint16_t DeregisteringFlag = 0x1000;
constexpr std::uint16_t ConflictFlag = 0x0800;

// The upper half of code page 850, the usual OEM page of NetBIOS names in Western Europe.
constexpr char16_t Cp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Reads big-endian fields; once a read runs past the end every later read fails too.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> data) : m_data(data) {}

    bool Ok() const { return m_ok; }
    std::size_t Remaining() const { return m_ok ? m_data.size() - m_pos : 0; }

    std::span<const std::uint8_t> Take(std::size_t count)
    {
        if (!m_ok || count > m_data.size() - m_pos) {
            m_ok = false;
            return {};
        }
        auto bytes = m_data.subspan(m_pos, count);
        m_pos += count;
        return bytes;
    }
    std::uint8_t U8()
    {
        auto b = Take(1);
        return b.empty() ? 0 : b[0];
    }
    std::uint16_t U16()
    {
        auto b = Take(2);
        return b.empty() ? 0 : Read16(b.data());
    }

    // Steps over an encoded name: labels up to the root, or ending in a compression pointer.
    void SkipName()
    {
        for (std::size_t total = 0; m_ok;) {
            const std::uint8_t length = U8();
            if (length == 0)
                return;
            if ((length & 0xC0) == 0xC0) {
                U8();
                return;
            }
            total += length + 1u;
            if ((length & 0xC0) != 0 || total > 255) {
                m_ok = false;
                return;
            }
            Take(length);
        }
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

void AppendUtf8(std::string& out, char16_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code page 850 to UTF-8; the name then follows the rule every shown name follows.
std::string NameText(std::span<const std::uint8_t> name)
{
    std::size_t length = name.size();
    while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == 0))
        --length;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = name[i];
        AppendUtf8(text, b < 0x80 ? static_cast<char16_t>(b) : Cp850High[b - 0x80]);
    }
    return namerules::VisibleName(text);
}

std::optional<std::span<const std::uint8_t>> NodeStatusData(Cursor& in, std::uint16_t transactionId)
{
    const std::uint16_t id = in.U16();
    const std::uint16_t flags = in.U16();
    const std::uint16_t questions = in.U16();
    const std::uint16_t answers = in.U16();
    in.Take(4);  // authority and additional counts
    const bool response = flags & 0x8000;
    const unsigned opcode = flags >> 11 & 0xF;
    const unsigned rcode = flags & 0xF;
    if (!in.Ok() || id != transactionId || !response || opcode != 0 || rcode != 0 || answers == 0)
        return std::nullopt;
    for (unsigned i = 0; i < questions && in.Ok(); ++i) {
        in.SkipName();
        in.Take(4);
    }
    in.SkipName();
    const std::uint16_t type = in.U16();
    const std::uint16_t rrClass = in.U16();
    in.Take(4);  // TTL
    const std::uint16_t length = in.U16();
    auto data = in.Take(length);
    if (!in.Ok() || type != TypeNbstat || rrClass != ClassInternet)
        return std::nullopt;
    return data;
}

}  // namespace

std::array<std::uint8_t, NodeStatusRequestSize> BuildNodeStatusRequest(std::uint16_t transactionId)
{
    std::array<std::uint8_t, NodeStatusRequestSize> request{};
    request[0] = static_cast<std::uint8_t>(transactionId >> 8);
    request[1] = static_cast<std::uint8_t>(transactionId);
    request[5] = 1;  // one question; flags and the other counts stay zero
    // "*" padded with NULs to 16 bytes, each byte split into two nibbles written as 'A' + nibble.
    std::size_t pos = HeaderSize;
    request[pos++] = 32;
    std::array<std::uint8_t, 16> name{'*'};
    for (std::uint8_t b : name) {
        request[pos++] = static_cast<std::uint8_t>('A' + (b >> 4));
        request[pos++] = static_cast<std::uint8_t>('A' + (b & 0x0F));
    }
    request[pos++] = 0;  // empty scope
    request[pos++] = static_cast<std::uint8_t>(TypeNbstat >> 8);
    request[pos++] = static_cast<std::uint8_t>(TypeNbstat);
    request[pos++] = static_cast<std::uint8_t>(ClassInternet >> 8);
    request[pos++] = static_cast<std::uint8_t>(ClassInternet);
    return request;
}

std::string NodeStatusWorkstationName(std::span<const std::uint8_t> packet, std::uint32_t source,
                                      std::uint32_t probed, std::uint16_t transactionId)
{
    if (source != probed)
        return {};
    Cursor in(packet);
    auto data = NodeStatusData(in, transactionId);
    if (!data)
        return {};
    Cursor names(*data);
    const std::size_t count = names.U8();
    if (count * NameEntrySize > names.Remaining())
        return {};
    for (std::size_t i = 0; i < count; ++i) {
        auto name = names.Take(NameBytes);
        const std::uint8_t suffix = names.U8();
        const std::uint16_t flags = names.U16();
        if (suffix != WorkstationSuffix || (flags & (GroupFlag | DeregisteringFlag | ConflictFlag)))
            continue;
        std::string text = NameText(name);
        if (!text.empty())
            return text;
    }
    return {};
}

bool NodeStatusGuess(std::span<const std::uint8_t> packet, std::uint16_t transactionId)
{
    return packet.size() >= 2 && Read16(packet.data()) != transactionId;
}

NetbiosStatus::NetbiosStatus(std::uint32_t address) : m_address(address)
{
    m_transactionId = NewQueryId();
    // Connected, so the system drops datagrams from anyone else and reports a closed port at once (Qt turns that
    // report on for Windows's UDP sockets too); from a port drawn at random, so the id is not all a forger that
    // cannot see the question has to guess.
    auto socket = ConnectUdpSocket(address, NetbiosNamePort);
    if (!socket)
        return;
    const auto request = BuildNodeStatusRequest(m_transactionId);
    if (socket->write(reinterpret_cast<const char*>(request.data()), static_cast<qint64>(request.size())) !=
        static_cast<qint64>(request.size()))
        return;
    m_socket = std::move(socket);
}

NetbiosStatus::~NetbiosStatus() = default;

std::string NetbiosStatus::WaitForName(std::chrono::steady_clock::time_point deadline)
{
    // The largest datagram IPv4 carries: nothing an answer may hold is cut.
    constexpr std::size_t LargestDatagram = 65536;
    while (m_socket) {
        if (WaitReadable(*m_socket, deadline) != WaitResult::Ready)
            return {};
        MdnsDatagram datagram;
        switch (ReadDatagram(*m_socket, LargestDatagram, datagram)) {
        case Received::Nothing:
            continue;
        case Received::Failed:
            return {};  // port unreachable, or the network went away
        case Received::Datagram:
            break;
        }
        if (NodeStatusGuess(datagram.Bytes, m_transactionId))
            return {};
        std::string name = NodeStatusWorkstationName(datagram.Bytes, datagram.Source, m_address, m_transactionId);
        if (!name.empty())
            return name;
    }
    return {};
}

}  // namespace platform::net
