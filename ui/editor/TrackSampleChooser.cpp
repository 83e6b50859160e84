/*
 * Opens a file chooser whose answer may arrive after the owner is gone.
 */
#include "ui/editor/TrackSampleChooser.h"

#include "ui/project/SampleChooser.h"

namespace tarvo::ui::panel
{
TrackSampleChooser::TrackSampleChooser (juce::Component& ownerComponent) : owner (&ownerComponent) {}

void TrackSampleChooser::choose (int track)
{
    project::launchSampleChooser (chooser, "Sample for track " + juce::String (track + 1), project::sampleChooserFolder(),
                                  answerFor (track));
}

std::function<void (const juce::File&)> TrackSampleChooser::answerFor (int track)
{
    return [this, alive = owner, track] (const juce::File& file) {
        // The owner is tested first because loads is reached through this; the other order could
        // touch a destroyed object. An unset loader is skipped.
        if (alive != nullptr && file.existsAsFile() && loads)
            loads (track, file);
    };
}
} // namespace tarvo::ui::panel
