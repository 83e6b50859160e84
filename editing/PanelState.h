#pragma once

#include "engine/Pattern.h"

#include <atomic>
#include <memory>

namespace tarvo
{
// What the panel shows and edits: knob pages, the step page, the browsers and
// the editing modes. Written by the user interface on the message thread; the
// atomics may be read anywhere.
struct PanelState
{
    std::atomic<int> trackPage { 0 };
    std::atomic<bool> rtrgOnly { false };
    std::atomic<int> masterFxPage { -1 };
    std::atomic<bool> lfoEdit { false };
    std::atomic<int> browseKit { 0 }, browsePattern { 0 };
    std::atomic<int> stepPage { 0 };
    // The pads edit steps ("GRID EDIT") or play tracks ("LIVE PLAY").
    std::atomic<bool> gridEdit { true };
    std::atomic<bool> allTracks { false };
    // The pattern as it was when an all-tracks move started.
    std::unique_ptr<seq::Pattern> allTracksStart;
    std::atomic<bool> clearMode { false }, stepsWholeTrack { false };
    int editorViewTag = -1;
};
} // namespace tarvo
