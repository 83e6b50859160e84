/*
 * Writes the bytes to a scratch file, has the sample reader decode it and aborts when the outcome
 * breaks a rule.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "project/SampleReader.h"

#include <cmath>
#include <cstdlib>

namespace tarvo::fuzz
{
namespace
{
constexpr double kMostFrames = 60.0 * 768000.0;
}

void readSampleBytes (const std::uint8_t* data, std::size_t size)
{
    const auto file = scratchFile ("sample", "input.wav", data, size);
    juce::String error;
    const auto sample = readSample (file, error);
    // A null result must bring an error text; a sample may hold up to 46,080,000 frames.
    if (sample == nullptr ? error.isEmpty() : (double) sample->frames.size() > kMostFrames)
        std::abort();
    if (sample != nullptr && ! (sample->sampleRate > 0.0 && std::isfinite (sample->sampleRate)))
        std::abort();
}
} // namespace tarvo::fuzz
