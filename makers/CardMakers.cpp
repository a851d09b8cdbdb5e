// The registry files are CSV with quoted fields that may hold commas, doubled quotes and line breaks, so a real
// CSV reader splits them; only the first three fields of a row are kept.
#include "makers/CardMakers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <csv.h>

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

struct Registry {
    std::string_view Name;
    std::size_t Digits;  // hexadecimal digits of its assignments
};
constexpr Registry Registries[] = {{"MA-L", 6}, {"MA-M", 7}, {"MA-S", 9}, {"IAB", 9}};

bool ParseHex(std::string_view digits, std::uint64_t& value)
{
    value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

}  // namespace

struct CardMakers::RowReader {
    CardMakers& Makers;
    std::array<std::string, 3> Fields{};
    std::size_t Field = 0;
    std::size_t Taken = 0;

    static void OnField(void* text, std::size_t length, void* self)
    {
        auto& reader = *static_cast<RowReader*>(self);
        if (reader.Field < reader.Fields.size())
            reader.Fields[reader.Field].assign(static_cast<const char*>(text), length);
        ++reader.Field;
    }

    static void OnRowEnd(int, void* self)
    {
        auto& reader = *static_cast<RowReader*>(self);
        if (reader.Field >= reader.Fields.size() && reader.Makers.Add(reader.Fields[0], reader.Fields[1], reader.Fields[2]))
            ++reader.Taken;
        reader.Field = 0;
    }
};

CardMakers CardMakers::FromFolder(const std::filesystem::path& folder)
{
    CardMakers makers;
    for (const char* file : {"oui.csv", "mam.csv", "oui36.csv", "iab.csv"}) {
        // Only a regular file (or a link to one) is read: opening a FIFO would wait for a writer, at the first
        // hover, with the window frozen.
        const std::filesystem::path path = folder / file;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        std::ifstream in(path, std::ios::binary);
        if (in)
            makers.Read(in);
    }
    return makers;
}

std::size_t CardMakers::Read(std::istream& csv)
{
    csv_parser parser;
    if (csv_init(&parser, 0) != 0)
        return 0;
    std::array<std::size_t, PrefixBits.size()> sorted{};
    for (std::size_t i = 0; i < m_blocks.size(); ++i)
        sorted[i] = m_blocks[i].size();
    RowReader reader{*this};
    std::string chunk(ChunkBytes, '\0');
    while (csv) {
        csv.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(csv.gcount());
        if (got == 0)
            break;
        if (csv_parse(&parser, chunk.data(), got, RowReader::OnField, RowReader::OnRowEnd, &reader) != got)
            break;  // only running out of memory stops the lenient parser; what was taken so far stays
    }
    csv_fini(&parser, RowReader::OnField, RowReader::OnRowEnd, &reader);
    csv_free(&parser);

    // Only the rows this call added are sorted, then merged after the earlier ones: a block listed twice keeps the
    // maker read first.
    const auto byPrefix = [](const Block& a, const Block& b) { return a.Prefix < b.Prefix; };
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        auto& table = m_blocks[i];
        const auto added = table.begin() + static_cast<std::ptrdiff_t>(sorted[i]);
        std::stable_sort(added, table.end(), byPrefix);
        std::inplace_merge(table.begin(), added, table.end(), byPrefix);
        table.shrink_to_fit();
    }
    m_names.shrink_to_fit();
    return reader.Taken;
}

bool CardMakers::Add(std::string_view registry, std::string_view assignment, std::string_view maker)
{
    const auto known = std::find_if(std::begin(Registries), std::end(Registries),
                                    [&](const Registry& r) { return r.Name == registry; });
    std::uint64_t prefix = 0;
    if (known == std::end(Registries) || assignment.size() != known->Digits || !ParseHex(assignment, prefix) ||
        maker.empty())
        return false;
    const int bits = static_cast<int>(known->Digits) * 4;
    const auto table = std::find(PrefixBits.begin(), PrefixBits.end(), bits) - PrefixBits.begin();
    m_blocks[static_cast<std::size_t>(table)].push_back(
        {prefix, static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint32_t>(maker.size())});
    m_names.append(maker);
    return true;
}

std::string_view CardMakers::MakerOf(const std::array<std::uint8_t, 6>& mac) const
{
    std::uint64_t address = 0;
    for (std::uint8_t byte : mac)
        address = address << 8 | byte;
    for (std::size_t i = 0; i < PrefixBits.size(); ++i) {
        const std::uint64_t prefix = address >> (48 - PrefixBits[i]);
        const auto& table = m_blocks[i];
        const auto found = std::lower_bound(table.begin(), table.end(), prefix,
                                            [](const Block& block, std::uint64_t p) { return block.Prefix < p; });
        if (found != table.end() && found->Prefix == prefix)
            return std::string_view(m_names).substr(found->Offset, found->Length);
    }
    return {};
}

bool CardMakers::Empty() const
{
    return Count() == 0;
}

std::size_t CardMakers::Count() const
{
    std::size_t count = 0;
    for (const auto& table : m_blocks)
        count += table.size();
    return count;
}

std::size_t CardMakers::BytesHeld() const
{
    std::size_t bytes = m_names.capacity();
    for (const auto& table : m_blocks)
        bytes += table.capacity() * sizeof(Block);
    return bytes;
}
