#include "project/ParameterTree.h"

#include <type_traits>
#include <utility>

namespace tarvo
{
// The framework's timer is a private base: the cast reaches it only while it is a base.
static_assert (std::is_base_of_v<juce::Timer, juce::AudioProcessorValueTreeState>);

ParameterTree::ParameterTree (juce::AudioProcessor& owner, const juce::Identifier& type, ParameterLayout layout)
    : juce::AudioProcessorValueTreeState (owner, nullptr, type, std::move (layout))
{
    ((juce::Timer&) *this).stopTimer();
}
} // namespace tarvo
