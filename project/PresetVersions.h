#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// The ".versions" folder beside a preset: one copy of the preset per save that replaced
// it, named "<preset> - <%Y-%m-%d %H%M%S>.xml" (" (2)", " (3)"... for a second save in
// the same second), at most kKeptVersions per preset. Message thread.
namespace versions
{
constexpr int kKeptVersions = 20;

juce::File folderOf (const juce::File& preset);
// The time stamp of a version made at `when`.
juce::String stamp (const juce::Time& when);
// Whether a file name is a version of the preset named `presetName`: the exact name,
// " - ", a time stamp, an optional counter and ".xml". "Kit - Live - <stamp>.xml" is a
// version of "Kit - Live", not of "Kit".
bool isVersionOf (const juce::String& fileName, const juce::String& presetName);
// Copies the preset into its versions folder under a name no other version has; the copy,
// or the empty file when the folder could not be made or the copy failed.
juce::File archive (const juce::File& preset, const juce::Time& when);
// Deletes all but the newest kKeptVersions versions of the preset (by modification time,
// then by stamp and counter).
void prune (const juce::File& preset);
} // namespace versions
} // namespace tarvo
