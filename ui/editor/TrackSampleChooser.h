#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarvo::ui::panel
{
// The desktop's chooser of a track's sample: a chosen file loads onto the
// track while the owning component exists. Message thread.
class TrackSampleChooser
{
public:
    // Loads a file onto a track and shows the outcome; whether it was read.
    using Load = std::function<bool (int track, const juce::File& file)>;

    explicit TrackSampleChooser (juce::Component& owner);

    void setLoad (Load load) { loads = std::move (load); }
    // Opens the chooser of a track's sample.
    void choose (int track);
    // The chooser's answer for a track: an existing file loads while the owner exists.
    std::function<void (const juce::File&)> answerFor (int track);

private:
    juce::Component::SafePointer<juce::Component> owner;
    Load loads;
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace tarvo::ui::panel
