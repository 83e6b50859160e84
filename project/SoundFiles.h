#pragma once

#include "editing/ClipboardEditing.h"
#include "project/SoundDocument.h"
#include "project/SoundEntry.h"
#include "project/TrackSamples.h"
#include "project/UnreadSamples.h"
#include "project/UndoHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace tarvo
{
// Sound files (".tvsound" in the "Sounds" folder): saving a track's sound or a listed
// sound, and loading a file, a sound element or a listed sound onto a track. Both go
// through the clipboard (a save copies the track's sound, a load pastes a sound) and
// give the user's clipboard back afterwards.
//
// Saves report failure by an empty path; loads return the message for the LCD, and
// give the sample they could not read in `unread` when asked (the track then keeps
// the sample's file and plays its fallback).
// Threads: message thread only.
class SoundFiles
{
public:
    struct Parts
    {
        ClipboardEditing& editing;
        Clipboard& clipboard;
        juce::AudioProcessorValueTreeState& parameters;
        TrackSamples& samples;
        UndoHistory& undo;
    };

    // The preset folder and the sample folder are asked for on each use.
    SoundFiles (Parts parts, std::function<juce::File()> presetFolder, std::function<juce::File()> sampleFolder);

    // "Sounds" in the preset folder.
    juce::File directory() const;
    // The folder's ".tvsound" files, by full path.
    juce::Array<juce::File> files() const;

    // Track 0..15; an empty name gives the machine's code and the time. A name that
    // begins with "/" or holds a control character writes nothing; path separators are
    // dropped ("../x" gives "..x.tvsound", "~/x" gives "~x.tvsound").
    juce::String save (int track, const juce::String& name);
    // My sounds give their own file; others are written under their name made free
    // with " 2" .. " 999".
    juce::String save (const SoundEntry& entry);

    juce::String load (const juce::File& file, int track, bool* loaded = nullptr, UnreadSamples* unread = nullptr);
    juce::String loadXml (const juce::XmlElement& sound, int track, bool* loaded = nullptr, UnreadSamples* unread = nullptr);
    juce::String load (const SoundEntry& entry, int track, bool* loaded = nullptr, UnreadSamples* unread = nullptr);

private:
    // The sound file of a typed name, or none when the name leads outside the folder or
    // holds a control character.
    juce::File fileFor (const juce::String& name) const;
    // Writes the element over the file (atomically); its path, or empty.
    juce::String write (const juce::XmlElement& sound, const juce::File& file) const;
    // The sound a copy left in the clipboard; none for a machine that cannot be saved.
    std::optional<SoundDocument::Sound> clipboardSound() const;
    // Fills the clipboard with the sound; the sample it could not read, if any.
    UnreadSamples fillClipboard (const juce::XmlElement& sound, int machine, int track, int& matched);

    Parts parts;
    std::function<juce::File()> presetFolder, sampleFolder;
};
} // namespace tarvo
