#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The standalone app's settings file made safe before the framework reads it
// (SettingsCheck): one it cannot read safely is moved aside whole; one with damaged
// values, or in another form than the app's own, is moved aside whole and written again
// in the app's form without the damaged values, so that the app starts with everything
// else the user set; the message names the damaged values and those whose text the
// rewrite changed. Nothing else is touched. Message thread, at start.
namespace tarvo::SettingsFile
{
struct Start
{
    bool readable = true; // the framework may read the file (false: start without it)
    juce::String message; // what was reset and where the old file went; empty when nothing
};

Start prepare (const juce::File& file);

// Where and how the app keeps its settings: ~/.config/TARVO.settings, as XML.
juce::PropertiesFile::Options appOptions();
} // namespace tarvo::SettingsFile
