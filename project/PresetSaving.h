#pragma once

#include "engine/TakeRecorder.h"
#include "project/PresetLibrary.h"
#include "project/PresetMatch.h"
#include "project/StateDocument.h"
#include "project/TrackSamples.h"
#include "project/UndoHistory.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

namespace tarvo
{
// Writing presets and looking after them: save to the current preset, under a typed name
// or as a new time-stamped kit, with a version of the replaced file and the tracks' fresh
// takes copied beside the preset; ".dernier"; legal names; rename; the trash; favourites.
// Failures come back as false, an empty path or a Naming; callers word them.
// Message thread.
class PresetSaving
{
public:
    // Whether a save keeps the replaced file in ".versions".
    static constexpr bool kKeepVersions = true;
    static constexpr int kMaxNameLength = 64;

    // Outcome of naming or saving a preset. Refusals write nothing: reservedName for the
    // names of the instrument's own files, tooLarge for a preset that could not be loaded
    // again (over kMaxXmlFileBytes), controlCharacter for a name holding one.
    enum class Naming : int { done, emptyName, nameTaken, failed, reservedName, tooLarge, controlCharacter };
    // The outcome in words for the user; empty for done.
    static juce::String describe (Naming outcome);

    struct Parts
    {
        PresetLibrary& presets;
        PresetMatch& match;
        StateDocument& state;
        TrackSamples& samples;
        UndoHistory& undo;
        TakeRecorder& takes;
    };

    explicit PresetSaving (Parts parts);

    // Hook wired by the owner: rewrites the state's "samples" element.
    std::function<void()> writeSamples;

    // Writes the whole state over the file (which becomes the current preset); false
    // when the folder could not be made, the preset is too large or the text not written.
    bool save (const juce::File& preset, Naming* outcome = nullptr);
    // Copies the tracks' takes from the scratch folder beside the preset and points the
    // tracks at the copies.
    void freezeTakes (const juce::File& preset);
    // Writes the preset's path into ".dernier".
    void rememberLast (const juce::File& preset) const;
    // The path written, empty on failure.
    juce::String saveCurrent (Naming* outcome = nullptr);
    juce::String saveAsNewKit (Naming* outcome = nullptr);
    juce::String saveNamed (const juce::String& typed, Naming* outcome = nullptr);
    // The new path (the unchanged one when the name is the same), empty on failure.
    juce::String rename (const juce::File& preset, const juce::String& typed, Naming* outcome = nullptr);

    // A typed name made fit for a preset file: legal, trimmed, no leading dots, no
    // ".xml", at most 64 characters and no path. May be empty.
    static juce::String legalName (const juce::String& typed);
    // Why a legal name cannot name a preset (empty, a control character, the name of one
    // of the instrument's own files); done when it can.
    static Naming refusalOf (const juce::String& legal);

    // True when the file went to the system trash.
    bool moveToTrash (const juce::File& file);
    // How many of the files went.
    int moveToTrash (const juce::Array<juce::File>& files);
    // Tidying up: the files of the list that are not favourites go to the trash, each
    // one's mark read again from the file itself just before; how many went.
    int moveNonFavouritesToTrash (const juce::Array<juce::File>& files);

    // The favourite mark, as the preset libraries' digests keep it (see PresetDigests).
    static bool isFavourite (const juce::File& file);
    // The files of the list, in order, that exist and are not favourites.
    static juce::Array<juce::File> nonFavourites (const juce::Array<juce::File>& files);
    // The new mark, or the mark the file still holds when it could not be read or
    // written; `written` (when given) tells which.
    bool toggleFavourite (const juce::File& file, bool* written = nullptr);

private:
    // How many tracks now point at their frozen copies.
    int freeze (const juce::File& preset, bool keepReplaced);
    bool freezeTake (int track, const juce::File& preset, const juce::Time& now, bool keepReplaced);
    // The track's take when it lies in the scratch folder, else the empty file.
    juce::File scratchTake (int track) const;
    // The state's text as the save will write it, with the takes at their frozen places
    // (nothing is copied); `frozen` is how many takes the save will freeze.
    juce::String textAsSaved (const juce::File& preset, int& frozen);
    // Makes the file that was current before a refused or failed save current again.
    bool restoreCurrent (const juce::File& previous);
    void archiveVersion (const juce::File& preset, const juce::Time& now);

    Parts parts;
    // The takes a save replaced beside the preset, kept under their version's name.
    std::map<juce::String, juce::File> replacedTakes;
};
} // namespace tarvo
