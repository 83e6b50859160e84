/*
 * Builds a track's settings menu and carries out the item chosen from it. The item id is the only
 * link between the two halves: add() gives an item its group's base plus a value, and apply()
 * finds the group by range and subtracts the start to get the value back. The edits themselves are
 * made by PatternEditing and PitchEditing, whose message is passed back to the caller.
 */
#include "ui/editor/TrackMenu.h"

#include "engine/PatternTables.h"
#include "machines/Scale.h"
#include "ui/editor/SubMenu.h"

#include <iterator>

namespace tarvo::ui
{
namespace
{
// These bases must agree with the ranges in kTrackItems, which repeat them as plain numbers;
// moving one without the other sends items to the wrong operation.
constexpr int kDirectionBase = 700;
constexpr int kEuclidBase = 710;
constexpr int kRotateEarlier = 730;
constexpr int kRotateLater = 731;
constexpr int kScaleBase = 740;
constexpr int kKeyBase = 760;
constexpr int kSpeedBase = 780;
constexpr int kTransposeBase = 786;
constexpr int kEnvelopeBase = 790;

constexpr int kMaxEuclidPulses = 16;
constexpr int kKeys = 12;
// The order in which speeds are listed, not their values. The id still carries the speed itself:
// the third entry is speed 4 with id 784.
constexpr int kSpeedOrder[] = { 0, 1, 4, 2, 5, 3 };

struct Transpose
{
    int semitones;
    const char* text;
};
// The id holds the position in this table, not the semitones: 786 is -12 and 789 is +12. Adding an
// entry would run into the envelope ids at 790.
constexpr Transpose kTransposes[] = { { -12, "-12  (octave down)" }, { -1, "-1" }, { 1, "+1" }, { 12, "+12  (octave up)" } };

constexpr const char* kEnvelopeNames[] = { "VOL", "CUTOFF", "WIDTH" };
constexpr int kEnvelopes = (int) std::size (kEnvelopeNames);

enum class Operation { envelope, transpose, speed, key, scale, rotateLater, rotateEarlier, euclid, direction };

// Ids first..last carry out an operation with the value id - first; tried in this order.
struct TrackItems
{
    int first, last;
    Operation operation;
};
// The Euclid range 710..739 encloses the two rotate ids, so those must stand before it or 730
// would be taken as a fill of 20 pulses.
constexpr TrackItems kTrackItems[] = {
    { 790, 792, Operation::envelope }, { 786, 789, Operation::transpose },    { 780, 785, Operation::speed },
    { 760, 779, Operation::key },      { 740, 759, Operation::scale },        { 731, 731, Operation::rotateLater },
    { 730, 730, Operation::rotateEarlier }, { 710, 739, Operation::euclid }, { 700, 709, Operation::direction },
};

juce::String scaleName (int scale)
{
    const juce::String name = tarvo::scale::name (scale);
    return name.isEmpty() ? juce::String ("Off") : name;
}

// Adding kKeys after the first remainder brings negative keys into range: -1 becomes 11, and 12
// becomes 0.
juce::String keyName (int key) { return tarvo::scale::pitchClassName (((key % kKeys) + kKeys) % kKeys); }

// Items base + i named by `name (i)` for i in 0..count - 1, the current one ticked.
template <typename Name>
juce::PopupMenu choices (juce::LookAndFeel* look, int base, int count, int current, Name name)
{
    auto sub = subMenuWithLook (look);
    for (int i = 0; i < count; ++i)
        sub.addItem (base + i, name (i), true, i == current);
    return sub;
}

void addPatternMenu (juce::PopupMenu& menu, const seq::Track& t, int direction, juce::LookAndFeel* look)
{
    const juce::String speed = seq::speedName (t.speed), sense = seq::directionName (direction);
    auto pattern = subMenuWithLook (look);
    pattern.addSubMenu ("Direction  " + sense, choices (look, kDirectionBase, seq::kDirections, direction, [] (int i) {
                            return juce::String (seq::directionName (i));
                        }));

    auto speeds = subMenuWithLook (look);
    for (int s : kSpeedOrder)
        speeds.addItem (kSpeedBase + s, seq::speedName (s), true, t.speed == s);
    pattern.addSubMenu ("Speed  " + speed, speeds);

    auto euclid = subMenuWithLook (look);
    const int length = t.playedLength();
    // The pulse count itself is added to the base, so 710 is never used. A played length of 12
    // offers 1 to 12 pulses, a length of 32 stops at 16.
    for (int k = 1; k <= juce::jmin (length, kMaxEuclidPulses); ++k)
        euclid.addItem (kEuclidBase + k, juce::String (k) + " / " + juce::String (length));
    pattern.addSubMenu ("Euclid", euclid);

    pattern.addItem (kRotateEarlier, "Rotate <");
    pattern.addItem (kRotateLater, "Rotate >");

    auto transpose = subMenuWithLook (look);
    for (int i = 0; i < (int) std::size (kTransposes); ++i)
        transpose.addItem (kTransposeBase + i, kTransposes[i].text);
    pattern.addSubMenu ("Transpose all patterns", transpose);

    menu.addSubMenu ("Pattern  (" + speed + ", " + sense + ")", pattern);
}

void addScaleMenus (juce::PopupMenu& menu, const PitchEditing& pitch, int track, juce::LookAndFeel* look)
{
    const int scale = pitch.trackScale (track), key = pitch.trackKey (track);
    // The key submenu is greyed out while the scale is 0, but its heading still shows the stored
    // key.
    menu.addSubMenu ("Scale  " + scaleName (scale),
                     choices (look, kScaleBase, tarvo::scale::kScaleCount, scale, [] (int i) { return scaleName (i); }));
    menu.addSubMenu ("Key  " + keyName (key), choices (look, kKeyBase, kKeys, key, [] (int i) { return keyName (i); }),
                     scale != 0);
}

juce::String run (Operation op, int value, const TrackMenu::Parts& parts, int track)
{
    // The value is already relative to its group: an index into kTransposes for transposing, the
    // pulse count for Euclid, and unused for the two rotations.
    switch (op)
    {
        case Operation::envelope: return parts.editing.setEnvelopeDestination (track, value);
        case Operation::transpose: return parts.pitch.transposeAllPatterns (track, kTransposes[value].semitones);
        case Operation::speed: return parts.editing.setSpeed (track, value);
        case Operation::key: return parts.pitch.setKey (track, value);
        case Operation::scale: return parts.pitch.setScale (track, value);
        case Operation::rotateLater: return parts.editing.shiftTrack (track, +1);
        case Operation::rotateEarlier: return parts.editing.shiftTrack (track, -1);
        case Operation::euclid: return parts.editing.euclideanFill (track, value);
        case Operation::direction: return parts.editing.setDirection (track, value);
    }
    return {};
}
} // namespace

void TrackMenu::add (juce::PopupMenu& menu, const Parts& parts, int track, juce::LookAndFeel* look)
{
    if (track < 0 || track >= seq::kTracks)
        return;
    // t refers to data inside the bank, so the edit lock is held for as long as the menu is being
    // built from it. The mutex is recursive, so calls made meanwhile may take it again on this
    // thread.
    const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
    const auto& t = parts.bank.current().tracks[track];
    addPatternMenu (menu, t, parts.editing.trackDirection (track), look);
    if (parts.pitch.playsInScale (track))
        addScaleMenus (menu, parts.pitch, track, look);
    const int envelope = parts.editing.envelopeDestination (track);
    // The heading clamps the destination to stay inside the name table. The ticks compare the
    // unclamped value, so one out of range ticks nothing.
    menu.addSubMenu ("Envelope  " + juce::String (kEnvelopeNames[juce::jlimit (0, kEnvelopes - 1, envelope)]),
                     choices (look, kEnvelopeBase, kEnvelopes, envelope, [] (int i) { return juce::String (kEnvelopeNames[i]); }));
}

juce::String TrackMenu::apply (int result, const Parts& parts, int track)
{
    // The first range that holds the id wins: 791 falls in 790..792 and sets envelope destination
    // 1, CUTOFF. The track is passed on without the range check that add() makes.
    for (const auto& item : kTrackItems)
        if (result >= item.first && result <= item.last)
            return run (item.operation, result - item.first, parts, track);
    return {};
}
} // namespace tarvo::ui
