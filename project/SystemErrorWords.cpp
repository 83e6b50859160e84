/*
 * Puts errno values into lower-case words: a table is searched first, and an error it lacks gets
 * the text of strerror_r in lower case.
 */
#include "project/SystemErrorWords.h"

#include <cerrno>
#include <cstring>

namespace tarvo
{
namespace
{
struct ErrorWords
{
    int error;
    const char* words;
};

constexpr ErrorWords kErrorWords[] = {
    { ENOSPC, "no space left on the disk" },
    { EDQUOT, "the disk quota is used up" },
    { EACCES, "no permission" },
    { EPERM, "no permission" },
    { EROFS, "the disk is read-only" },
    { ENAMETOOLONG, "the name is too long" },
    { EIO, "the disk could not be read or written" },
    { ELOOP, "a link is in its way" },
    { ENOTDIR, "a file is in its way" },
    { EEXIST, "something of that name is there" },
    { EFBIG, "the file is too large" },
};

// strerror_r comes in two kinds: the text returned, or written to the buffer.
[[maybe_unused]] const char* textOf (const char* returned, const char*) { return returned; }
// Overload resolution on the result of strerror_r picks the variant at compile time; here 0 means
// the buffer was filled.
[[maybe_unused]] const char* textOf (int returned, const char* buffer) { return returned == 0 ? buffer : "unknown error"; }
} // namespace

juce::String systemErrorInWords (int error)
{
    for (const auto& e : kErrorWords)
        if (e.error == error)
            return e.words;
    char buffer[128] = {};
    return juce::String (textOf (::strerror_r (error, buffer, sizeof (buffer)), buffer)).toLowerCase();
}

bool isDiskFull (int error) noexcept
{
    // A used-up quota counts as full too, although the disk itself may have room.
    return error == ENOSPC || error == EDQUOT;
}
} // namespace tarvo
