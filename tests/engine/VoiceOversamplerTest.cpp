// The voice's oversampler against JUCE's, filtering every block: silence it
// skips once flushed must change nothing, up or down.
#include "engine/VoiceOversampler.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace tarvo;

namespace
{
constexpr int kMaxBlock = 256;

// The block sequence of a track whose neighbour input comes and goes: a
// positive length is that many samples of input, a negative one silence.
const std::vector<int> kSequences[] = {
    { 256, -256, -256, 256, -256 },
    { 64, -1, -7, -100, -3, 37, -256, -256, 5, -256 },
    { 200, -2, 1, -256, -256, -256, 256 },
    { -256, 128, -17, -31, -64, -256, 99, -13, -256, -256, 64 },
    { 128, -16, -16, -8, -8, -8, -8, -8, -8, 64, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, 32 },
};

bool sameBits (const float* a, const float* b, int n)
{
    return std::memcmp (a, b, sizeof (float) * (size_t) n) == 0;
}

class Reference
{
public:
    Reference() { os.initProcessing (kMaxBlock); }

    float* up (const float* input, int n)
    {
        juce::dsp::AudioBlock<const float> in (&input, 1, (size_t) n);
        return os.processSamplesUp (in).getChannelPointer (0);
    }

    void down (float* output, int n)
    {
        juce::dsp::AudioBlock<float> out (&output, 1, (size_t) n);
        os.processSamplesDown (out);
    }

private:
    juce::dsp::Oversampling<float> os { 1, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, false, false };
};
} // namespace

TEST (VoiceOversampler, SkippedSilenceLeavesEveryUpsampledAndDownsampledSampleAsFilteringWould)
{
    for (size_t s = 0; s < std::size (kSequences); ++s)
    {
        VoiceOversampler voice (kMaxBlock);
        Reference reference;
        juce::Random random (42);
        std::vector<float> input (kMaxBlock), silence (kMaxBlock, 0.0f), out (kMaxBlock), expected (kMaxBlock);

        for (int b = 0; b < (int) kSequences[s].size(); ++b)
        {
            const int length = kSequences[s][(size_t) b];
            const int n = std::abs (length);
            for (auto& x : input)
                x = random.nextFloat() * 2.0f - 1.0f;

            // A neighbour track copies the upsampled input out, then the machines
            // write into the cleared block.
            float* mine = length > 0 ? voice.up (input.data(), n) : voice.upSilence (n);
            float* theirs = reference.up (length > 0 ? input.data() : silence.data(), n);
            if (length > 0)
            {
                ASSERT_TRUE (sameBits (mine, theirs, 4 * n)) << "sequence " << s << ", block " << b;
            }
            std::fill (theirs, theirs + 4 * n, 0.0f);
            std::fill (mine, mine + 4 * n, 0.0f);
            for (int i = 0; i < 4 * n; i += 3)
                mine[i] = theirs[i] = std::sin (0.01f * (float) (i + b));

            voice.down (out.data(), n);
            reference.down (expected.data(), n);
            ASSERT_TRUE (sameBits (out.data(), expected.data(), n)) << "sequence " << s << ", block " << b;
        }
    }
}

TEST (VoiceOversampler, TheFlushOutlastsTheUpsampledImpulseResponse)
{
    // An impulse followed by silence: the upsampled blocks turn to exact zeros
    // within the flush length.
    Reference reference;
    std::vector<float> impulse (kMaxBlock, 0.0f), silence (kMaxBlock, 0.0f);
    impulse[0] = 1.0f;
    reference.up (impulse.data(), 1);
    int lastNonZero = 0;
    for (int t = 1; t < 1000; ++t)
    {
        const float* b = reference.up (silence.data(), 1);
        if (b[0] != 0.0f || b[1] != 0.0f || b[2] != 0.0f || b[3] != 0.0f)
            lastNonZero = t;
    }

    const VoiceOversampler voice (kMaxBlock);
    EXPECT_GT (lastNonZero, 0);
    EXPECT_LT (lastNonZero, voice.getFlushLength());
}

TEST (VoiceOversampler, ZerosGivenAsInputFlushTheStateLikeSilence)
{
    VoiceOversampler voice (kMaxBlock);
    std::vector<float> input (kMaxBlock, 0.5f), zeros (kMaxBlock, 0.0f);
    EXPECT_TRUE (voice.flushed());
    voice.up (input.data(), 64);
    EXPECT_FALSE (voice.flushed());
    int fed = 0;
    while (! voice.flushed() && fed < 100 * kMaxBlock)
    {
        voice.up (zeros.data(), 64);
        fed += 64;
    }
    EXPECT_GE (fed, voice.getFlushLength());
    EXPECT_LT (fed, voice.getFlushLength() + 64);
}
