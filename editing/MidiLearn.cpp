#include "editing/MidiLearn.h"

#include <algorithm>

namespace tarvo
{
namespace
{
constexpr bool kGlobalFiles = true;
constexpr int kDefaultPadKeys[MidiLearn::kTracks] = { 'Q', 'S', 'D', 'F', 'G', 'H', 'J', 'K',
                                                      'A', 'Z', 'E', 'R', 'T', 'Y', 'U', 'I' };
} // namespace

MidiLearn::MidiLearn (MidiInput& in, Kit& k, std::function<juce::File()> presetFolder)
    : input (in), kit (k), folder (std::move (presetFolder))
{
    std::copy (std::begin (kDefaultPadKeys), std::end (kDefaultPadKeys), padKeys.begin());
}

void MidiLearn::start()
{
    textDefault = text();
    loadFile();
    if (textLast.isEmpty())
        textLast = textDefault;
}

juce::String MidiLearn::text() const
{
    juce::XmlElement root ("MIDILEARN");
    for (int t = 0; t < kTracks; ++t)
        root.setAttribute ("note" + juce::String (t), kit.noteOfSlot (t));
    return root.toString(); // with header, CRLF line ends
}

void MidiLearn::loadFile()
{
    const auto file = folder().getChildFile ("MidiLearn.xml");
    if (! kGlobalFiles || ! file.existsAsFile())
        return;
    const auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr || ! xml->hasTagName ("MIDILEARN"))
        return;
    for (int t = 0; t < kTracks; ++t)
        if (const auto key = "note" + juce::String (t); xml->hasAttribute (key))
            kit.setNote (t, xml->getIntAttribute (key));
    input.mappingDirty.store (true);
    textLast = text();
}

void MidiLearn::saveFileIfChanged()
{
    if (const auto t = text(); t != textLast)
        if (folder().getChildFile ("MidiLearn.xml").replaceWithText (t))
            textLast = t;
}

void MidiLearn::loadShortcuts()
{
    const auto file = folder().getChildFile ("Shortcuts.xml");
    if (! kGlobalFiles || ! file.existsAsFile())
        return;
    const auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr)
        return;
    keys.clear();
    for (const auto* key : xml->getChildWithTagNameIterator ("KEY"))
    {
        const auto command = key->getStringAttribute ("commande");
        const int code = key->getIntAttribute ("code");
        if (command.isNotEmpty() && code != 0)
            keys[command] = code;
    }
}

void MidiLearn::serviceLearned()
{
    const int event = input.learnedEvent.exchange (-1);
    if (event < 0)
        return;
    const int command = event / 256;
    const int number = event % 256;
    if (number < 128)
    {
        input.noteCommand[(size_t) number].store (command);
        if (input.reloadNote.load() == number)
            input.reloadNote.store (-1);
    }
    else
    {
        input.ccCommand[(size_t) (number - 128)].store (command);
        for (auto& cc : input.knobCc)
            if (cc.load() == number - 128)
                cc.store (-1);
    }
    if (mappingChanged)
        mappingChanged();
    ++learnMessageCount;
}

void MidiLearn::serviceProfiles() {}

int MidiLearn::commandIndex (const juce::String& command)
{
    if (command.isEmpty())
        return -1;
    if (const int i = commandNames.indexOf (command); i >= 0)
        return i;
    if (commandNames.size() >= kMaxCommands)
        return -1;
    commandNames.add (command);
    return commandNames.size() - 1;
}

MidiLearn::Table MidiLearn::table() const
{
    Table t;
    for (size_t i = 0; i < t.notes.size(); ++i)
    {
        t.notes[i] = input.noteCommand[i].load();
        t.ccs[i] = input.ccCommand[i].load();
    }
    t.keys = keys;
    return t;
}

void MidiLearn::putTable (const Table& t)
{
    for (size_t i = 0; i < t.notes.size(); ++i)
    {
        input.noteCommand[i].exchange (t.notes[i]);
        input.ccCommand[i].exchange (t.ccs[i]);
    }
    keys = t.keys;
}

void MidiLearn::clearLinks()
{
    for (size_t i = 0; i < input.noteCommand.size(); ++i)
    {
        input.noteCommand[i].exchange (-1);
        input.ccCommand[i].exchange (-1);
    }
    keys.clear();
}

bool MidiLearn::globalFilesOn()
{
    return kGlobalFiles;
}

bool MidiLearn::globalFileGoverns() const
{
    return kGlobalFiles && folder().getChildFile ("MidiLearn.xml").existsAsFile();
}

void MidiLearn::serviceEvents()
{
    input.drainEvents ([this] (const MidiCommandEvent& e) {
        if (executor != nullptr && e.command >= 0)
            executor->midiCommand (e.command, e.gesture, e.value);
    });
}

void MidiLearn::applyPendingKnobs()
{
    for (int k = 0; k < MidiInput::kKnobs; ++k)
        if (const int value = input.pendingKnobCc[(size_t) k].exchange (-1); value >= 0 && executor != nullptr)
            executor->midiKnob (k, (float) value / 127.0f);
}
} // namespace tarvo
