// Speed, direction, length and shifts of a track.
#include "editing/PatternEditing.h"

#include "editing/StepEdits.h"
#include "engine/PatternTables.h"

#include <algorithm>

namespace tarvo
{
namespace
{
constexpr int kLengthSpeeds = 4; // the length window names "1/4X" .. "2X"
} // namespace

juce::String PatternEditing::setSpeed (int track, int speed)
{
    // The range is checked before the cast to a byte below, which would otherwise turn 256 into 0.
    if (! validTrack (track) || speed < 0 || speed >= seq::kSpeeds)
        return {};
    Edit e (*this, Fold::first);
    e.track (track).speed = (std::uint8_t) speed;
    e.publish();
    return trackLabel (track) + ": " + seq::speedName (speed);
}

juce::String PatternEditing::setDirection (int track, int direction)
{
    if (! validTrack (track) || direction < 0 || direction >= seq::kDirections)
        return {};
    Edit e (*this, Fold::first);
    e.track (track).direction = (std::uint8_t) direction;
    e.publish();
    return trackLabel (track) + ": " + seq::directionName (direction);
}

int PatternEditing::trackDirection (int track) const
{
    if (! validTrack (track))
        return 0;
    // Holds the edit lock while reading but, unlike the setters here, does not fold a pending
    // pattern first.
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    return bank.current().tracks[track].direction;
}

juce::String PatternEditing::setLengthAndSpeed (int track, int length, int speed)
{
    if (! validTrack (track))
        return {};
    Edit e (*this, Fold::first);
    auto& t = e.track (track);
    // Only a speed that differs from the track's own is clamped. With t.speed at 5, passing 5
    // leaves it alone, while passing 6 stores 3.
    if (speed != t.speed) // the length knob passes the track's own speed, which stays even beyond "2X"
        t.speed = (std::uint8_t) std::clamp (speed, 0, kLengthSpeeds - 1);
    // A length of 0 becomes 1 and 100 becomes 64; the message below reads the stored values, so it
    // shows the clamped result.
    t.length = std::clamp (length, 1, seq::kMaxSteps);
    e.publish (Store::patterns);
    return trackLabel (track) + ": " + juce::String (t.length) + " STEPS, SPEED " + seq::speedName (t.speed);
}

juce::String PatternEditing::shiftTrack (int track, int direction)
{
    // Direction 0 names no way to turn, so it gives the empty message before any lock or fold.
    if (! validTrack (track) || direction == 0)
        return {};
    Edit e (*this, Fold::first);
    edit::rotate (e.track (track), direction);
    e.publish();
    return trackLabel (track) + (direction > 0 ? ": SHIFT >" : ": SHIFT <");
}
} // namespace tarvo
