// A heap copy of exactly the bytes a reader is given, so AddressSanitizer reports a read one byte past the end;
// a prefix of a longer vector hides such a read inside the rest of the vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace test_support {

class ExactBytes {
public:
    ExactBytes(const std::uint8_t* data, std::size_t size) : m_bytes(new std::uint8_t[size]), m_size(size)
    {
        if (size)
            std::memcpy(m_bytes.get(), data, size);
    }
    template <typename Container>
    ExactBytes(const Container& bytes, std::size_t size) : ExactBytes(bytes.data(), size)
    {
    }

    const std::uint8_t* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    std::span<const std::uint8_t> span() const { return {m_bytes.get(), m_size}; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size;
};

}  // namespace test_support
