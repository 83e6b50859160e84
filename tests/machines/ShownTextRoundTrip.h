#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

// The host's road for a typed value: every shown text of a parameter, typed back
// into the parameter's field, must give a value that shows the same text.
namespace shown
{
// Normalised values over the whole range, with the edges of the formats (silence
// at 1/254, "INF" from 253/254 or the top step, values next to both ends).
inline std::vector<float> spread()
{
    std::vector<float> values;
    for (int i = 0; i <= 80; ++i)
        values.push_back ((float) i / 80.0f);
    for (const float v : { 1.0e-6f, 1.0e-3f, 0.5f / 254.0f, 1.0f / 254.0f, 2.0f / 254.0f, 1.0f / 3.0f,
                           2.0f / 3.0f, 33.0f / 34.0f, 253.0f / 254.0f, 0.999f, 1.0f - 1.0e-6f, 0.123456f, 0.777f })
        values.push_back (v);
    return values;
}

struct Failure
{
    juce::String id, shown, readBack;
};

inline juce::String idOf (const juce::AudioProcessorParameter& p)
{
    const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&p);
    return withId != nullptr ? withId->paramID : p.getName (64);
}

// The first failing text of each parameter whose shown texts do not read back as themselves.
template <typename Params>
std::vector<Failure> failures (const Params& params)
{
    std::vector<Failure> found;
    const auto values = spread();
    for (const auto* p : params)
        for (const float v : values)
        {
            const auto text = p->getText (v, 64);
            const auto back = p->getText (p->getValueForText (text), 64);
            if (back != text)
            {
                found.push_back ({ idOf (*p), text, back });
                break;
            }
        }
    return found;
}

inline juce::String describe (const std::vector<Failure>& list)
{
    juce::StringArray lines;
    for (const auto& f : list)
        if (lines.size() < 40)
            lines.add (f.id + ": \"" + f.shown + "\" reads back as \"" + f.readBack + "\"");
    return juce::String ((int) list.size()) + " parameters fail:\n" + lines.joinIntoString ("\n");
}
} // namespace shown
