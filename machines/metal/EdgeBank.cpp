#include "machines/metal/EdgeBank.h"

namespace tarvo::metal
{

namespace
{
// Wider than the rounding of a phase step or of the half-period offset, so
// that every sample with a correction or a new sign counts as near an edge.
constexpr float kNearMargin = 1.0e-6f;
constexpr float kIdlePhase = 0.25f; // the spare lanes: still, never near an edge
} // namespace

void EdgeBank::start (const Cluster& source)
{
    cluster = source;
    for (int k = 0; k < kLanes; ++k)
    {
        const int v = k / dsp::lanes::kLanes;
        const int lane = k % dsp::lanes::kLanes;
        const bool used = k < kOscillators;
        const float d = used ? source.increments[k] : 0.0f;
        phases[v][lane] = used ? source.phases[k] : kIdlePhase;
        increments[v][lane] = d;
        inverses[v][lane] = used ? source.inverses[k] : 0.0f;
        nearAfter[v][lane] = d + kNearMargin;
        nearBefore[v][lane] = (0.5f - d) - kNearMargin;
    }

    float squares[kOscillators];
    for (int signsA = 0; signsA < kSigns; ++signsA)
    {
        for (int signsB = 0; signsB < kSigns; ++signsB)
        {
            const int bits = signsA | signsB << kGroupSize;
            for (int i = 0; i < kOscillators; ++i)
                squares[i] = (bits >> i & 1) != 0 ? 1.0f : -1.0f;
            cluster.groups (squares, sumsA[signsA], sumsB[signsA * kSigns + signsB]);
        }
    }
    holdSigns();
}

} // namespace tarvo::metal
