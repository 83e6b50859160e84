#pragma once

#include "editing/Clipboard.h"
#include "editing/StepEdits.h"
#include "engine/Pattern.h"

#include <juce_core/juce_core.h>

// Index checks and names shared by the clipboard operations.
namespace tarvo::clip
{
inline bool validTrack (int i) noexcept { return i >= 0 && i < seq::kTracks; }
inline bool validStep (int i) noexcept { return i >= 0 && i < seq::kMaxSteps; }
inline bool validPage (int i) noexcept { return i >= 0 && i < edit::kPages; }
// Kinds whose index is a track.
inline bool takesTrack (ClipKind kind) noexcept
{
    return kind == ClipKind::track || kind == ClipKind::machine || kind == ClipKind::sound || kind == ClipKind::knobPage;
}
// 1-based, as messages count.
inline juce::String number (int i) { return juce::String (i + 1); }
} // namespace tarvo::clip
