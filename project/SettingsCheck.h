#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The standalone app's settings file, checked before the framework reads it. The
// framework parses the file, and again each value that looks like XML, with a parser
// that recurses per level and expands a document type's entities; it decodes
// "filterState" by the size its text claims. What passes here it reads safely. Any thread.
namespace tarvo::SettingsCheck
{
// A settings file larger than this is not one the app wrote.
constexpr std::size_t kMaxBytes = 128 * 1024 * 1024;
// Nor one with more elements under its root than this (the app writes a handful).
constexpr int kMaxValues = 1024;

enum class Verdict
{
    sound,     // the framework may read the file as it is
    cleaned,   // it may read `cleanText`, the file without the damaged values
    unreadable // it must not read the file
};

struct Result
{
    Verdict verdict = Verdict::unreadable;
    juce::String reason;       // why the file is unreadable, in words
    juce::StringArray dropped; // the names of the damaged values
    juce::String cleanText;    // the file without them, as the framework writes it
};

Result check (const void* bytes, std::size_t size);

// Whether the framework may read this value of this name: "filterState" empty or as the
// framework encodes it ("size.base64", the size that of the text), and any value that
// starts with '<' XML the project's reader takes, without a document type.
bool valueIsSound (const juce::String& name, const juce::String& value);
} // namespace tarvo::SettingsCheck
