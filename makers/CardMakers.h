// Which company a network card's address was assigned to, from the IEEE registry files (MA-L, MA-M, MA-S, IAB).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

class CardMakers {
public:
    // The registry files Debian's ieee-data package installs, read from one folder. Files that are missing are
    // skipped, so without the package the result is empty; so is a name that is not a regular file. A path, not a
    // text: a Windows folder may hold characters of no ANSI code page (a per-user install in C:\Users\<name>).
    static CardMakers FromFolder(const std::filesystem::path& folder);

    // Takes every assignment of one registry file in its CSV form (Registry,Assignment,Organization Name,...).
    // Rows of another registry, or whose assignment is not hexadecimal of its registry's length, are skipped.
    // Returns the number of assignments taken.
    std::size_t Read(std::istream& csv);

    // The organisation the longest assigned block holding mac belongs to; empty when no block holds it.
    std::string_view MakerOf(const std::array<std::uint8_t, 6>& mac) const;

    bool Empty() const;
    std::size_t Count() const;
    std::size_t BytesHeld() const;  // what the tables keep allocated

private:
    struct Block {
        std::uint64_t Prefix;   // the address's top bits, as many as the block's length
        std::uint32_t Offset;   // of the maker's name in m_names
        std::uint32_t Length;
    };
    // One sorted table per block length: MA-S and IAB (36 bits), MA-M (28), MA-L (24), longest first.
    static constexpr std::array<int, 3> PrefixBits{36, 28, 24};
    std::array<std::vector<Block>, 3> m_blocks;
    std::string m_names;

    struct RowReader;  // gathers one CSV row's fields for Add
    bool Add(std::string_view registry, std::string_view assignment, std::string_view maker);
};
