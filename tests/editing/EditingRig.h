#pragma once

// The parts that pattern editing works on, without a processor: a sequencer
// that no audio thread runs (its slots show what was handed over), the bank,
// the live requests, the panel, the MIDI input and a parameter tree.
#include "editing/KnobPages.h"
#include "editing/LiveCapture.h"
#include "editing/PatternEditing.h"
#include "editing/PitchEditing.h"
#include "editing/Randomiser.h"
#include "engine/Kit.h"
#include "machines/ParamTreeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace tarvo::test
{
struct EditingRig
{
    ParamTreeHost host;
    Kit kit;
    seq::Sequencer sequencer;
    PatternBank bank { sequencer };
    LiveRequests live;
    PanelState panel;
    MidiInput midi { kit };
    PatternEditing editing { bank, live, panel, host.tree };
    LiveCapture capture { bank, live, midi, panel };
    PitchEditing pitch { bank, host.tree, host.requested };
    juce::Random random { 1234 };
    Randomiser randomiser { { bank, panel, host.requested, host.tree, random } };
    int snapshots = 0; // calls of the randomiser's snapshot hook
    KnobPages knobs { { panel, live, bank, sequencer, host.requested, host.tree } };
    int stored = 0; // calls of the patternsChanged hooks

    EditingRig()
    {
        editing.patternsChanged = [this] { ++stored; };
        capture.patternsChanged = [this] { ++stored; };
        pitch.patternsChanged = [this] { ++stored; };
        randomiser.patternsChanged = [this] { ++stored; };
        randomiser.snapshot = [this] { ++snapshots; };
    }

    seq::Track& track (int t) { return bank.current().tracks[t]; }
    seq::Step& step (int t, int s) { return track (t).steps[s]; }

    // Pattern p queued while the sequencer plays in SEQ mode; `started` takes
    // the queued copy away, as the audio thread does when it switches to it.
    void queue (int p, bool started)
    {
        bank.setMode (PatternBank::SEQ);
        sequencer.playing.store (true);
        bank.select (p);
        if (started)
            sequencer.cancelQueued();
    }

    void fillLocks (seq::Step& s)
    {
        for (int target = 0; target < seq::kStepLocks; ++target)
            s.setLock (target, 0.5f);
    }
};

// Each test gets fresh parts on the heap (the bank alone holds 128 patterns).
class EditingTest : public ::testing::Test
{
protected:
    std::unique_ptr<EditingRig> owned = std::make_unique<EditingRig>();
    EditingRig& r = *owned;
    PatternEditing& e = owned->editing;
};

// A byte copy of a pattern, to check that nothing changed.
inline std::unique_ptr<seq::Pattern> copyOf (const seq::Pattern& p)
{
    auto copy = std::make_unique<seq::Pattern>();
    std::memcpy (copy.get(), &p, sizeof (seq::Pattern));
    return copy;
}

inline bool same (const seq::Pattern& a, const seq::Pattern& b)
{
    return std::memcmp (&a, &b, sizeof (seq::Pattern)) == 0;
}

// The trigs of a track's first n steps as "x" (on) and "." (off).
inline std::string trigs (const seq::Track& t, int n)
{
    std::string text;
    for (int s = 0; s < n; ++s)
        text += t.steps[s].trig != 0 ? 'x' : '.';
    return text;
}
} // namespace tarvo::test
