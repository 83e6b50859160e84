#pragma once

#include "project/StateSnapshot.h"

namespace tarvo
{
// Whether two steps hold the same document around the values, the patterns and the song
// (which the edit hash compares): the root's attributes and each element in its place,
// attributes in any order, but a parameter's value and what a step keeps as it is (the
// pattern mode, the instance link, the current preset and its mark, the learned links).
// What no writer of the instrument makes (a host's own elements and attributes) changes
// only with a load: a load that changed only it is a step all the same. With `setupKept`
// the MIDI set-up of the mapping too (the global MIDI-learn file governs it). Any thread;
// the blocks are immutable.
bool sameOutline (const StateSnapshot::Outline& a, const StateSnapshot::Outline& b, bool setupKept = false);
} // namespace tarvo
