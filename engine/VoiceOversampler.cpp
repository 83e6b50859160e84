#include "engine/VoiceOversampler.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kStages = 2; // 2^2 = four times the host rate

// A stage's latency is half the sum of its up and down filter orders, at its
// output rate; the total, in host samples, weighs stage s by 2^-(s+1). So the
// first stage's up filter spans at most 4L host samples and the second's at
// most 8L of its input samples, 4L host samples: 8L in all, with a margin.
int flushLengthFor (float latency)
{
    return 8 * static_cast<int> (std::ceil (latency)) + 16;
}
} // namespace

VoiceOversampler::VoiceOversampler (int maxBlock)
    : oversampling (std::make_unique<juce::dsp::Oversampling<float>> (
          1, kStages, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, false, false)),
      silence (static_cast<size_t> (maxBlock), 0.0f)
{
    oversampling->initProcessing (static_cast<size_t> (maxBlock));
    flushLength = flushLengthFor (oversampling->getLatencyInSamples());
    block = up (silence.data(), maxBlock); // from a zero state: the state stays zero
    reset();
}

void VoiceOversampler::reset()
{
    oversampling->reset();
    unflushed = 0;
}

float* VoiceOversampler::up (const float* input, int n)
{
    juce::dsp::AudioBlock<const float> in (&input, 1, static_cast<size_t> (n));
    auto upsampled = oversampling->processSamplesUp (in);
    unflushed = input == silence.data() ? std::max (unflushed - n, 0) : flushLength;
    return upsampled.getChannelPointer (0);
}

float* VoiceOversampler::upSilence (int n)
{
    float* b = unflushed > 0 ? up (silence.data(), n) : block;
    std::fill (b, b + 4 * n, 0.0f);
    return b;
}

void VoiceOversampler::down (float* output, int n)
{
    juce::dsp::AudioBlock<float> out (&output, 1, static_cast<size_t> (n));
    oversampling->processSamplesDown (out);
}
} // namespace tarvo
