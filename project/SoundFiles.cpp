/*
 * Saves track sounds as files in a "Sounds" folder under the preset folder, and loads them back
 * onto a track. The clipboard is the go-between: saving a track copies it there and reads it out,
 * loading fills it from the element and pastes it, and both put the user's content back
 * afterwards. The load calls that reach an element end in loadXml, which makes its checks before
 * it touches the clipboard or the undo history. Saving returns the file's path, or an empty string
 * on failure; loading returns a message to show and reports success through `loaded`.
 */
#include "project/SoundFiles.h"

#include "machines/MachineRegistry.h"
#include "project/FileNames.h"
#include "project/FolderPaths.h"
#include "project/SampleReader.h"
#include "project/SamplePaths.h"
#include "project/SoundDocument.h"
#include "project/XmlFiles.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace tarvo
{
namespace
{
constexpr int kLastNumber = 999;

bool validTrack (int track) noexcept { return track >= 0 && track < ParamIds::kTracks; }

juce::String machineCode (int machine) { return MachineRegistry::slotLabel (machine); }

// The time is exact to the second, so unnamed saves of one machine get different names only when
// they are at least a second apart.
juce::String defaultName (int machine)
{
    return machineCode (machine) + "_" + juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H%M%S");
}

// Sets both optional results on a refusal, so a caller that reuses its list does not see the
// samples of an earlier load.
juce::String fail (bool* loaded, UnreadSamples* unread, const juce::String& message)
{
    if (loaded != nullptr)
        *loaded = false;
    if (unread != nullptr)
        unread->clear();
    return message;
}
} // namespace

// The folders are kept as functions and asked at each use, so a folder changed later is followed
// without rebuilding this object.
SoundFiles::SoundFiles (Parts p, std::function<juce::File()> presets, std::function<juce::File()> samples)
    : parts (p), presetFolder (std::move (presets)), sampleFolder (std::move (samples))
{
}

juce::File SoundFiles::directory() const
{
    return presetFolder().getChildFile ("Sounds");
}

// Looks only in the folder itself, not in subfolders, and sorts because the search promises no
// order.
juce::Array<juce::File> SoundFiles::files() const
{
    auto found = directory().findChildFiles (juce::File::findFiles, false, juce::String ("*") + SoundDocument::kExtension);
    found.sort();
    return found;
}

juce::File SoundFiles::fileFor (const juce::String& name) const
{
    // The rooted test needs the name as typed: making it legal strips slashes and colons and would
    // hide a full path. A refused name gives an empty File, which write turns into an empty
    // result.
    const auto legal = juce::File::createLegalFileName (name);
    if (isRootedPath (name) || hasControlCharacter (legal))
        return {};
    return childInside (directory(), legal + SoundDocument::kExtension);
}

juce::String SoundFiles::write (const juce::XmlElement& sound, const juce::File& file) const
{
    // The empty File is tested first, so a refused name does not create the folder.
    if (file == juce::File() || directory().createDirectory().failed())
        return {};
    return writeCrlfText (file, sound.toString()) ? file.getFullPathName() : juce::String();
}

juce::String SoundFiles::save (int track, const juce::String& name)
{
    if (! validTrack (track))
        return {};
    // The content is saved before the copy overwrites it and put back before the result is tested,
    // so the failing path restores it too.
    const auto kept = std::make_unique<ClipboardContent> (parts.clipboard.content);
    parts.editing.copy (ClipKind::sound, track);
    const auto sound = clipboardSound();
    parts.clipboard.content = *kept;
    if (! sound.has_value())
        return {};
    // A name that is nothing once made legal takes the default one too.
    const bool typed = juce::File::createLegalFileName (name).isNotEmpty();
    // The name is passed as typed, not in its legal form, so that fileFor can still refuse a
    // rooted one.
    return write (*SoundDocument::build (*sound), fileFor (typed ? name : defaultName (sound->machine)));
}

std::optional<SoundDocument::Sound> SoundFiles::clipboardSound() const
{
    const auto& c = parts.clipboard.content;
    // Anything but a sound of a known, unreserved machine gives nothing, and save then writes no
    // file.
    if (c.kind != ClipKind::sound || MachineRegistry::slotId (c.machine).isEmpty() || MachineRegistry::isReserved (c.machine))
        return std::nullopt;
    SoundDocument::Sound sound;
    sound.machine = c.machine;
    // These copies run over the whole clipboard arrays, which must therefore be no longer than
    // those of Sound.
    std::copy (std::begin (c.params), std::end (c.params), sound.params.begin());
    std::copy (std::begin (c.chain), std::end (c.chain), sound.chain.begin());
    // A sample without a file has no path to store, so the sound is saved without it.
    if (c.hasSample && c.sampleFile != juce::File())
    {
        sound.sample = c.sampleFile.getFullPathName();
        sound.sampleRel = pathInsideFolder (c.sampleFile, sampleFolder());
    }
    return sound;
}

juce::String SoundFiles::save (const SoundEntry& entry)
{
    // A sound of this kind already has its file, so its path is returned and nothing is written.
    if (entry.source == SoundEntry::Source::mine)
        return entry.file.getFullPathName();
    if (entry.sound == nullptr)
        return {};
    // The separators become plain hyphens in the file name: "A · BD · X" is saved as "A - BD - X".
    const auto base = juce::File::createLegalFileName (entry.name.replace (SoundEntry::separator(), " - "));
    auto target = fileFor (base);
    // A taken name is not overwritten: "Kick" is followed by "Kick 2", "Kick 3" and so on up to
    // "Kick 999". If that is taken as well, nothing is saved.
    for (int n = 2; target.exists() && n <= kLastNumber; ++n)
        target = fileFor (base + " " + juce::String (n));
    if (target.exists())
        return {};
    return write (*entry.sound, target);
}

juce::String SoundFiles::load (const juce::File& file, int track, bool* loaded, UnreadSamples* unread)
{
    if (! validTrack (track))
        return fail (loaded, unread, "INVALID TRACK");
    // A file that cannot be parsed and one with another root element get the same message.
    const auto xml = readXmlFile (file);
    if (xml == nullptr || ! xml->hasTagName (SoundDocument::kRoot))
        return fail (loaded, unread, "NOT A SOUND FILE: " + file.getFileName());
    return loadXml (*xml, track, loaded, unread);
}

juce::String SoundFiles::load (const SoundEntry& entry, int track, bool* loaded, UnreadSamples* unread)
{
    // An entry that carries its element is loaded from memory; its file may be a whole preset,
    // which the file overload would refuse by its root tag.
    return entry.sound != nullptr ? loadXml (*entry.sound, track, loaded, unread) : load (entry.file, track, loaded, unread);
}

juce::String SoundFiles::loadXml (const juce::XmlElement& sound, int track, bool* loaded, UnreadSamples* unread)
{
    // Tested again because the entry overload can come here without passing through the file
    // overload.
    if (! validTrack (track))
        return fail (loaded, unread, "INVALID TRACK");
    // A missing version reads as 0 and is refused like any other that does not match.
    const int version = sound.getIntAttribute ("version", 0);
    if (version != SoundDocument::kVersion)
        return fail (loaded, unread, "SOUND FILE VERSION " + juce::String (version) + " -- NOT READABLE");
    const auto id = sound.getStringAttribute ("machine");
    const int machine = MachineRegistry::indexOfId (id);
    if (machine < 0)
        return fail (loaded, unread, "UNKNOWN MACHINE '" + id + "' -- NOTHING LOADED");

    // Nothing below refuses the load, so a failed one leaves the clipboard and the undo history as
    // they were.
    const auto kept = std::make_unique<ClipboardContent> (parts.clipboard.content);
    int matched = 0;
    const auto notRead = fillClipboard (sound, machine, track, matched);
    parts.undo.stopQuietCount();
    // One snapshot before the paste and one after make the load a step of its own. Filling the
    // clipboard only reads the parameters, so the first still holds the track as it was.
    parts.undo.captureSnapshot();
    parts.editing.paste (ClipKind::sound, track);
    parts.clipboard.content = *kept;
    parts.undo.captureSnapshot();
    // Also true when the sample could not be read: the settings are pasted all the same, and
    // `unread` and the message tell of the sample.
    if (loaded != nullptr)
        *loaded = true;
    if (unread != nullptr)
        *unread = notRead;
    return machineCode (machine) + " LOADED ON TRACK " + juce::String (track + 1) + "  (" + juce::String (matched) + " SETTINGS)"
           + unreadSamplesText (notRead, TrackNamed::byMessage);
}

UnreadSamples SoundFiles::fillClipboard (const juce::XmlElement& stored, int machine, int track, int& matched)
{
    auto& c = parts.clipboard.content;
    c.kind = ClipKind::sound;
    c.machine = machine;
    // Either attribute alone is enough, so a sound with only a relative path still has its sample
    // looked for.
    c.hasSample = stored.hasAttribute ("sample") || stored.hasAttribute ("samplerel");
    c.sampleFile = juce::File();
    c.sample = nullptr;
    UnreadSamples unread;
    if (c.hasSample)
    {
        bool foundByName = false;
        c.sampleFile = resolveStoredSample (stored.getStringAttribute ("sample"), stored.getStringAttribute ("samplerel"),
                                            sampleFolder(), foundByName);
        // A sample already in memory is shared instead of read from disk again; `error` is only
        // filled when the disk is tried.
        c.sample = parts.samples.alreadyRead (c.sampleFile);
        juce::String error;
        if (c.sample == nullptr)
            c.sample = readSample (c.sampleFile, error);
        if (c.sample == nullptr)
            unread.push_back ({ track, error });
    }

    // Starts from the track's current normalised values, so settings the element lacks stay as
    // they are. With 5 of the 28 keys stored once each, `matched` is 5 and the other 23 keep the
    // track's values. This has to come before readParams, which overwrites only what it finds.
    SoundDocument::Sound sound;
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        if (const auto* p = parts.parameters.getParameter (ParamIds::machineParam (track, k)))
            sound.params[(size_t) k] = p->getValue();
    for (int i = 0; i < kSoundChainParams; ++i)
        if (const auto* p = parts.parameters.getParameter (soundChainParam (track, i)))
            sound.chain[(size_t) i] = p->getValue();
    matched = SoundDocument::readParams (stored, sound);
    std::copy (sound.params.begin(), sound.params.end(), c.params);
    std::copy (sound.chain.begin(), sound.chain.end(), c.chain);
    return unread;
}
} // namespace tarvo
