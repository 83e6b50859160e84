#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace tarvo
{
// What became of a new file.
enum class NewFile { written, exists, refused, failed };

// Writes a new file at `relative` below `folder` from the stream that `open` gives (null:
// failed), expecting exactly `expected` bytes. Missing folders on the way are made; the
// bytes go to a hidden temporary file beside the target, renamed into place only once
// whole and never over an existing entry (exists). Nothing is written through a symbolic
// link below the folder, whether it leads in or out, nor at a path that escapes it
// (refused); the folder itself may be a link. `keepGoing` is told the bytes written after
// each buffer; false stops the write, which then leaves nothing (failed). A write that
// fails or is refused removes the folders it made, deepest first, while they are empty
// and still the very folders it made (device and inode): a folder there before, moved in
// or made by anyone else stays. `systemError`, when given, receives the errno of the
// system call that failed (0 when none did: the stream failed, was stopped or the path
// escapes). POSIX.
NewFile writeNewFileBelow (const juce::File& folder, const juce::String& relative,
                           const std::function<std::unique_ptr<juce::InputStream>()>& open, juce::int64 expected,
                           const std::function<bool (juce::int64)>& keepGoing = {}, int* systemError = nullptr);

// The call that writes a new file's bytes, with ::write's contract: ::write itself unless
// a test has put another in its place (a disk that fills). Set only while no write runs;
// an empty function puts ::write back.
using WriteCall = std::function<long (int fd, const void* data, size_t size)>;
void replaceWriteCall (WriteCall call);
} // namespace tarvo
