#pragma once

// The undo history's steps as tests reach them: the ticks a capture waits for, and the
// state a host's save then holds, as text, compared.
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
// Ticks until the quiet time a capture waits for is over.
inline void settle (ProcessorRig& rig)
{
    for (juce::uint32 waited = 0; waited <= UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        rig.tick();
}

inline juce::String saveOf (TarvoAudioProcessor& p)
{
    const auto document = savedDocument (p);
    return document != nullptr ? document->toString() : juce::String();
}

// What the host's save holds now is `expected`; else where they first differ.
inline void expectSave (TarvoAudioProcessor& p, const juce::String& expected, const char* what)
{
    const auto now = saveOf (p);
    EXPECT_TRUE (now == expected) << what << " " << firstDifference (now, expected);
}
} // namespace tarvo::test
