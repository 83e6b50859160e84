/*
 * Builds both paths by name alone, the sample folder's from the preset folder's, without touching
 * the disk.
 */
#include "project/PresetFolders.h"

namespace tarvo
{
juce::File presetFolderPath()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Korvel Audio").getChildFile ("TARVO");
}

juce::File sampleFolderPath() { return presetFolderPath().getChildFile ("Samples"); }
} // namespace tarvo
