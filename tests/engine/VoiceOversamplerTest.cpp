// The voice's oversampler against JUCE's two-stage half-band equiripple FIR
// oversampler: the same bits up and down, whatever the blocks, and silence
// skipped on a clear state changes nothing.
#include "engine/VoiceOversampler.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace tarvo;

namespace
{
constexpr int kMaxBlock = 256;

// One block of a track whose neighbour input comes and goes.
struct Block
{
    int samples;
    char input; // 'n' noise, 's' silence (the voice skips it when it can), 'z' negative zeros
};

const std::vector<Block> kSequences[] = {
    { { 256, 'n' }, { 256, 's' }, { 256, 's' }, { 256, 'n' }, { 256, 's' } },
    { { 64, 'n' }, { 1, 's' }, { 7, 's' }, { 100, 's' }, { 3, 's' }, { 37, 'n' }, { 256, 's' }, { 5, 'n' }, { 256, 's' } },
    { { 200, 'n' }, { 2, 's' }, { 1, 'n' }, { 256, 's' }, { 256, 's' }, { 256, 'n' } },
    { { 256, 's' }, { 128, 'n' }, { 17, 's' }, { 31, 's' }, { 64, 's' }, { 99, 'n' }, { 13, 's' }, { 256, 's' }, { 64, 'n' } },
    { { 128, 'n' }, { 16, 's' }, { 16, 's' }, { 8, 's' }, { 8, 's' }, { 8, 's' }, { 8, 's' }, { 64, 'n' }, { 4, 's' }, { 4, 's' },
      { 4, 's' }, { 4, 's' }, { 4, 's' }, { 4, 's' }, { 32, 'n' } },
    { { 64, 'n' }, { 256, 's' }, { 40, 'z' }, { 3, 's' }, { 256, 's' }, { 9, 'n' }, { 1, 'z' }, { 100, 's' }, { 16, 'n' } },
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

void fillInput (std::vector<float>& input, char kind, juce::Random& random)
{
    for (auto& x : input)
        x = kind == 'n' ? random.nextFloat() * 2.0f - 1.0f : kind == 'z' ? -0.0f : 0.0f;
}
} // namespace

TEST (VoiceOversampler, GivesJucesBitsUpAndDownAndSkipsOnlySilenceThatChangesNothing)
{
    for (size_t s = 0; s < std::size (kSequences); ++s)
    {
        VoiceOversampler voice (kMaxBlock);
        Reference reference;
        juce::Random random (42);
        std::vector<float> input (kMaxBlock), out (kMaxBlock), expected (kMaxBlock);

        for (size_t b = 0; b < kSequences[s].size(); ++b)
        {
            const auto [n, kind] = kSequences[s][b];
            fillInput (input, kind, random);
            float* theirs = reference.up (input.data(), n);
            float* mine = nullptr;
            if (kind == 's')
            {
                std::fill (theirs, theirs + 4 * n, 0.0f);
                mine = voice.upSilence (n);
                ASSERT_TRUE (sameBits (mine, theirs, 4 * n)) << "cleared, sequence " << s << ", block " << b;
            }
            else
            {
                mine = voice.up (input.data(), n);
                ASSERT_TRUE (sameBits (mine, theirs, 4 * n)) << "upsampled, sequence " << s << ", block " << b;
            }

            // The machines write into the block.
            for (int i = 0; i < 4 * n; i += 3)
                mine[i] = theirs[i] = std::sin (0.01f * (float) (i + (int) b));

            voice.down (out.data(), n);
            reference.down (expected.data(), n);
            ASSERT_TRUE (sameBits (out.data(), expected.data(), n)) << "downsampled, sequence " << s << ", block " << b;
        }
    }
}

TEST (VoiceOversampler, ResetClearsBothDirections)
{
    VoiceOversampler voice (kMaxBlock);
    Reference reference;
    juce::Random random (7);
    std::vector<float> input (kMaxBlock), out (kMaxBlock), expected (kMaxBlock);
    fillInput (input, 'n', random);
    voice.up (input.data(), kMaxBlock);
    voice.down (out.data(), kMaxBlock);
    voice.reset();

    const float* mine = voice.up (input.data(), 100);
    ASSERT_TRUE (sameBits (mine, reference.up (input.data(), 100), 400));
    voice.down (out.data(), 100);
    reference.down (expected.data(), 100);
    EXPECT_TRUE (sameBits (out.data(), expected.data(), 100));
}
