#pragma once

#include "engine/Sequencer.h"
#include "machines/ParamIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>

namespace tarvo
{
// Starts the instrument: "Seq On" on (notifying the host) and, when asked, the
// own run request, as one step under the state lock, so that a host's load on
// another thread finds both or neither (see StateDocument::RunState).
// Message thread.
inline void startInstrument (juce::AudioProcessorValueTreeState& parameters, seq::Sequencer& sequencer,
                             std::recursive_mutex& stateLock, bool runRequest)
{
    const std::lock_guard<std::recursive_mutex> hold (stateLock);
    if (auto* on = parameters.getParameter (ParamIds::seqOn); on != nullptr && on->getValue() < 0.5f)
        on->setValueNotifyingHost (1.0f);
    if (runRequest)
        sequencer.runRequest.store (true);
}
} // namespace tarvo
