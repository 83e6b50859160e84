#pragma once

#include "editing/SoundChain.h"
#include "engine/Pattern.h"
#include "machines/SampleData.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace tarvo
{
// What a copy, paste, duplicate or clear addresses.
enum class ClipKind : int { none, track, pattern, machine, sound, step, knobPage, page };

// The copy buffer; a sound file is read and written through one of kind sound.
struct ClipboardContent
{
    ClipKind kind = ClipKind::none;
    seq::Track track;
    seq::Pattern pattern;
    int machine = 0;
    float params[8] {};
    float chain[kSoundChainParams] {};
    seq::Step step;
    seq::Step page[16] {};
    int knobPage = -1;
    bool present[8] {};
    float knobs[8] {};
    bool hasSample = false;
    juce::File sampleFile;
    SampleRef sample;
};

// The clipboard and the copy of what the last paste replaced. Message thread.
struct Clipboard
{
    ClipboardContent content;
    ClipboardContent pasteUndo;
    struct PasteRecord
    {
        bool valid = false;
        int kind = 0;
        int target = -1;
        std::uint64_t hash = 0;
    } pasteRecord;
};
} // namespace tarvo
