/*
 * Reads the JUCE play head once per process call and passes its position on as plain values to the
 * overload that does the sequencing.
 */
#include "engine/Sequencer.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace tarvo::seq
{
namespace
{
template <typename T>
std::optional<T> toStd (const juce::Optional<T>& v)
{
    return v ? std::optional<T> (*v) : std::nullopt;
}
} // namespace

PlayHeadState PlayHeadState::from (juce::AudioPlayHead* head)
{
    PlayHeadState s;
    // A null head ends like one without a position: present stays false.
    if (head == nullptr)
        return s;
    const auto pos = head->getPosition();
    if (! pos)
        return s;
    s.present = true;
    s.isPlaying = pos->getIsPlaying();
    // A value the host omits stays empty, so a ppq of 0.0 is a reported position.
    s.ppq = toStd (pos->getPpqPosition());
    s.bpm = toStd (pos->getBpm());
    s.hostTimeNs = toStd (pos->getHostTimeNs());
    s.timeInSamples = toStd (pos->getTimeInSamples());
    return s;
}

int Sequencer::process (juce::AudioPlayHead* head, int n, bool seqOn, double bpm, double swing)
{
    return process (PlayHeadState::from (head), n, seqOn, bpm, swing);
}
} // namespace tarvo::seq
