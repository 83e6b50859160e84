#pragma once

#include "machines/TypedParameters.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace tarvo
{
// An on/off parameter that holds exactly 0 or 1 whatever raw value a host
// writes (values from 0.5 up are on), so what it reports, what the state saves
// and what a restore brings back always agree. The framework's bool parameter
// keeps the raw value instead.
class ToggleParameter : public juce::AudioParameterBool
{
public:
    ToggleParameter (const juce::ParameterID& id, const juce::String& parameterName, bool defaultOn,
                     const juce::AudioParameterBoolAttributes& attributes = {})
        : juce::AudioParameterBool (id, parameterName, defaultOn, attributes), state (defaultOn ? 1.0f : 0.0f)
    {
    }

    static float rounded (float raw) noexcept { return raw >= 0.5f ? 1.0f : 0.0f; }

    bool get() const noexcept { return state.load() >= 0.5f; }
    operator bool() const noexcept { return get(); }

    ToggleParameter& operator= (bool on)
    {
        if (get() != on)
            setValueNotifyingHost (on ? 1.0f : 0.0f);
        return *this;
    }

private:
    float getValue() const override { return state.load(); }
    void setValue (float raw) override { state.store (rounded (raw)); }
    float getValueForText (const juce::String& text) const override { return typedValue (*this, text, onOffValue (*this, text)); }

    std::atomic<float> state;
};
} // namespace tarvo
