#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <mutex>
#include <optional>

namespace tarvo
{
// What the last comparison of the work with a preset file found: the print of the file's
// bytes, the work's edit hash, the edit hash it has with those bytes loaded whole over
// it (its saved hash), and the print of the track files the file's samples resolved to.
// A preset load or save is such a comparison too (the work is then the file). The parts
// of a state a whole load keeps are in its hash, and the rest of what the load reads is
// where the file's samples resolve: any state with that hash, over a file with that
// print whose samples resolve to those files, has that saved hash, and no private
// instance need load the file over it again. A host save carries the match while the
// work has its hash; a host load takes it back out. Any thread.
class PresetMatch
{
public:
    struct Seen
    {
        std::uint64_t print = 0; // of the file's bytes
        std::uint64_t state = 0; // the work's edit hash
        std::uint64_t saved = 0; // the edit hash with the file loaded whole over the work
        std::optional<std::uint64_t> samples; // of the track files after that load; none: unknown
        bool operator== (const Seen& other) const noexcept
        {
            return print == other.print && state == other.state && saved == other.saved && samples == other.samples;
        }
    };

    static std::uint64_t printOf (const juce::MemoryBlock& bytes);

    void remember (const juce::File& preset, Seen seen);
    // The match held for this file, if it is the last one remembered.
    std::optional<Seen> heldFor (const juce::File& preset) const;
    // Whether a match was made from a file of this print and a state of this hash.
    static bool madeFrom (const std::optional<Seen>& seen, std::uint64_t print, std::uint64_t state);
    // The saved hash a match gives a state of this hash over a file of this print whose
    // samples resolve now to track files of this print (none: unknown, no answer).
    static std::optional<std::uint64_t> savedHash (const std::optional<Seen>& seen, std::uint64_t print, std::uint64_t state,
                                                   std::optional<std::uint64_t> samples);

    // A host document gets the match held for `current` when `workHash` is its state hash,
    // in place of any it had (removed in one pass).
    void writeInto (juce::XmlElement& document, const juce::File& current, std::uint64_t workHash) const;
    // The match a host document carries (none when absent or malformed; its samples
    // unknown when it names none); every such element is taken out, in one pass, so that
    // none reaches the state.
    static std::optional<Seen> takeFrom (juce::XmlElement& document);

private:
    mutable std::mutex lock;
    juce::File file;
    std::optional<Seen> held;
};
} // namespace tarvo
