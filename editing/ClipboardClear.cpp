// Clearing a target: steps back to defaults, a machine or a knob page back to its defaults.
#include "editing/ClipboardEditing.h"

#include "editing/ClipboardTargets.h"
#include "machines/MachineRegistry.h"

#include <algorithm>

namespace tarvo
{
using namespace clip;

namespace
{
// Callers keep from + count within the track's steps; the fill writes exactly that range.
void clearSteps (seq::Track& track, int from, int count)
{
    std::fill_n (track.steps + from, count, seq::Step {});
}
} // namespace

// Pattern, page, step and track targets go through editPattern and so share its locking and
// hand-over; machine and knob page reset parameters instead. A rejected index returns its message
// before anything changes.
juce::String ClipboardEditing::clear (ClipKind kind, int index)
{
    switch (kind)
    {
        case ClipKind::pattern:
        {
            // An index outside the pattern range falls back to the current pattern, so this case
            // has no invalid answer.
            const int p = targetPattern (index);
            editPattern (p, [] (seq::Pattern& pattern) {
                for (auto& track : pattern.tracks)
                    clearSteps (track, 0, seq::kMaxSteps);
            });
            return "PATTERN " + PatternBank::patternName (p) + " CLEARED";
        }
        case ClipKind::page:
            if (! validPage (index))
                return "INVALID PAGE";
            // With 16 steps a page, index 2 clears steps 32 to 47 and reports page 3.
            editSelectedTrack ([index] (seq::Track& t) { clearSteps (t, index * edit::kStepsPerPage, edit::kStepsPerPage); });
            return "PAGE " + number (index) + " CLEARED";
        case ClipKind::step:
            if (! validStep (index))
                return "INVALID STEP";
            editSelectedTrack ([index] (seq::Track& t) { clearSteps (t, index, 1); });
            return "STEP " + number (index) + " CLEARED";
        case ClipKind::track:
            if (! validTrack (index))
                return "INVALID TRACK";
            // The index names the track itself here, so the selected track plays no part.
            editPattern (parts.bank.currentIndex(), [index] (seq::Pattern& p) { clearSteps (p.tracks[index], 0, seq::kMaxSteps); });
            return "TRACK " + number (index) + " CLEARED";
        case ClipKind::machine:
            if (! validTrack (index))
                return "INVALID TRACK";
            parts.machines.loadDefaults (index);
            return juce::String (MachineRegistry::get (parts.machines.requested (index)).code) + " RESET";
        case ClipKind::knobPage:
            return validTrack (index) ? clearKnobPage (index) : juce::String ("INVALID TRACK");
        case ClipKind::none:
        case ClipKind::sound:
            break;
    }
    return "NOTHING TO CLEAR";
}

// The track comes from the caller, but the page is the one shown on the panel at this moment.
juce::String ClipboardEditing::clearKnobPage (int track)
{
    const int page = parts.panel.trackPage.load();
    const auto* knobs = trackPageKnobs (page);
    // A page without a knob table cannot be reset knob by knob, so the message points to the
    // machine clear.
    if (knobs == nullptr)
        return "USE MACHINE CLEAR FOR THE SYNTH PAGE";
    int count = 0;
    for (int k = 0; k < kKnobsPerPage; ++k)
        if (auto* p = KnobPages::hasTarget (knobs[k]) ? parts.parameters.getParameter (KnobPages::paramIdOf (knobs[k], track)) : nullptr)
        {
            // Both calls use the normalised 0 to 1 scale, so the default needs no conversion.
            // Knobs without a target or an existing parameter are neither written nor counted.
            p->setValueNotifyingHost (p->getDefaultValue());
            ++count;
        }
    return juce::String (trackPageName (page)) + " PAGE RESET (" + juce::String (count) + " KNOBS)";
}
} // namespace tarvo
