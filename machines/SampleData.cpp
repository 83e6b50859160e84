/*
 * Builds a sample from frames in memory, moving the vector and name in and leaving the file fields
 * at their defaults.
 */
#include "machines/SampleData.h"

namespace tarvo
{
std::shared_ptr<SampleData> makeSample (std::vector<float> frames, double sampleRate, juce::String name, int rootNote)
{
    auto sample = std::make_shared<SampleData>();
    sample->frames = std::move (frames);
    sample->sampleRate = sampleRate > 0.0 ? sampleRate : 48000.0;
    sample->name = std::move (name);
    sample->rootNote = rootNote;
    return sample;
}
} // namespace tarvo
