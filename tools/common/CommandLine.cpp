/*
 * Turns the program's arguments into checked text in their order, stopping at the first malformed
 * one, so a caller gets the full list or an error.
 */
#include "tools/common/CommandLine.h"

#include "project/SettingsSyntax.h"

namespace tools
{
CommandLine readCommandLine (int argc, const char* const* argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i)
    {
        const auto read = tarvo::SettingsSyntax::wellFormed (argv[i]);
        if (read.damaged)
        {
            // The number counts from 1, as `i` does.
            line.error = "argument " + juce::String (i) + " is not UTF-8 text (" + read.text
                         + "): give names and paths in UTF-8";
            line.args.clear();
            return line;
        }
        line.args.add (read.text);
    }
    return line;
}
} // namespace tools
