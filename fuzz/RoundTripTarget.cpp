// The round trip of the document readers: a host's state, a preset file and a sound file
// loaded, saved, loaded again and saved again. The two saves are equal, the two loads
// hold the same, and the first load holds the document's names and sample paths as
// they are written. A sequence of two loads and undo steps between them saves what it
// leaves and loads it back the same.
#include "editing/SongDocument.h"
#include "editing/XmlReader.h"
#include "engine/PathsInside.h"
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "fuzz/StateReaderEntry.h"
#include "project/PatternDocument.h"
#include "project/PluginProcessor.h"
#include "project/SamplePaths.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

namespace tarvo::fuzz
{
namespace
{
enum class Reader { state, preset, sound, sequence };
constexpr Reader kReaders[] = { Reader::state, Reader::preset, Reader::sound, Reader::sequence };

constexpr int kSoundTrack = 0;
constexpr int kSoundValues = ParamIds::kMachineParams + kSoundChainParams;

juce::String path (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; }

// What a load of a state document holds of it, for the next load to hold the same.
struct StateHeld
{
    juce::File preset;
    std::array<juce::File, TrackSamples::kTracks> tracks;
    std::array<juce::File, TrackSamples::kBankSlots> bank;
    int current = 0;
    std::unique_ptr<std::array<seq::Pattern, PatternBank::kPatterns>> patterns;
    juce::String song; // as the document writes it
};

juce::String songOf (TarvoAudioProcessor& p)
{
    juce::XmlElement patterns ("patterns");
    SongDocument::write (p.getSong().song(), p.getSong().songMode(), patterns);
    return patterns.toString();
}

StateHeld stateHeld (TarvoAudioProcessor& p)
{
    StateHeld h;
    h.preset = p.getPresets().currentPreset();
    h.tracks = p.getSamples().trackFiles();
    h.bank = p.getSamples().bankFiles();
    h.current = p.getPatterns().currentIndex();
    h.patterns = std::make_unique<std::array<seq::Pattern, PatternBank::kPatterns>>();
    for (int i = 0; i < PatternBank::kPatterns; ++i)
        (*h.patterns)[(size_t) i] = p.getPatterns().pattern (i);
    h.song = songOf (p);
    return h;
}

template <size_t N>
juce::String sameFiles (const std::array<juce::File, N>& a, const std::array<juce::File, N>& b, const char* what)
{
    for (size_t i = 0; i < N; ++i)
        if (a[i] != b[i])
            return juce::String (what) + " " + juce::String (i) + " held " + path (a[i]) + ", then " + path (b[i]);
    return {};
}

// How the processor, after the second load, holds other than the first load held.
juce::String differences (const StateHeld& first, TarvoAudioProcessor& p)
{
    if (const auto preset = p.getPresets().currentPreset(); preset != first.preset)
        return "the current preset was " + path (first.preset) + ", then " + path (preset);
    if (const auto d = sameFiles (first.tracks, p.getSamples().trackFiles(), "track"); d.isNotEmpty())
        return d;
    if (const auto d = sameFiles (first.bank, p.getSamples().bankFiles(), "bank slot"); d.isNotEmpty())
        return d;
    if (const int current = p.getPatterns().currentIndex(); current != first.current)
        return "the current pattern was " + juce::String (first.current) + ", then " + juce::String (current);
    for (int i = 0; i < PatternBank::kPatterns; ++i)
        if (! PatternDocument::same ((*first.patterns)[(size_t) i], p.getPatterns().pattern (i)))
            return "pattern " + juce::String (i) + " changed its steps or locks";
    if (songOf (p) != first.song)
        return "the song rows changed";
    return {};
}

// The root's one child of this name (the reader's, spelled as it spells it); null when
// there is none or more than one in any letter case, or when one of its attributes has
// the framework's "base64:" form, whose reading is the reader's own.
const juce::XmlElement* soleChild (const juce::XmlElement* root, const char* tag)
{
    const juce::XmlElement* found = nullptr;
    for (const auto* child : root->getChildIterator())
        if (child->hasTagName (tag))
        {
            if (found != nullptr)
                return nullptr;
            found = child;
        }
    if (found == nullptr || found->getTagName() != tag)
        return nullptr;
    for (int i = 0; i < found->getNumAttributes(); ++i)
        if (found->getAttributeName (i).startsWith ("base64:"))
            return nullptr;
    return found;
}

// A slot holds the file its stored paths resolve to, as written, or none (a path refused).
juce::String keptPath (const juce::File& held, const juce::String& full, const juce::String& rel, SampleFolderSearch& search,
                       const juce::String& what)
{
    if (held == juce::File())
        return {};
    bool byName = false;
    const auto stored = full.isEmpty() && rel.isEmpty() ? juce::File()
                                                        : resolveStoredSample (full, rel, search.folder(), &search, byName);
    if (held == stored)
        return {};
    return what + " holds " + path (held) + " where the document stores \"" + full + "\" and \"" + rel + "\"";
}

template <size_t N>
juce::String keptPaths (const juce::XmlElement* element, const std::array<juce::File, N>& held, const char* what)
{
    if (element == nullptr)
        return {};
    SampleFolderSearch search (PresetLibrary::sampleFolder());
    for (size_t i = 0; i < N; ++i)
    {
        const auto full = element->getStringAttribute ("file" + juce::String (i));
        const auto rel = element->getStringAttribute ("rel" + juce::String (i));
        if (const auto d = keptPath (held[i], full, rel, search, juce::String (what) + " " + juce::String (i)); d.isNotEmpty())
            return d;
    }
    return {};
}

// The preset file the document's mapping names, made for the input when it can be a
// file of the preset folder and is not one yet: a host's load then makes it current.
class NamedPreset
{
public:
    explicit NamedPreset (const juce::XmlElement* document)
    {
        const auto* mapping = document != nullptr ? soleChild (document, "mapping") : nullptr;
        const auto name = mapping != nullptr ? mapping->getStringAttribute ("preset") : juce::String();
        const auto folder = PresetLibrary::folder();
        const auto f = childInside (folder, name + ".xml");
        if (name.isEmpty() || juce::File::createLegalFileName (name) != name || f.getParentDirectory() != folder
            || f.getFileName() != name + ".xml" || f.exists() || ! f.create())
            return;
        made = f;
    }
    ~NamedPreset() { made.deleteFile(); }
    NamedPreset (const NamedPreset&) = delete;
    NamedPreset& operator= (const NamedPreset&) = delete;

    juce::String keptBy (const juce::File& current) const
    {
        if (made == juce::File() || current == made)
            return {};
        return "the current preset is " + path (current) + " where the document names " + path (made);
    }

private:
    juce::File made;
};

juce::String keptAsWritten (const juce::XmlElement& document, const StateHeld& held)
{
    if (const auto d = keptPaths (soleChild (&document, "samples"), held.tracks, "track"); d.isNotEmpty())
        return d;
    return keptPaths (soleChild (&document, "bank"), held.bank, "bank slot");
}

juce::String firstDifference (const juce::String& a, const juce::String& b)
{
    int i = 0;
    while (i < a.length() && i < b.length() && a[i] == b[i])
        ++i;
    return "the saves differ at " + juce::String (i) + ": \"" + a.substring (i - 40, i + 40) + "\" then \""
           + b.substring (i - 40, i + 40) + "\"";
}

// How a reader takes a state document (false when it refuses it), and how the state is saved.
struct StateRoad
{
    std::function<bool (const juce::MemoryBlock&)> load;
    std::function<juce::String()> save;
};

// Saves what the processor holds, loads the save and saves again; empty when the load
// takes the save and holds what was held, and the two saves are equal.
juce::String heldRoundTrip (TarvoAudioProcessor& p, const StateRoad& road, const StateHeld& first)
{
    const auto saved = road.save();
    const auto utf8 = saved.toUTF8();
    if (! road.load (juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1)))
        return "the save does not load";
    if (const auto d = differences (first, p); d.isNotEmpty())
        return d;
    const auto again = road.save();
    return again != saved ? firstDifference (saved, again) : juce::String();
}

// Loads the document, saves, loads the save and saves again; empty when every promise holds.
juce::String stateRoundTrip (TarvoAudioProcessor& p, const StateRoad& road, const std::uint8_t* data, std::size_t size,
                             const NamedPreset* named)
{
    const auto document = XmlReader::parseElement (data, size);
    if (document == nullptr || ! road.load (juce::MemoryBlock (data, size)))
        return {};
    const auto first = stateHeld (p);
    if (const auto d = named != nullptr ? named->keptBy (first.preset) : juce::String(); d.isNotEmpty())
        return d;
    if (const auto d = keptAsWritten (*document, first); d.isNotEmpty())
        return d;
    return heldRoundTrip (p, road, first);
}

StateRoad hostRoad (TarvoAudioProcessor& p)
{
    return {
        [&p] (const juce::MemoryBlock& text) {
            const auto tree = p.getParameterTree().state;
            const auto packed = packText (static_cast<const std::uint8_t*> (text.getData()), text.getSize());
            p.setStateInformation (packed.getData(), (int) packed.getSize());
            return p.getParameterTree().state != tree; // a load replaces the tree
        },
        [&p] {
            juce::MemoryBlock saved;
            p.getStateInformation (saved);
            const auto xml = StateDocument::unpack (saved.getData(), (int) saved.getSize());
            return xml != nullptr ? xml->toString() : juce::String();
        },
    };
}

juce::String hostStateRoundTrip (TarvoAudioProcessor& p, const std::uint8_t* data, std::size_t size)
{
    const NamedPreset named (XmlReader::parseElement (data, size).get());
    return stateRoundTrip (p, hostRoad (p), data, size, &named);
}

juce::String presetRoundTrip (TarvoAudioProcessor& p, const std::uint8_t* data, std::size_t size)
{
    const StateRoad road {
        [&p] (const juce::MemoryBlock& bytes) {
            const auto file = scratchFile ("roundtrip", "preset.xml", bytes.getData(), bytes.getSize());
            return p.getPresetLoading().load (file, PresetPart::whole) && p.getPresets().currentPreset() == file;
        },
        [&p] { return p.getState().asXmlText(); },
    };
    return stateRoundTrip (p, road, data, size, nullptr);
}

// How a sequence loads each of its documents: as a host's state, or as a preset file of the
// preset folder (so that a host's load of a save finds it again), whole, its kit or its patterns.
using SequenceLoad = void (*) (TarvoAudioProcessor&, const juce::MemoryBlock&, const char* name);

void loadPresetPart (TarvoAudioProcessor& p, const juce::MemoryBlock& bytes, const char* name, PresetPart part)
{
    const auto file = PresetLibrary::folder().getChildFile (name);
    if (file.getParentDirectory().createDirectory() && file.replaceWithData (bytes.getData(), bytes.getSize()))
        p.getPresetLoading().load (file, part);
}

constexpr SequenceLoad kSequenceLoads[] = {
    [] (TarvoAudioProcessor& p, const juce::MemoryBlock& text, const char*) {
        hostRoad (p).load (text);
    },
    [] (TarvoAudioProcessor& p, const juce::MemoryBlock& bytes, const char* name) { loadPresetPart (p, bytes, name, PresetPart::whole); },
    [] (TarvoAudioProcessor& p, const juce::MemoryBlock& bytes, const char* name) { loadPresetPart (p, bytes, name, PresetPart::kit); },
    [] (TarvoAudioProcessor& p, const juce::MemoryBlock& bytes, const char* name) { loadPresetPart (p, bytes, name, PresetPart::patterns); },
};

// The plan byte, then two documents parted by the first NUL: each loaded on the road its
// two bits of the plan pick; with the plan's sixth bit, an edit the tick has not captured
// (a knob and a step); then one step undone and, with the plan's fifth bit, redone.
// Whatever the steps leave, its save loads back holding the same and saves the same.
void editUncaptured (TarvoAudioProcessor& p)
{
    p.getParameterTree().getParameter (ParamIds::masterGain)->setValueNotifyingHost (0.25f);
    auto& bank = p.getPatterns();
    const std::lock_guard<std::recursive_mutex> guard (bank.editLock());
    auto& step = bank.pattern (bank.currentIndex()).tracks[0].steps[0];
    step.trig = step.trig != 0 ? 0 : 1;
    bank.markEdited (bank.currentIndex());
}

juce::String sequenceRoundTrip (TarvoAudioProcessor& p, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    const auto plan = data[0];
    const auto* text = reinterpret_cast<const char*> (data + 1);
    const auto length = size - 1;
    const auto* nul = static_cast<const char*> (std::memchr (text, 0, length));
    const auto firstLength = nul != nullptr ? (std::size_t) (nul - text) : length;
    const auto secondAt = std::min (firstLength + 1, length);
    kSequenceLoads[plan & 3] (p, juce::MemoryBlock (text, firstLength), "first.xml");
    kSequenceLoads[(plan >> 2) & 3] (p, juce::MemoryBlock (text + secondAt, length - secondAt), "second.xml");
    if ((plan & 0x20) != 0)
        editUncaptured (p);
    p.getUndo().undo();
    if ((plan & 0x10) != 0)
        p.getUndo().redo();
    return heldRoundTrip (p, hostRoad (p), stateHeld (p));
}

// What a sound load holds: the track's machine, its 28 sound values and its sample file.
struct SoundHeld
{
    int machine = -1;
    std::array<float, kSoundValues> values {};
    juce::File sample;
};

SoundHeld soundHeld (TarvoAudioProcessor& p)
{
    SoundHeld h;
    h.machine = p.getMachines().requested (kSoundTrack);
    for (int i = 0; i < kSoundValues; ++i)
    {
        const auto id = i < ParamIds::kMachineParams ? ParamIds::machineParam (kSoundTrack, i)
                                                     : soundChainParam (kSoundTrack, i - ParamIds::kMachineParams);
        h.values[(size_t) i] = p.getParameterTree().getParameter (id)->getValue();
    }
    h.sample = p.getSamples().file (kSoundTrack);
    return h;
}

juce::String differences (const SoundHeld& a, const SoundHeld& b)
{
    if (a.machine != b.machine)
        return "the machine was " + juce::String (a.machine) + ", then " + juce::String (b.machine);
    for (size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i] != b.values[i])
            return "sound value " + juce::String ((int) i) + " was " + juce::String (a.values[i], 9) + ", then "
                   + juce::String (b.values[i], 9);
    if (a.sample != b.sample)
        return "the sample was " + path (a.sample) + ", then " + path (b.sample);
    return {};
}

// The sample a sound names, as written; none checked without "sample" and "samplerel".
juce::String keptAsWritten (const juce::XmlElement& sound, const SoundHeld& held)
{
    if (! sound.hasAttribute ("sample") && ! sound.hasAttribute ("samplerel"))
        return {};
    for (int i = 0; i < sound.getNumAttributes(); ++i)
        if (sound.getAttributeName (i).startsWith ("base64:"))
            return {};
    SampleFolderSearch search (PresetLibrary::sampleFolder());
    return keptPath (held.sample, sound.getStringAttribute ("sample"), sound.getStringAttribute ("samplerel"), search,
                     "the track");
}

// Loads the sound onto the track, saves it, loads the save and saves again.
juce::String soundRoundTrip (TarvoAudioProcessor& p, const std::uint8_t* data, std::size_t size)
{
    auto& sounds = p.getSounds();
    bool loaded = false;
    sounds.load (scratchFile ("roundtrip", "input.tvsound", data, size), kSoundTrack, &loaded);
    if (! loaded)
        return {};
    const auto first = soundHeld (p);
    const auto document = XmlReader::parseElement (data, size);
    if (document == nullptr)
        return "a sound loaded from bytes the reader refuses";
    if (const auto d = keptAsWritten (*document, first); d.isNotEmpty())
        return d;
    const auto written = sounds.save (kSoundTrack, "roundtrip");
    if (written.isEmpty())
        return "the loaded sound was not saved";
    const juce::File file (written);
    const auto saved = file.loadFileAsString();
    sounds.load (file, kSoundTrack, &loaded);
    if (! loaded)
        return "the saved sound does not load";
    const auto second = soundHeld (p);
    sounds.save (kSoundTrack, "roundtrip");
    const auto again = file.loadFileAsString();
    file.deleteFile();
    if (again != saved)
        return firstDifference (saved, again);
    return differences (first, second);
}
} // namespace

std::string roundTripBytes (RunProcessor& run, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    const auto reader = kReaders[data[0] % std::size (kReaders)];
    ++data;
    --size;
    if (reader == Reader::sound)
        return soundRoundTrip (run.carriedOver(), data, size).toStdString();
    auto& p = run.prepare();
    if (reader == Reader::sequence)
        return sequenceRoundTrip (p, data, size).toStdString();
    return (reader == Reader::state ? hostStateRoundTrip (p, data, size) : presetRoundTrip (p, data, size)).toStdString();
}
} // namespace tarvo::fuzz
