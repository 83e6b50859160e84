#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class TarvoAudioProcessor;

// One probe subcommand: takes its own arguments, prints to stdout, returns the exit status.
namespace probe
{
using Args = juce::StringArray;

int runVst3 (const Args& args);
int runCatalogue (const Args& args);
int runLayout (const Args& args);
int runParams (const Args& args);
int runRenderMachine (const Args& args);
int runRender (const Args& args);
int runImport (const Args& args);
int runState (const Args& args);
int runExport (const Args& args);
int runShot (const Args& args);

// A state document in a file, packed as a host stores it or as XML text; null with an error.
std::unique_ptr<juce::XmlElement> readStateDocument (const juce::File& file, juce::String& error);

// Restores a state document from a file into a processor, as a host does; false with an error.
bool restoreState (TarvoAudioProcessor& processor, const juce::File& file, juce::String& error);

// Prints a message to stderr and returns 1 (for one-line failures).
int fail (const juce::String& message);
} // namespace probe
