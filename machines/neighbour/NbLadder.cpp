#include "machines/neighbour/NbLadder.h"

#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

enum : int { kCutoff, kReso, kEnv, kAttack, kDecay, kDrive, kVca, kFollow };

const ParamSpec kSpecs[] = {
    { "pitch", "Cutoff", "FREQ", 0.35f, ParamUnit::Hertz, 20.0f, 18000.0f, true, false, 0, false, false },
    { "reso", "Reso", "RESO", 0.4f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "env", "Env", "ENV", 0.5f, ParamUnit::Plain, 0.0f, 6.0f, false, false, 0, false, false },
    { "attk", "Attack", "ATTK", 0.0f, ParamUnit::Milliseconds, 0.1f, 2000.0f, true, false, 0, false, false },
    { "dec", "Decay", "DEC", 0.4f, ParamUnit::Milliseconds, 2.0f, 8000.0f, true, false, 0, false, false },
    { "drive", "Drive", "DRIV", 0.2f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "vca", "VCA", "VCA", 0.0f, ParamUnit::Percent, 0.0f, 100.0f, false, false, 0, false, false },
    { "folw", "Follow", "FOLW", 1.0f, ParamUnit::Integer, 0.0f, 1.0f, false, false, 1, false, false },
};
} // namespace

const ParamLayout& NbLadder::layout()
{
    static const ParamLayout l = layoutOf (kSpecs);
    return l;
}

NbLadder::NbLadder()
    : NbFollow (layout(), { kCutoff, kEnv, kAttack, kDecay, kVca, kFollow })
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

    const float k = 4.2f * p.fraction (kReso);
    const float drive = 1.0f + 7.0f * p.fraction (kDrive);
    const float makeup = (1.0f + 0.25f * k) / std::tanh (drive) * 0.8f;
    const double rate = sampleRate;
    float g = 0.0f;

    render (
        out, n,
        [&g, rate] (float f) { g = static_cast<float> (1.0 - std::exp (-kTwoPi * f / rate)); },
        [this, &g, k, drive, makeup] (float x) {
            const float in = std::tanh (drive * x - k * s4);
            s1 += g * (in - std::tanh (s1));
            const float t1 = std::tanh (s1);
            s2 += g * (t1 - std::tanh (s2));
            const float t2 = std::tanh (s2);
            s3 += g * (t2 - std::tanh (s3));
            s4 += g * (std::tanh (s3) - s4);
            return s4 * makeup;
        });
}
} // namespace tarvo
