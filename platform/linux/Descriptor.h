// A file descriptor closed on every way out of the scope that owns it.
#pragma once

#include <unistd.h>

#include <utility>

namespace platform::sys {

// Owns one descriptor, with -1 meaning none. Only a move hands it over, and the move leaves the
// source at -1 so its destructor closes nothing.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        // Without the self-move check, Reset would close the very descriptor about to be kept.
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Setting -1 here makes a second Reset, or the destructor after it, a no-op.
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

}  // namespace platform::sys
