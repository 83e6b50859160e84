/*
 * Takes the first candidate that is a folder, else climbs from the home folder, stopping at the
 * root, which is its own parent.
 */
#include "ui/project/ChooserFolder.h"

namespace tarvo::ui
{
juce::File firstExistingFolder (std::initializer_list<juce::File> wanted)
{
    for (const auto& folder : wanted)
        if (folder.isDirectory())
            return folder;
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    while (! folder.isDirectory() && folder.getParentDirectory() != folder)
        folder = folder.getParentDirectory();
    return folder;
}
} // namespace tarvo::ui
