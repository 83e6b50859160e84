/*
 * Tells sample files by their extension, finds the folder a sample chooser starts in, and opens
 * that chooser. The two folder functions end in the same list of fallbacks, but
 * sampleChooserFolder creates the sample folder first, while whereSampleChooserOpens only predicts
 * the answer and leaves the disk as it is.
 */
#include "ui/project/SampleChooser.h"

#include "project/PresetFolders.h"
#include "project/PresetLibrary.h"
#include "ui/project/ChooserFolder.h"

namespace tarvo::ui::project
{
namespace
{
// This list tests a path and the next one filters the dialog, so a type added to one belongs in
// the other too.
constexpr const char* kSampleExtensions = "wav;aif;aiff;flac";
constexpr const char* kSamplePatterns = "*.wav;*.aif;*.aiff;*.flac";

// Whether making the folder would work: the nearest folder above it that exists takes writing.
bool canBeMade (const juce::File& folder)
{
    auto above = folder;
    // A root folder is its own parent, which ends the climb when nothing on the way exists.
    while (! above.exists() && above.getParentDirectory() != above)
        above = above.getParentDirectory();
    return above.isDirectory() && above.hasWriteAccess();
}
} // namespace

bool isSampleFile (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::createFileWithoutCheckingPath (path).hasFileExtension (kSampleExtensions);
}

juce::String firstSampleFile (const juce::StringArray& paths)
{
    for (const auto& p : paths)
        if (isSampleFile (p))
            return p;
    return {};
}

juce::File sampleChooserFolder()
{
    const auto folder = PresetLibrary::sampleFolder();
    // The result is not looked at: if the folder is still missing, firstExistingFolder passes on
    // to the next choice.
    folder.createDirectory();
    return firstExistingFolder ({ folder, juce::File::getSpecialLocation (juce::File::userMusicDirectory) });
}

juce::File whereSampleChooserOpens()
{
    const auto folder = sampleFolderPath();
    if (! folder.exists() && canBeMade (folder))
        return folder;
    return firstExistingFolder ({ folder, juce::File::getSpecialLocation (juce::File::userMusicDirectory) });
}

void launchSampleChooser (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title,
                          const juce::File& startFolder, std::function<void (const juce::File&)> done)
{
    holder = std::make_unique<juce::FileChooser> (title, firstExistingFolder ({ startFolder }), kSamplePatterns, true, false);
    // The dialog outlives this call, so the callback owns `done` and the holder has to keep the
    // chooser alive.
    holder->launchAsync (kSampleChooserFlags,
                         [done = std::move (done)] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
}
} // namespace tarvo::ui::project
