#include "ui/project/SampleChooser.h"

#include "project/PresetLibrary.h"
#include "ui/project/ChooserFolder.h"

namespace tarvo::ui::project
{
namespace
{
constexpr const char* kSampleExtensions = "wav;aif;aiff;flac";
constexpr const char* kSamplePatterns = "*.wav;*.aif;*.aiff;*.flac";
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
    folder.createDirectory();
    return firstExistingFolder ({ folder, juce::File::getSpecialLocation (juce::File::userMusicDirectory) });
}

void launchSampleChooser (std::unique_ptr<juce::FileChooser>& holder, const juce::String& title,
                          const juce::File& startFolder, std::function<void (const juce::File&)> done)
{
    holder = std::make_unique<juce::FileChooser> (title, firstExistingFolder ({ startFolder }), kSamplePatterns, true, false);
    holder->launchAsync (kSampleChooserFlags,
                         [done = std::move (done)] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
}
} // namespace tarvo::ui::project
