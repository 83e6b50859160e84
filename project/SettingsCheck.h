#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The standalone app's settings file, checked before the framework reads it. The check
// reads the file as juce::PropertiesFile reads it (SettingsForms), passes each value the
// framework and the app's parts can hold safely (SettingsValues), and writes what passed
// with the framework's own writer, read back by the framework and by the check alike
// (SettingsWriter). The framework then reads that text, or the file where it is that text
// already, with exactly the names and values the check read: the framework's parser never
// meets bytes the check has not passed. Linear in the bytes. Any thread.
namespace tarvo::SettingsCheck
{
// A settings file larger than this is not one the app wrote; nor, decompressed, a binary one.
constexpr std::size_t kMaxBytes = 128 * 1024 * 1024;
// Nor one with more values than this (the app writes a handful): the framework keeps
// them in a list searched by name, at the square of their number.
constexpr int kMaxValues = 1024;

enum class Verdict
{
    sound,     // the file is the app's own text: the framework may read it as it is
    cleaned,   // the framework may read `cleanText`: the file without the damaged values, in the app's form
               // (where that changes a value's text, as a comment or a blank CDATA inside its XML, it is named)
    unreadable // it must not read the file
};

struct Result
{
    Verdict verdict = Verdict::unreadable;
    juce::String reason;       // why the file is unreadable, in words
    juce::StringArray dropped; // the names of the damaged values, in the file's order
    juce::StringArray changed; // the names of values kept with another text than the file's, in its order
    juce::String cleanText;    // the file without them, as the framework writes it
    // What the framework reads from the file (sound) or from cleanText (cleaned), in order;
    // nothing when unreadable.
    juce::StringPairArray values { false };
};

Result check (const void* bytes, std::size_t size);

// Whether the framework may hold this value of this name (SettingsValues::Admission).
bool valueIsSound (const juce::String& name, const juce::String& value);
} // namespace tarvo::SettingsCheck
