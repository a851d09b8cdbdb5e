// Address texts read as the C library's inet_addr reads them, byte for byte, without the C library.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/net/InetAddr.h"

using namespace platform::net;

namespace {

// The four bytes of an address in network order, as the dotted text of each byte.
std::string Bytes(std::uint32_t address)
{
    return address == InaddrNone ? "none" : DottedText(address);
}

}  // namespace

TEST(InetAddr, ReadsEveryFormTheClassicCallReads)
{
    const struct {
        const char* text;
        const char* address;  // "none": InaddrNone
    } cases[] = {
        {"198.18.0.21", "198.18.0.21"},
        {"0.0.0.0", "0.0.0.0"},
        {"255.255.255.255", "none"},  // the broadcast address reads as the failure value
        // Fewer parts: the last one fills the bytes the others left.
        {"1.2.3", "1.2.0.3"},
        {"1.2.65535", "1.2.255.255"},
        {"1.16777215", "1.255.255.255"},
        {"3232235777", "192.168.1.1"},
        // Octal and hexadecimal parts.
        {"0x7f.1", "127.0.0.1"},
        {"0X7F.0.0.1", "127.0.0.1"},
        {"010.0.0.1", "8.0.0.1"},
        {"0x0.0x0.0x0.0x0", "0.0.0.0"},
        {"00000000000000000000001.2.3.4", "1.2.3.4"},
        // A blank ends the address; what follows it is not read.
        {"1.2.3.4 junk", "1.2.3.4"},
        {"1.2.3.4\tx", "1.2.3.4"},
        {"1.2.3.4\n", "1.2.3.4"},
        // Anything else is no address.
        {"", "none"},
        {"alpha", "none"},
        {" 1.2.3.4", "none"},
        {"+1.2.3.4", "none"},
        {"1.-2.3.4", "none"},
        {"1.2.3.4x", "none"},
        {"1.2.3.4.", "none"},
        {"1.2.3.4.5", "none"},
        {"1..2", "none"},
        {"1.", "none"},
        {".", "none"},
        {"256.1.1.1", "none"},
        {"1.2.65536", "none"},
        {"1.16777216", "none"},
        {"4294967296", "none"},
        {"99999999999999999999999", "none"},
        {"08.1.1.1", "none"},  // 8 is no octal digit
        {"0x", "none"},
        {"1.0xgg", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bytes(InetAddr(c.text)), c.address) << '"' << c.text << '"';
}

TEST(InetAddr, NetworkOrderPutsTheFirstOctetFirstInMemory)
{
    const std::uint32_t address = InetAddr("198.18.0.21");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address);
    EXPECT_EQ(bytes[0], 198);
    EXPECT_EQ(bytes[3], 21);
    EXPECT_EQ(HostOrder(address), 0xC6120015u);
    EXPECT_EQ(NetworkOrder(0xC6120015u), address);
    EXPECT_EQ(NetworkOrder(HostOrder(InetAddr("1.2.3.4"))), InetAddr("1.2.3.4"));
}
