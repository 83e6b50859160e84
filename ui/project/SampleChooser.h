#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tarvo::ui::project
{
// The audio files a track or a bank slot takes, chosen or dropped: wav, aif,
// aiff or flac, in any case.
bool isSampleFile (const juce::String& path);
// The first path of the list that is a sample file, the empty text for none.
juce::String firstSampleFile (const juce::StringArray& paths);

// Where a sample chooser starts: the sample folder, made when missing; the
// user's Music folder only when it cannot be made, the home when that is
// missing too (firstExistingFolder). Called as a chooser opens.
juce::File sampleChooserFolder();
// The folder sampleChooserFolder() gives, found without making anything: what the
// SAMPLES page names when it paints.
juce::File whereSampleChooserOpens();

// The sample chooser's flags: one existing file to open, so that the
// framework's own dialog keeps its file name field open to typing.
constexpr int kSampleChooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

// Opens the desktop's chooser of one existing sample file, held in `holder`
// (which destroys any chooser it held). `done` gets the chosen file, or the
// empty file when the user cancels; it is not called once the holder lets
// the chooser go. Message thread.
void launchSampleChooser (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title,
                          const juce::File& startFolder, std::function<void (const juce::File&)> done);
} // namespace tarvo::ui::project
