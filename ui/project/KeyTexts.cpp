/*
 * Puts key roles, command names and learned shortcuts into words for the keyboard plate. A key's
 * role is gathered from four independent sources, each giving an empty string when it has nothing
 * to say, and the rest are joined. The line of other keys relies on the plate's geometry to tell
 * which shortcuts are already visible.
 */
#include "ui/project/KeyTexts.h"

#include "editing/ComputerKeys.h"
#include "editing/KeyNames.h"
#include "machines/ValueTexts.h"

namespace tarvo::ui::project
{
namespace
{
struct Role
{
    int code;
    const char* text;
};

const Role kRoles[] = {
    { juce::KeyPress::returnKey, "ENTER" },    { juce::KeyPress::escapeKey, "EXIT" },
    { juce::KeyPress::backspaceKey, "EXIT" },  { juce::KeyPress::spaceKey, "PLAY / STOP" },
    { juce::KeyPress::upKey, "UP" },           { juce::KeyPress::downKey, "DOWN" },
    { juce::KeyPress::leftKey, "LEFT" },       { juce::KeyPress::rightKey, "RIGHT" },
    { kShiftCode, "FUNCTION" },
};

// Indexed by semitone within the octave, from C at 0 to B at 11.
constexpr const char* kNoteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

constexpr const char* kHint = "LEARNED: bold   BUILT-IN: dim   -- right-click a plate key also offers Key Learn";

// Compares codes exactly, unlike the pad and piano lookups, which go through sameKey().
juce::String fixedRole (int keyCode)
{
    for (const auto& r : kRoles)
        if (r.code == keyCode)
            return r.text;
    return {};
}

juce::String padRole (int keyCode, const PadKeys& padKeys)
{
    // A code of 0 marks a pad without a key and must not match. Pads count from 0 and tracks from
    // 1, so the first pad names track 1; if two pads share a key, the first is named.
    for (int t = 0; t < (int) padKeys.size(); ++t)
        if (padKeys[(size_t) t] != 0 && sameKey (padKeys[(size_t) t], keyCode))
            return juce::String ("PLAY ") + texts::trackName (t + 1);
    return {};
}

// The key's part in the computer piano of key mode: its note or its octave move.
juce::String pianoRole (int keyCode)
{
    // Notes above the first octave wrap: semitone 13 gives 13 % 12 = 1, "C#".
    for (const auto& k : kPianoKeys)
        if (sameKey (k.code, keyCode))
            return juce::String ("NOTE ") + kNoteNames[k.semitone % 12];
    if (sameKey (keyCode, kOctaveDownKey))
        return "OCTAVE -";
    return sameKey (keyCode, kOctaveUpKey) ? "OCTAVE +" : "";
}
} // namespace

juce::String builtInRole (int keyCode, const InstrumentKeys& keys)
{
    const bool reload = keys.reload != 0 && sameKey (keys.reload, keyCode);
    // The order here is the order shown: a key that is both a pad key and a piano key reads "PLAY
    // ..., NOTE ...".
    juce::StringArray roles { fixedRole (keyCode), padRole (keyCode, keys.pads), pianoRole (keyCode), reload ? "RELOAD" : "" };
    roles.removeEmptyStrings();
    return roles.joinIntoString (", ");
}

juce::String commandLabel (const juce::String& id, const CommandList& commands)
{
    for (const auto& c : commands)
        if (c.id == id)
            return c.label;
    // A bound command may be absent from the list; its id still gives a label, "bar:copy" becoming
    // "COPY".
    return (id.startsWith ("bar:") ? id.fromFirstOccurrenceOf ("bar:", false, false) : id).toUpperCase();
}

juce::String otherKeysLine (const std::map<juce::String, int>& shortcuts, const std::vector<PlateKey>& plate,
                            const CommandList& commands)
{
    juce::String others;
    // The map is sorted by command id, which sets the order of the line. A key whose zone is empty
    // counts as not on the plate, so it is listed here.
    for (const auto& [command, code] : shortcuts)
        if (! isOnPlate (plate, code))
            others << keyName (code) << "=" << commandLabel (command, commands) << "  ";
    return others.isEmpty() ? juce::String (kHint) : "OTHER KEYS  " + others;
}
} // namespace tarvo::ui::project
