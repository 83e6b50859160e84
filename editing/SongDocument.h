#pragma once

#include "engine/Song.h"

#include <juce_core/juce_core.h>

// The "song" element of the state document: the song's rows and its mode.
// Pure conversions; the caller holds the state lock.
namespace tarvo::SongDocument
{
// At most one row, and that row the default row.
bool isEmpty (const seq::Song& song);

// Appends "song" to the given element, unless the song is empty and song mode is off.
void write (const seq::Song& song, bool songMode, juce::XmlElement& patterns);

struct Read
{
    seq::Song song;
    bool songMode = false;
};

// The song stored under the given element: the empty song with song mode off
// when the element or its "song" child is missing; values clamped.
Read read (const juce::XmlElement* patterns);
} // namespace tarvo::SongDocument
