#pragma once

// The probe's "state" command on a file, in a child process.
#include <juce_core/juce_core.h>

namespace tarvo::test
{
struct ProbeRun
{
    int exitCode = -1;
    juce::String output;
};

inline ProbeRun probeState (const juce::File& file)
{
    juce::ChildProcess child;
    ProbeRun run;
    if (! child.start (juce::StringArray { TARVO_PROBE, "state", file.getFullPathName() },
                       juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    run.output = child.readAllProcessOutput();
    child.waitForProcessToFinish (120000);
    run.exitCode = (int) child.getExitCode();
    return run;
}

// The document the probe saved after loading the file; empty when it failed.
inline juce::String probeSaved (const juce::File& file)
{
    const auto run = probeState (file);
    return run.exitCode == 0 ? run.output.fromFirstOccurrenceOf ("saved again:\n", false, false) : juce::String();
}
} // namespace tarvo::test
