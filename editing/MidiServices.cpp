// The processor's MIDI services in their minimal form: the global MIDI-learn
// and shortcut files (pad notes and keys only), binding a learned note or
// controller, and handing queued commands and knob controllers to the editor.
#include "engine/PluginProcessor.h"

namespace
{
constexpr bool kGlobalFiles = true;
} // namespace

juce::String TarvoAudioProcessor::texteMidiLearn() const
{
    juce::XmlElement root ("MIDILEARN");
    for (int t = 0; t < kTracks; ++t)
        root.setAttribute ("note" + juce::String (t), kit.noteOfSlot (t));
    return root.toString(); // with header, CRLF line ends
}

// Notes the file does not give keep their present value, and a missing, unparsable or differently
// rooted file changes nothing.
void TarvoAudioProcessor::chargeMidiLearn()
{
    const auto file = presetDirectory().getChildFile ("MidiLearn.xml");
    if (! kGlobalFiles || ! file.existsAsFile())
        return;
    const auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr || ! xml->hasTagName ("MIDILEARN"))
        return;
    for (int t = 0; t < kTracks; ++t)
        if (const auto key = "note" + juce::String (t); xml->hasAttribute (key))
            kit.setNote (t, xml->getIntAttribute (key));
    mappingDirty.store (true);
    // Taken from the kit rather than from the file, so it also holds the notes the file lacked.
    midiLearnTextLast = texteMidiLearn();
}

void TarvoAudioProcessor::chargeRaccourcis()
{
    const auto file = presetDirectory().getChildFile ("Shortcuts.xml");
    if (! kGlobalFiles || ! file.existsAsFile())
        return;
    const auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr)
        return;
    // Cleared only after the file has parsed, so a broken one leaves the present shortcuts in
    // place.
    shortcuts.clear();
    for (const auto* key : xml->getChildWithTagNameIterator ("KEY"))
    {
        const auto command = key->getStringAttribute ("commande");
        const int code = key->getIntAttribute ("code");
        // An absent code reads as 0 and is dropped; of two entries for one command, the later
        // wins.
        if (command.isNotEmpty() && code != 0)
            shortcuts[command] = code;
    }
}

void TarvoAudioProcessor::servirMidiAppris()
{
    // The exchange takes the event and empties the slot in one step, so an event is bound once.
    const int event = learnedEvent.exchange (-1);
    if (event < 0)
        return;
    // The event packs command * 256 + number, where numbers from 128 up are controllers: 714 is
    // command 2 and number 202, hence controller 74.
    const int command = event / 256;
    const int number = event % 256;
    if (number < 128)
    {
        noteCommand[(size_t) number].store (command);
        // A note now bound to a command gives up its reload role, as a controller below gives up
        // its knob; otherwise one message would do two things.
        if (reloadNote.load() == number)
            reloadNote.store (-1);
    }
    else
    {
        ccCommand[(size_t) (number - 128)].store (command);
        for (auto& cc : knobCc)
            if (cc.load() == number - 128)
                cc.store (-1);
    }
    // Comes after the old roles are released, so the stored mapping has no double use.
    writeMappingToState();
    ++learnMessageCount;
}

void TarvoAudioProcessor::serviceProfilsMidi() {}

void TarvoAudioProcessor::servirEvenementsMidi()
{
    const auto scope = midiEventFifo.read (midiEventFifo.getNumReady());
    scope.forEach ([this] (int index) {
        const auto& e = midiEvents[(size_t) index];
        // Events are taken from the queue even with no executeur, so old ones are not played when
        // one appears.
        if (executeur != nullptr && e.command >= 0)
            executeur->commandeMidi (e.command, (ExecuteurMidi::Geste) e.gesture, e.value);
    });
}

void TarvoAudioProcessor::applyPendingCc()
{
    // The value is taken before executeur is tested, so it is dropped when there is none. Values 0
    // to 127 become 0 to 1: 64 gives about 0.504.
    for (int k = 0; k < kKnobs; ++k)
        if (const int value = pendingKnobCc[(size_t) k].exchange (-1); value >= 0 && executeur != nullptr)
            executeur->potardMidi (k, (float) value / 127.0f);
}
