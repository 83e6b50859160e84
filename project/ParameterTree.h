#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarvo
{
// The framework's parameter tree without the framework's own flush. The framework
// writes the parameters' values into the state tree from a timer on the message
// thread, under a lock of its own that none of ours takes: that write (and the
// tree's listeners it calls) could run beside a host's load on another thread.
// Here the timer never runs: the values reach the tree only where the state lock
// is held, when a document is made of the tree (copyState) or a state is put in
// its place (replaceState). The parameters themselves always hold their values.
//
// Threads: built and destroyed with the processor; see StateDocument for the tree.
class ParameterTree : public juce::AudioProcessorValueTreeState
{
public:
    // The framework's timer, started by the framework's constructor, is stopped before
    // its first interval ends.
    ParameterTree (juce::AudioProcessor& processor, const juce::Identifier& type, ParameterLayout layout);
};
} // namespace tarvo
