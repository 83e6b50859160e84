/*
 * Plays a driven, swept sine with a short noise click on top. trigger() starts both and fixes the
 * click level for the note; process() takes the tone in runs and adds the click after the drive,
 * so the click stays undistorted.
 */
#include "machines/overdrive/DxKick.h"

#include <algorithm>

namespace tarvo
{
namespace
{
constexpr double kClickSeconds = 0.0025;
constexpr int kClick = 6;
} // namespace

DxKick::DxKick()
    : CatalogueMachine (21)
{
}

void DxKick::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    click.prepare (rate);
    triggerCount = 0;
    reset();
}

void DxKick::reset()
{
    active = false;
    tone.clear();
    click.clear();
}

void DxKick::trigger (float vel)
{
    tone.start (*this, sampleRate);
    clickLevel = values[kClick];
    if (clickLevel > 0.0f)
        click.start (kClickSeconds, dsp::noteSeed (dsp::reseed::kDxKick, triggerCount));

    velocity = clampUnit (vel);
    active = true;
}

void DxKick::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    constexpr int kChunk = 64;
    float tones[kChunk];
    for (int i = 0; i < n; ++i)
    {
        // Refills at samples 0, 64 and so on; a block of 100 takes runs of 64 and 36.
        if (i % kChunk == 0)
            tone.nextRun (sampleRate, tones, std::min (kChunk, n - i));
        const float y = tones[i % kChunk];
        const float c = click.tick();
        out[i] += (y * tone.amplitudeEnvelope + c * clickLevel * 0.5f) * velocity * 1.25f;

        // This call also advances the amplitude envelope, so it must happen exactly once per
        // sample.
        if (tone.decayed())
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
