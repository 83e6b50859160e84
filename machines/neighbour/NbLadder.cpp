/*
 * Runs the input through four one-pole stages in series, with tanh saturation and feedback from
 * the last stage. process() works out the block's constants, then gives render() one lambda that
 * retunes the shared coefficient g and one that filters a sample. The stage states live in locals
 * meanwhile and are stored back afterwards.
 */
#include "machines/neighbour/NbLadder.h"

#include "machines/dsp/FastMath.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo
{
namespace
{
enum : int { kCutoff, kReso, kEnv, kAttack, kDecay, kDrive, kVca, kFollow };

constexpr int kSlot = 53;
} // namespace

NbLadder::NbLadder()
    : NbFollow (kSlot, { kCutoff, kEnv, kAttack, kDecay, kVca, kFollow })
{
}

void NbLadder::reset()
{
    s1 = s2 = s3 = s4 = 0.0f;
    clearEnvelope();
}

void NbLadder::process (float* out, int n)
{
    if (! isActive())
        return;

    const float k = 4.2f * fraction (kReso);
    const float drive = 1.0f + 7.0f * fraction (kDrive);
    const float makeup = (1.0f + 0.25f * k) / std::tanh (drive) * 0.8f;
    const double rate = sampleRate;
    float g = 0.0f;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    float v1 = s1, v2 = s2, v3 = s3, v4 = s4;

    // One-pole coefficient: 1000 Hz at a rate of 48000 gives 1 - exp(-0.131), about 0.123.
    render (
        out, n,
        [&g, rate] (float f) { g = 1.0f - dsp::fast::exp (static_cast<float> (-dsp::kTwoPi * f / rate)); },
        [&v1, &v2, &v3, &v4, &g, k, drive, makeup] (float x) {
            using dsp::fast::tanh;
            // v4 still holds the previous sample's output, so the feedback loop needs no equation
            // solving.
            const float in = tanh (drive * x - k * v4);
            v1 += g * (in - tanh (v1));
            const float t1 = tanh (v1);
            v2 += g * (t1 - tanh (v2));
            const float t2 = tanh (v2);
            v3 += g * (t2 - tanh (v3));
            v4 += g * (tanh (v3) - v4);
            return v4 * makeup;
        });
    s1 = v1;
    s2 = v2;
    s3 = v3;
    s4 = v4;
}
} // namespace tarvo
