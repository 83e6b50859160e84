#pragma once

// Makes every write of this process past `bytes` of a file fail, as a full disk does
// (tests run as root, so a read-only folder stops nothing).
#include <csignal>
#include <sys/resource.h>

namespace tarvo::test
{
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &before);
        handler = std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit { bytes, before.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &before);
        std::signal (SIGXFSZ, handler);
    }
    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

private:
    rlimit before {};
    void (*handler) (int) = nullptr;
};
} // namespace tarvo::test
