/*
 * Joins a load's read errors into one text, counting tracks from 1: index 0 reads as TRACK 1.
 */
#include "project/UnreadSamples.h"

namespace tarvo
{
juce::String unreadSamplesText (const UnreadSamples& unread, TrackNamed named)
{
    juce::String text;
    for (const auto& u : unread)
    {
        text << "  -- " << u.error;
        if (named == TrackNamed::perSample)
            text << " (TRACK " << (u.track + 1) << " PLAYS ITS FALLBACK)";
    }
    return text;
}
} // namespace tarvo
