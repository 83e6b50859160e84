#pragma once

#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarvo
{
// An open file descriptor, closed when it goes. Any thread but the audio thread. POSIX.
class Descriptor
{
public:
    explicit Descriptor (int f = -1) noexcept : fd (f) {}
    Descriptor (Descriptor&& other) noexcept : fd (std::exchange (other.fd, -1)) {}
    Descriptor& operator= (Descriptor&& other) noexcept
    {
        std::swap (fd, other.fd);
        return *this;
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;
    ~Descriptor() { close(); }

    int get() const noexcept { return fd; }
    bool valid() const noexcept { return fd >= 0; }
    // True when the descriptor was open and closed cleanly (its writes reached the file).
    bool close() noexcept { return fd >= 0 && ::close (std::exchange (fd, -1)) == 0; }

private:
    int fd;
};

// A folder as the file system knows it, whatever its name or place.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;

    bool operator== (const Identity& other) const noexcept { return device == other.device && inode == other.inode; }
};

inline std::optional<Identity> identityOf (int fd)
{
    struct stat info {};
    if (::fstat (fd, &info) != 0)
        return std::nullopt;
    return Identity { info.st_dev, info.st_ino };
}
} // namespace tarvo
