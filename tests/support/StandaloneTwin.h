#pragma once

#include "ui/editor/SkinEditor.h"

#include <memory>
#include <optional>

namespace tarvo::test
{
// The editor as the standalone app builds it, rendered offscreen: the picture
// that locates the editor inside the app's window.
struct StandaloneTwin
{
    std::unique_ptr<TarvoAudioProcessor> processor;
    std::unique_ptr<ui::panel::SkinEditor> editor;

    StandaloneTwin();

    juce::Image picture();
    // The picture with steps 1 and 5 set, as the tests click them.
    juce::Image pictureWithSteps();
    // The centre of a control in editor pixels.
    juce::Point<int> centreOf (const char* id) const;
    // The centre of the top bar's preset field in editor pixels.
    juce::Point<int> presetFieldCentre() const;
    juce::Rectangle<int> zoneOf (const char* id) const;
};

// Mean absolute difference of two pictures' channels over a zone, the second
// taken at an offset.
double difference (const juce::Image& a, juce::Rectangle<int> zone, const juce::Image& b, juce::Point<int> offset, int stride);

// Where the editor's picture lies in the window's screenshot: the offset with
// the least difference, or nothing when no offset looks like the editor.
std::optional<juce::Point<int>> locate (const juce::Image& editor, const juce::Image& shot, juce::Point<int> window);
} // namespace tarvo::test
