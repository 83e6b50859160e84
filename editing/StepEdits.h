#pragma once

#include "engine/Pattern.h"

// Edits of one track's steps, shared by the editing operations and the live
// appliers: plain functions on pattern records, no hand-over, no lock.
namespace tarvo::edit
{
constexpr int kStepsPerPage = 16;
constexpr int kPages = seq::kMaxSteps / kStepsPerPage;

// ceil(clamp(length, 1, 64) / 16): 1..4.
int pageCount (const seq::Track& track);
// The step that key k (0..15) of the shown page addresses, clamped to 0..63.
int stepOfKey (int stepPage, int key);

// Slide, mute, accent, condition and locks cleared, ratchet 1; velocity, micro and probability kept.
void resetExtras (seq::Step& step);
// Trig on, and the length grows to reach the step.
void switchOn (seq::Track& track, int step);
// Inverts the trig: a step switched off loses its extras; one switched on takes
// the velocity (clamped to 0.01..1) unless it is negative, and the length grows to reach it.
void toggleStep (seq::Track& track, int step, float velocity);

// Switches on `pulses` of the first n = clamp(length, 1, 64) steps, spread
// evenly from step 0, and the others off; returns the pulses used (0..n).
int euclideanFill (seq::Track& track, int pulses);
// Rotates the played steps one place later (direction > 0) or earlier (< 0).
void rotate (seq::Track& track, int direction);

// Steps at index `from` and beyond with their trig set.
int trigsFrom (const seq::Track& track, int from);
// Makes the track `pages` pages long when it is shorter, each new page a copy of the one before.
void extendToPages (seq::Track& track, int pages);
} // namespace tarvo::edit
