#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarvo
{
// One learned link as stored: a command text with a note, a controller or both.
struct MidiLink
{
    juce::String command;
    std::optional<int> note, cc;
};

// The MIDI set-up as "MidiLearn.xml" and the profiles store it. Read from a
// file, an absent attribute stays empty and every number is clamped to its
// range; taken from a running instance, everything is present.
struct MidiSetup
{
    static constexpr int kPads = 16;
    static constexpr int kKnobs = 8;

    std::array<std::optional<int>, kPads> padNotes {}, padKeys {};
    std::array<std::optional<int>, kKnobs> knobCcs {};
    std::optional<int> padBase, reloadNote, reloadKey;
    std::vector<MidiLink> links; // notes first, then controllers
    juce::String profile;        // the current profile, empty when none
    bool pickup = true;
    juce::String device;         // profiles only: the device it is meant for

    bool hasNoteLink() const;
};

// Which file a set-up is written for.
enum class MidiSetupForm { learnFile, profile };

inline const char* rootTag (MidiSetupForm form) { return form == MidiSetupForm::profile ? "MIDIPROFIL" : "MIDILEARN"; }

// "MIDILEARN" or "MIDIPROFIL" (with "appareil", without keys, reload key, profile and pickup).
std::unique_ptr<juce::XmlElement> midiSetupToXml (const MidiSetup& setup, MidiSetupForm form);
// Reads either root; the caller checks the tag.
MidiSetup midiSetupFromXml (const juce::XmlElement& root);

// "SHORTCUTS" with one "KEY" per command; the reader takes "KEY" children of any root.
std::unique_ptr<juce::XmlElement> shortcutsToXml (const std::map<juce::String, int>& keys);
std::map<juce::String, int> shortcutsFromXml (const juce::XmlElement& root);

// An element as the framework writes a file: declaration, default format.
juce::String xmlFileText (const juce::XmlElement& root);
// The deepest nesting read in these files: a root with its elements, and some room.
constexpr int kMaxMidiFileDepth = 5;
// Parses a file's text through the one XML reader; null when it does not parse or nests
// deeper than kMaxMidiFileDepth.
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);
// Parses raw bytes as UTF-8 (bytes of text that is not valid UTF-8 read as
// "?"), in linear time whatever the input.
std::unique_ptr<juce::XmlElement> parseXmlBytes (const void* data, size_t size);
// The largest "MidiLearn.xml", "Shortcuts.xml" or profile read: far above any the
// instrument writes (256 links or a few thousand keys take some tens of KB).
constexpr juce::int64 kMaxMidiFileBytes = 256 * 1024;
// Null when the file is larger than that or does not parse.
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);
// The status text for a file refused as too large; empty for any other file.
juce::String tooLargeText (const juce::File& file);
// Whether a file's bytes are exactly the UTF-8 form of the text.
bool fileHoldsText (const juce::File& file, const juce::String& text);
// An integer attribute clamped to lo..hi; empty when absent. Text that is not
// a finite number reads as 0.
std::optional<int> clampedAttribute (const juce::XmlElement& e, const juce::String& name, int lo, int hi);
} // namespace tarvo
