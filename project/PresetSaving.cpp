/*
 * Writes the working state to preset files, and renames, trashes and marks those files while
 * keeping the current preset, the state's mapping and the undo history in step. saveCurrent,
 * saveAsNewKit and saveNamed all end in save, which plans the text, checks its size, copies
 * scratch takes beside the preset, archives the old file and then writes. That order lets an
 * oversized preset be refused before a take is copied, and the old file be archived before it is
 * overwritten. Within a save, replacedTakes hands the takes kept by freezeTake to archiveVersion.
 */
#include "project/PresetSaving.h"

#include "editing/FileWrites.h"
#include "engine/TakeFiles.h"
#include "project/DesktopTrash.h"
#include "project/DocumentTree.h"
#include "project/FileNames.h"
#include "project/FolderPaths.h"
#include "project/PresetSampleFiles.h"
#include "project/PresetVersions.h"
#include "project/SampleDocument.h"
#include "project/XmlFiles.h"

#include <utility>
#include <vector>

namespace tarvo
{
namespace
{
constexpr const char* kNewKitFormat = "%Y-%m-%d_%H%M%S";

// On Linux the desktop's trash, with the entry a file manager restores from; elsewhere
// the framework's.
bool trash (const juce::File& file)
{
   #if JUCE_LINUX
    return moveToDesktopTrash (file, juce::Time::getCurrentTime());
   #else
    return file.moveToTrash();
   #endif
}

struct NamingText
{
    PresetSaving::Naming outcome;
    const char* text;
};
// `done` and `tooLarge` have no row: describe gives an empty text for the first and builds the
// second from the size limit.
const NamingText kNamingTexts[] = {
    { PresetSaving::Naming::emptyName, "NO NAME LEFT -- TYPE A NAME" },
    { PresetSaving::Naming::nameTaken, "NAME ALREADY USED BY ANOTHER PRESET" },
    { PresetSaving::Naming::failed, "PRESET FILE COULD NOT BE WRITTEN" },
    { PresetSaving::Naming::reservedName, "NAME RESERVED FOR THE INSTRUMENT'S OWN FILES -- CHOOSE ANOTHER" },
    { PresetSaving::Naming::controlCharacter, "NAMES CANNOT HOLD CONTROL CHARACTERS (LINE BREAKS, TABS)" },
};

void setOutcome (PresetSaving::Naming* outcome, PresetSaving::Naming value)
{
    if (outcome != nullptr)
        *outcome = value;
}

// The full paths a document's "samples" element names.
juce::StringArray samplePaths (const juce::ValueTree& root)
{
    juce::StringArray paths;
    const auto element = root.getChildWithName ("samples");
    // Every property is taken, whatever its name; archiveVersion only asks whether a given path is
    // among them. Without a "samples" element the list is empty.
    for (int i = 0; i < element.getNumProperties(); ++i)
        paths.add (element.getProperty (element.getPropertyName (i)).toString());
    return paths;
}
} // namespace

PresetSaving::PresetSaving (Parts p) : parts (p) {}

juce::String PresetSaving::describe (Naming outcome)
{
    // The shift by 20 turns bytes into whole megabytes.
    if (outcome == Naming::tooLarge)
        return "PRESET TOO LARGE TO LOAD AGAIN (OVER " + juce::String (kMaxXmlFileBytes >> 20) + " MB) -- NOTHING SAVED";
    for (const auto& entry : kNamingTexts)
        if (entry.outcome == outcome)
            return entry.text;
    return {};
}

bool PresetSaving::save (const juce::File& preset, Naming* outcome)
{
    // Set first, so that each early return reports a failure unless a later step names a closer
    // reason.
    setOutcome (outcome, Naming::failed);
    if (! preset.getParentDirectory().createDirectory())
        return false;
    const auto previous = parts.presets.currentPreset();
    parts.presets.setCurrentPreset (preset); // the mapping names it
    // The number of takes the text already names at their copies, although nothing has been copied
    // yet.
    int planned = 0;
    auto text = textAsSaved (preset, planned);
    if (crlfTextBytes (text) > kMaxXmlFileBytes)
    {
        setOutcome (outcome, Naming::tooLarge);
        return restoreCurrent (previous);
    }
    const auto now = juce::Time::getCurrentTime();
    // Fewer takes copied than planned means the text names a copy that was not made. With 3
    // planned and 2 copied, the text is built again from the state, where the third track still
    // has its scratch path.
    if (freeze (preset, kKeepVersions && preset.existsAsFile()) != planned)
        text = parts.state.asXmlText(); // a take stayed where it was
    if (kKeepVersions && preset.existsAsFile())
        archiveVersion (preset, now);
    // Emptied after the archiving has used it, so that the next save starts with none.
    replacedTakes.clear();

    // Measured again, since the text may have been rebuilt after the first check. The same bytes
    // are written and then hashed for the match.
    const auto bytes = crlfBytes (text);
    if (text.isEmpty() || (juce::int64) bytes.getSize() > kMaxXmlFileBytes || ! writeWhole (preset, bytes))
        return restoreCurrent (previous);
    parts.undo.markSaved();
    // The work now equals the file, so one hash serves as both the state and the saved hash. The
    // track files are read after the freeze and so include the copies.
    if (const auto saved = parts.undo.presetHeld().saved)
        parts.match.remember (preset, { PresetMatch::printOf (bytes), saved->whole, saved->whole, trackFilesPrint (parts.samples.trackFiles()) });
    rememberLast (preset);
    setOutcome (outcome, Naming::done);
    return true;
}

bool PresetSaving::restoreCurrent (const juce::File& previous)
{
    parts.presets.setCurrentPreset (previous);
    parts.state.writeMapping();
    return false;
}

// Points each scratch take at its future copy just while the text is made, copying no file.
// `frozen` receives the number of tracks treated so.
juce::String PresetSaving::textAsSaved (const juce::File& preset, int& frozen)
{
    std::vector<std::pair<int, juce::File>> takes;
    for (int t = 0; t < TrackSamples::kTracks; ++t)
        if (const auto take = scratchTake (t); take != juce::File())
            if (const auto copy = presetTakeCopy (PresetLibrary::folder(), preset, t); copy != juce::File())
            {
                takes.emplace_back (t, take);
                parts.samples.repointFile (t, copy);
            }
    const auto text = parts.state.asXmlText();
    // The scratch paths must come back: freezeTake finds its takes through scratchTake, which
    // would pass over a track already pointing at its copy.
    for (const auto& [track, take] : takes)
        parts.samples.repointFile (track, take);
    frozen = (int) takes.size();
    return text;
}

void PresetSaving::freezeTakes (const juce::File& preset)
{
    // No version is archived on this path, so replaced takes need not be kept.
    freeze (preset, false);
}

int PresetSaving::freeze (const juce::File& preset, bool keepReplaced)
{
    const auto now = juce::Time::getCurrentTime();
    int frozen = 0;
    for (int t = 0; t < TrackSamples::kTracks; ++t)
        frozen += freezeTake (t, preset, now, keepReplaced) ? 1 : 0;
    // Called once after all tracks, and only when at least one was repointed; the callback may be
    // unset.
    if (frozen > 0 && writeSamples)
        writeSamples();
    return frozen;
}

juce::File PresetSaving::scratchTake (int track) const
{
    const auto take = parts.samples.file (track);
    // Samples from elsewhere are not takes and stay where they are; a take whose file is gone
    // cannot be copied.
    if (! liesInside (take, parts.takes.folder (PresetLibrary::folder())) || ! take.existsAsFile())
        return {};
    return take;
}

// A take of the scratch folder goes beside the preset; when asked, a different take it
// replaces there is kept under a stamped name first, for the version this save makes.
bool PresetSaving::freezeTake (int track, const juce::File& preset, const juce::Time& now, bool keepReplaced)
{
    const auto take = scratchTake (track);
    if (take == juce::File())
        return false;
    const auto target = presetTakeCopy (PresetLibrary::folder(), preset, track);
    if (target == juce::File() || ! target.getParentDirectory().createDirectory())
        return false;
    // With identical content the archived version finds the same sound at the old path, so no
    // extra copy is needed.
    if (keepReplaced && target.existsAsFile() && ! target.hasIdenticalContentTo (take))
    {
        const auto kept = target.getParentDirectory().getNonexistentChildFile (
            target.getFileNameWithoutExtension() + " - " + versions::stamp (now), target.getFileExtension(), true);
        if (copyFileAtomically (target, kept))
            replacedTakes[target.getFullPathName()] = kept;
    }
    if (! copyFileAtomically (take, target))
        return false;
    // Only after the copy succeeded; otherwise the track keeps its scratch take and freeze counts
    // one fewer.
    parts.samples.repointFile (track, target);
    return true;
}

// The version keeps pointing at the takes it was saved with.
void PresetSaving::archiveVersion (const juce::File& preset, const juce::Time& now)
{
    const auto version = versions::archive (preset, now);
    juce::StringArray used;
    if (version != juce::File() && ! replacedTakes.empty())
        if (const auto document = readXmlFile (version))
        {
            auto tree = DocumentTree::fromXml (*document);
            // `used` is filled only once the rewritten version is on disk, so a failed step leaves
            // it empty.
            if (retargetSamplesElement (tree, replacedTakes, PresetLibrary::sampleFolder()) > 0)
                if (const auto rewritten = tree.createXml(); rewritten != nullptr && writeCrlfText (version, rewritten->toString()))
                    used = samplePaths (tree);
        }
    // A kept take that the version does not name would lie there unused, so it is deleted.
    for (const auto& [path, kept] : replacedTakes)
        if (! used.contains (kept.getFullPathName()))
            kept.deleteFile();
    if (versions::folderOf (preset).isDirectory())
        versions::prune (preset);
}

void PresetSaving::rememberLast (const juce::File& preset) const
{
    if (PresetLibrary::kRememberLastPreset)
        writeCrlfText (PresetLibrary::lastPresetFile(), preset.getFullPathName());
}

juce::String PresetSaving::saveCurrent (Naming* outcome)
{
    const auto current = parts.presets.currentPreset();
    if (current == juce::File())
        return saveAsNewKit (outcome);
    return save (current, outcome) ? current.getFullPathName() : juce::String();
}

// A second new kit within the same second gets its own file rather than replacing the first.
juce::String PresetSaving::saveAsNewKit (Naming* outcome)
{
    const auto name = "kit_" + juce::Time::getCurrentTime().formatted (kNewKitFormat);
    const auto file = PresetLibrary::folder().getNonexistentChildFile (name, ".xml", false);
    return save (file, outcome) ? file.getFullPathName() : juce::String();
}

juce::String PresetSaving::legalName (const juce::String& typed)
{
    // The order matters: " .Kick.xml " is trimmed, loses its dot, then its extension, and gives
    // "Kick". The last trim removes a blank the length cut may leave at the end.
    auto name = juce::File::createLegalFileName (typed).trim();
    while (name.startsWithChar ('.'))
        name = name.substring (1).trim();
    if (name.endsWithIgnoreCase (".xml"))
        name = name.dropLastCharacters (4).trim();
    return name.substring (0, kMaxNameLength).trim();
}

// Expects a name already through legalName; `done` here means that nothing speaks against it.
PresetSaving::Naming PresetSaving::refusalOf (const juce::String& legal)
{
    if (legal.isEmpty())
        return Naming::emptyName;
    if (hasControlCharacter (legal))
        return Naming::controlCharacter;
    return isInstrumentFileName (legal) ? Naming::reservedName : Naming::done;
}

juce::String PresetSaving::saveNamed (const juce::String& typed, Naming* outcome)
{
    const auto name = legalName (typed);
    if (const auto refusal = refusalOf (name); refusal != Naming::done)
    {
        setOutcome (outcome, refusal);
        return {};
    }
    const auto target = childInside (PresetLibrary::folder(), name + ".xml");
    if (target == juce::File())
    {
        setOutcome (outcome, Naming::emptyName);
        return {};
    }
    // An existing file may be replaced only when it is the current preset; exists() also catches a
    // folder of that name.
    if (target.exists() && target != parts.presets.currentPreset())
    {
        setOutcome (outcome, Naming::nameTaken);
        return {};
    }
    return save (target, outcome) ? target.getFullPathName() : juce::String();
}

juce::String PresetSaving::rename (const juce::File& preset, const juce::String& typed, Naming* outcome)
{
    if (! preset.existsAsFile())
    {
        setOutcome (outcome, Naming::failed);
        return {};
    }
    const auto name = legalName (typed);
    if (const auto refusal = refusalOf (name); refusal != Naming::done)
    {
        setOutcome (outcome, refusal);
        return {};
    }
    const auto target = childInside (preset.getParentDirectory(), name + ".xml");
    if (target == juce::File())
    {
        setOutcome (outcome, Naming::emptyName);
        return {};
    }
    // Typing the same name is a success without a move; past this point an existing target would
    // count as taken.
    if (target == preset)
    {
        setOutcome (outcome, Naming::done);
        return preset.getFullPathName();
    }
    if (target.exists() || ! preset.moveFileTo (target))
    {
        setOutcome (outcome, target.exists() ? Naming::nameTaken : Naming::failed);
        return {};
    }
    // Only after the move on disk, so a failed one leaves the order file, the undo history and the
    // mapping untouched.
    PresetLibrary::renameInOrder (preset, target);
    parts.undo.presetMoved (preset, target);
    if (preset == parts.presets.currentPreset())
    {
        parts.presets.setCurrentPreset (target);
        parts.state.writeMapping();
    }
    setOutcome (outcome, Naming::done);
    return target.getFullPathName();
}

bool PresetSaving::moveToTrash (const juce::File& file)
{
    // Counts as moved only when the file is really gone from its place afterwards.
    if (! file.exists() || ! trash (file) || file.exists())
        return false;
    // An empty file as the new place tells the undo history that the preset has none.
    parts.undo.presetMoved (file, {});
    if (file == parts.presets.currentPreset())
    {
        parts.presets.setCurrentPreset ({});
        parts.presets.setFavourite (false);
        parts.state.writeMapping();
        parts.undo.setSavedHash (std::nullopt); // no preset file holds the work now
    }
    return true;
}

int PresetSaving::moveToTrash (const juce::Array<juce::File>& files)
{
    int moved = 0;
    // A file that cannot be moved does not stop the others; the result counts the successes.
    for (const auto& f : files)
        moved += moveToTrash (f) ? 1 : 0;
    return moved;
}

int PresetSaving::moveNonFavouritesToTrash (const juce::Array<juce::File>& files)
{
    int moved = 0;
    // The mark is tested a second time right before each move, so a file is spared if either test
    // finds it a favourite.
    for (const auto& f : nonFavourites (files))
        moved += ! readFavouriteMark (f) && moveToTrash (f) ? 1 : 0;
    return moved;
}

bool PresetSaving::isFavourite (const juce::File& file)
{
    // The preset libraries' digests when one exists, else a read of the file's head.
    return juce::SharedResourcePointer<PresetDigests>()->favourite (file);
}

juce::Array<juce::File> PresetSaving::nonFavourites (const juce::Array<juce::File>& files)
{
    // Held across the loop so that one shared object serves all files, rather than being made anew
    // for each when nobody else holds it.
    const juce::SharedResourcePointer<PresetDigests> digests;
    juce::Array<juce::File> kept;
    for (const auto& f : files)
        if (f.existsAsFile() && ! digests->favourite (f))
            kept.add (f);
    return kept;
}

bool PresetSaving::toggleFavourite (const juce::File& file, bool* written)
{
    const auto toggled = toggleFavouritePreset (file);
    if (written != nullptr)
        *written = toggled.written;
    // The current preset's own mark follows only a change that reached the file. The mark is
    // returned either way, so `written` is what tells success.
    if (toggled.written && file == parts.presets.currentPreset())
    {
        parts.presets.setFavourite (toggled.mark);
        parts.state.writeMapping();
    }
    return toggled.mark;
}
} // namespace tarvo
