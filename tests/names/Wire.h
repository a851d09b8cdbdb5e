// Builds DNS datagrams byte by byte, so tests can write the malformed ones no library would produce.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace names_test {

struct Wire {
    std::vector<std::uint8_t> Bytes;

    Wire& U8(unsigned v)
    {
        Bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Wire& U16(unsigned v) { return U8(v >> 8).U8(v); }
    Wire& U32(std::uint32_t v) { return U16(v >> 16).U16(v & 0xffff); }
    Wire& Raw(const std::string& s)
    {
        Bytes.insert(Bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Labels then the root; pointerTo, when set, ends the name with a compression pointer instead.
    Wire& Name(std::initializer_list<std::string> labels, int pointerTo = -1)
    {
        for (const auto& label : labels)
            U8(static_cast<unsigned>(label.size())).Raw(label);
        return pointerTo >= 0 ? Pointer(static_cast<unsigned>(pointerTo)) : U8(0);
    }
    Wire& Pointer(unsigned offset) { return U16(0xc000 | offset); }
    Wire& Header(unsigned id, bool response, unsigned qd, unsigned an, unsigned ns = 0, unsigned ar = 0)
    {
        return U16(id).U16(response ? 0x8400 : 0).U16(qd).U16(an).U16(ns).U16(ar);
    }
    // Type, class, TTL and a length that covers the rdata written after it.
    Wire& Fixed(unsigned type, unsigned rdlength, unsigned cls = 0x8001)
    {
        return U16(type).U16(cls).U32(120).U16(rdlength);
    }
    std::size_t Here() const { return Bytes.size(); }
};

// Bytes from hexadecimal text; blanks are skipped.
inline std::vector<std::uint8_t> FromHex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    std::string digits;
    for (char c : hex)
        if (c != ' ')
            digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace names_test
