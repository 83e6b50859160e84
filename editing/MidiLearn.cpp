// Learning, the learned-command queue, knob controllers and pickup.
#include "editing/MidiLearn.h"

#include "editing/ComputerKeys.h"

#include <algorithm>

namespace tarvo
{
namespace
{
// Indexed by track: on an AZERTY keyboard tracks 0 to 7 lie on the home row and 8 to 15 on the row
// above.
constexpr int kDefaultPadKeys[MidiLearn::kTracks] = { 'Q', 'S', 'D', 'F', 'G', 'H', 'J', 'K',
                                                      'A', 'Z', 'E', 'R', 'T', 'Y', 'U', 'I' };

// The pickup target and label of a continuous command, or -1.
struct ContinuousCommand
{
    const char* command;
    int target;
    const char* label;
};
constexpr ContinuousCommand kContinuousCommands[] = { { "level", MidiPickup::kLevel, "LEV" },
                                                      { "master", MidiPickup::kMaster, "MST" } };

const ContinuousCommand* continuousCommand (const juce::String& command)
{
    for (const auto& c : kContinuousCommands)
        if (command == c.command)
            return &c;
    return nullptr;
}

// Links holds a command index for each note or controller number, so replacing an index by -1
// unbinds that command everywhere.
void replace (MidiLearn::Links& links, int from, int to)
{
    std::replace (links.begin(), links.end(), from, to);
}
} // namespace

// The callbacks capture this, so the object must stay at the address where it was built.
MidiLearn::MidiLearn (MidiInput& in, Kit& k, std::function<juce::File()> presetFolder)
    : input (in), kit (k), folder (std::move (presetFolder)),
      keys ([this] { return folder(); }, [this] (int code) { return isPadKey (code); })
{
    keys.report = [this] (const juce::String& message) { reportStatus (message); };
    for (int t = 0; t < kTracks; ++t)
        padKeys[(size_t) t].store (kDefaultPadKeys[t]);
}

bool MidiLearn::isPadKey (int code) const noexcept
{
    return std::any_of (padKeys.begin(), padKeys.end(),
                        [code] (const std::atomic<int>& k) { return sameKey (k.load(), code); });
}

void MidiLearn::notifyMappingChanged()
{
    if (mappingChanged)
        mappingChanged();
}

// Clears the command, knob, pad note and pad base targets together, so that armLearning leaves
// only its own command armed.
void MidiLearn::disarmAll()
{
    input.learnArmed.store (-1);
    input.knobCcLearn.store (-1);
    input.padNoteLearn.store (-1);
    input.learnFlags.store (0);
    input.padBaseLearn.store (false);
}

void MidiLearn::armLearning (const juce::String& command, const juce::String& label)
{
    // This registers a new text, so arming can use up a slot. An empty command also gives -1 but
    // is dropped without a message.
    const int index = commands.indexFor (command);
    if (index < 0)
    {
        if (command.isNotEmpty())
            texts.postLearn ("CANNOT LEARN " + (label.isNotEmpty() ? label : command.toUpperCase()) + ": ALL "
                             + juce::String (MidiCommandNames::kMaxCommands) + " MIDI COMMANDS ARE IN USE");
        return;
    }
    // The index is stored last, because it is what arms the learning: by then the other targets
    // are cleared and the label that serviceLearned shows is in place.
    disarmAll();
    texts.texts[3] = label.isNotEmpty() ? label : command.toUpperCase();
    input.learnArmed.store (index);
}

juce::String MidiLearn::armedCommand() const
{
    // With nothing armed the index is -1, for which name gives an empty text.
    return commands.name (input.learnArmed.load());
}

void MidiLearn::setLearnMode (bool on)
{
    learnModeOn.store (on);
    // Only the armed command is dropped; a knob or pad learn in progress stays armed.
    if (! on)
        input.learnArmed.store (-1);
}

void MidiLearn::forget (const juce::String& command)
{
    // find rather than indexFor, so that forgetting an unknown command does not take a slot.
    const int index = commands.find (command);
    if (index < 0)
        return;
    const auto notesBefore = noteLinks(), ccsBefore = ccLinks();
    auto notes = notesBefore, ccs = ccsBefore;
    replace (notes, index, -1);
    replace (ccs, index, -1);
    storeLinks (notesBefore, notes, ccsBefore, ccs);
    notifyMappingChanged();
}

juce::String MidiLearn::linkText (const juce::String& command) const
{
    const int index = commands.find (command);
    if (index < 0)
        return {};
    // Notes are searched before controllers and the lowest number wins: a command on notes 60 and
    // 62 and on controller 7 reads "NOTE 60".
    for (const auto& [links, prefix] : { std::pair { noteLinks(), "NOTE " }, std::pair { ccLinks(), "CC " } })
        if (const auto it = std::find (links.begin(), links.end(), index); it != links.end())
            return prefix + juce::String ((int) (it - links.begin()));
    return {};
}

void MidiLearn::setKnobCc (int knob, int cc)
{
    if (! juce::isPositiveAndBelow (knob, kKnobs))
        return;
    // Any negative number unassigns the knob, and one above 127 is held to 127.
    input.knobCc[(size_t) knob].store (cc < 0 ? -1 : std::min (cc, 127));
    notifyMappingChanged();
}

// Binds what the audio thread caught for the armed command, replacing the command's links.
void MidiLearn::serviceLearned()
{
    // The exchange takes the event, so it is bound once. It is packed as command x 256 + number:
    // 828 is command 3, number 60. A command whose slot has been emptied since is dropped.
    const int code = input.learnedEvent.exchange (-1);
    if (code < 0 || commands.name (code / 256).isEmpty())
        return;
    const int command = code / 256;
    const int number = code % 256;
    const auto notesBefore = noteLinks(), ccsBefore = ccLinks();
    auto notes = notesBefore, ccs = ccsBefore;
    replace (notes, command, -1);
    replace (ccs, command, -1);
    juce::String link;
    // Numbers below kNotes are notes; from kNotes up they are controllers, shifted by kNotes.
    if (number < kNotes)
    {
        notes[(size_t) number] = command;
        int reload = number;
        // Clears reloadNote only if it names this very note, which now belongs to the command;
        // another note stays. The local copy is needed because a failed exchange writes the found
        // value into it.
        input.reloadNote.compare_exchange_strong (reload, -1);
        link = "NOTE " + juce::String (number);
    }
    else
    {
        ccs[(size_t) (number - kNotes)] = command;
        // Knobs that listened to this controller give it up, so that one move does not both turn a
        // knob and run the command.
        for (auto& cc : input.knobCc)
            if (cc.load() == number - kNotes)
                cc.store (-1);
        link = "CC " + juce::String (number - kNotes);
    }
    storeLinks (notesBefore, notes, ccsBefore, ccs);
    texts.postLearn (texts.texts[3] + " = " + link);
    notifyMappingChanged();
}

void MidiLearn::serviceEvents()
{
    input.drainEvents ([this] (const MidiCommandEvent& e) {
        const auto command = commands.name (e.command);
        // The slot may have been emptied after the event was queued.
        if (command.isEmpty())
            return;
        if (executor != nullptr)
            executor->midiCommand (command, e.gesture, e.value);
        else
            executeWithoutEditor (e);
    });
}

// With no editor only the continuous "level" and "master" commands act.
void MidiLearn::executeWithoutEditor (const MidiCommandEvent& e)
{
    const auto command = commands.name (e.command);
    auto* parameter = continuousParameter (command);
    // The pickup test stands last, so that it sees only events that can act.
    if (e.gesture != MidiGesture::continuous || parameter == nullptr || ! continuousMayAct (command, e.value))
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost ((float) e.value / 127.0f);
    parameter->endChangeGesture();
    // Comes after the change, because it hands the pickup the value the parameter holds by then.
    continuousActed (command);
}

void MidiLearn::applyPendingKnobs()
{
    for (int k = 0; k < kKnobs; ++k)
    {
        const int value = input.pendingKnobCc[(size_t) k].exchange (-1);
        if (value < 0)
            continue;
        const float x = (float) value / 127.0f;
        // The executor gets the move untested; knobMayAct and knobActed are called here only when
        // there is none.
        if (executor != nullptr)
            executor->midiKnob (k, x);
        else if (knobMayAct (k, x))
        {
            if (targets.applyKnob)
                targets.applyKnob (k, x);
            knobActed (k);
        }
    }
}

juce::RangedAudioParameter* MidiLearn::continuousParameter (const juce::String& command) const
{
    return continuousCommand (command) != nullptr && targets.continuousParameter ? targets.continuousParameter (command) : nullptr;
}

float MidiLearn::knobValue (int knob, int heldStep, bool patternLocks) const
{
    // Without a callback the answer is -1, the same as for a knob that drives nothing.
    return targets.knobValue ? targets.knobValue (knob, heldStep, patternLocks) : -1.0f;
}

bool MidiLearn::knobMayAct (int knob, float value, int heldStep, bool patternLocks)
{
    // A knob out of range or a pickup that is off lets the move through. The array access below
    // relies on this range check.
    if (! juce::isPositiveAndBelow (knob, kKnobs) || ! pickup.isOn())
        return true;
    return pickup.knobMayAct (knob, input.knobCc[(size_t) knob].load(), value, knobValue (knob, heldStep, patternLocks));
}

void MidiLearn::knobActed (int knob, int heldStep, bool patternLocks)
{
    // The value is read back after the move, so the call belongs after the new value has been
    // applied.
    if (juce::isPositiveAndBelow (knob, kKnobs))
        pickup.acted (knob, knobValue (knob, heldStep, patternLocks));
}

bool MidiLearn::continuousMayAct (const juce::String& command, int value)
{
    const auto* c = continuousCommand (command);
    const auto* parameter = continuousParameter (command);
    // True here does not mean that there is a parameter to set: an unknown command passes too, so
    // a caller must check for null itself, as executeWithoutEditor does.
    if (! pickup.isOn() || c == nullptr || parameter == nullptr)
        return true;
    return pickup.accept (c->target, c->label, (float) value / 127.0f, parameter->getValue());
}

void MidiLearn::continuousActed (const juce::String& command)
{
    if (const auto* c = continuousCommand (command); c != nullptr)
        if (const auto* parameter = continuousParameter (command); parameter != nullptr)
            pickup.acted (c->target, parameter->getValue());
}

void MidiLearn::setPickupActive (bool on)
{
    // The switch and the save form one unit, run under the state lock when that callback is set
    // and directly otherwise.
    const auto change = [this, on] {
        pickup.setOn (on);
        saveFileIfChanged();
    };
    if (underStateLock)
        underStateLock (change);
    else
        change();
}
} // namespace tarvo
