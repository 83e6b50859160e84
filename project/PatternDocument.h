#pragma once

#include "engine/Pattern.h"

#include <juce_core/juce_core.h>

#include <memory>

// One pattern of the state document's "patterns" element ("pat", with its
// tracks, steps, step locks and pattern locks). Pure conversions; the caller
// holds the state lock.
namespace tarvo::PatternDocument
{
// The "pat" element of pattern `index`: every track, the steps that are on.
std::unique_ptr<juce::XmlElement> write (const seq::Pattern& pattern, int index);

// Applies a stored "pat" element onto a pattern (the tracks it names; values clamped).
void read (const juce::XmlElement& pat, seq::Pattern& into);

// Equal in everything the document and the sequencer see: every field of every
// step, the locks in force and the pattern locks that are set.
bool same (const seq::Pattern& a, const seq::Pattern& b);
} // namespace tarvo::PatternDocument
