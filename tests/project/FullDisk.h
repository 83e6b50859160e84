#pragma once

// A disk that fills: while it lives, the bytes of new files are written until `room`
// bytes are in, then each write fails with ENOSPC, as a full disk's does.
#include "project/NewFileBelow.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace tarvo::test
{
class FullDiskAfter
{
public:
    explicit FullDiskAfter (long room)
    {
        tarvo::replaceWriteCall (
            [this, room] (int fd, const void* data, size_t size) -> long
            {
                if (written.load() + (long) size > room)
                {
                    errno = ENOSPC;
                    return -1;
                }
                written += (long) size;
                return (long) ::write (fd, data, size);
            });
    }
    ~FullDiskAfter() { tarvo::replaceWriteCall ({}); }
    FullDiskAfter (const FullDiskAfter&) = delete;
    FullDiskAfter& operator= (const FullDiskAfter&) = delete;

private:
    std::atomic<long> written { 0 };
};
} // namespace tarvo::test
