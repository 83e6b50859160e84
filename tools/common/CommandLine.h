#pragma once

#include <juce_core/juce_core.h>

// The command line of the project's tools, read as UTF-8 text. The main thread, at start.
namespace tools
{
struct CommandLine
{
    juce::StringArray args; // after the program's own name
    juce::String error;     // names the first argument that is not UTF-8 text; then no args
};

// Each argument read from its bytes as well-formed UTF-8, as names and paths are given.
// An argument whose bytes are not (a Latin-1 letter, an overlong form, a cut character)
// would name another file than the one meant: refused with a message showing each bad
// byte as U+FFFD.
CommandLine readCommandLine (int argc, const char* const* argv);
} // namespace tools
