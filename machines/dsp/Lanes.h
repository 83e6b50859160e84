#pragma once

#include "machines/Machine.h"
#include "machines/dsp/FastMath.h"
#include "machines/dsp/Oscillators.h"
#include "machines/dsp/Svf.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// Four float lanes for the batch renders that run several voices of one class
// side by side. A lane takes the very IEEE single-precision steps of the scalar
// code (no fused multiply-add on this build), so a voice renders bit for bit
// alike in a lane or alone; selects stand in for the scalar branches.
namespace tarvo::dsp::lanes
{
constexpr int kLanes = 4;

typedef float Floats __attribute__ ((vector_size (16)));
typedef std::int32_t Ints __attribute__ ((vector_size (16)));
typedef std::uint32_t Words __attribute__ ((vector_size (16)));

inline Floats splat (float x) { return Floats { x, x, x, x }; }

// a in the lanes where mask is set (all ones), b elsewhere.
inline Floats select (Ints mask, Floats a, Floats b)
{
    return (Floats) ((mask & (Ints) a) | (~mask & (Ints) b));
}

// The lesser of a and b in every lane (b where either is not a number).
inline Floats lesser (Floats a, Floats b)
{
#if defined(__SSE__)
    return (Floats) _mm_min_ps ((__m128) a, (__m128) b);
#else
    return select (a < b, a, b);
#endif
}

// Bit k set where lane k of mask is set.
inline int bitsOf (Ints mask)
{
#if defined(__SSE__)
    return _mm_movemask_ps ((__m128) mask);
#else
    int bits = 0;
    for (int k = 0; k < kLanes; ++k)
        bits |= mask[k] != 0 ? 1 << k : 0;
    return bits;
#endif
}

// The xorshift32 noise of dsp::nextNoise in every lane.
inline Floats nextNoise (Words& x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return __builtin_convertvector ((Ints) (x >> 8), Floats) * 1.1920929e-7f - 1.0f;
}

// fast::exp2 in every lane.
inline Floats exp2 (Floats x)
{
    constexpr float kRoundMagic = 12582912.0f;
    x = select (x < -126.0f, splat (-126.0f), select (x > 126.0f, splat (126.0f), x));
    const Floats whole = (x + kRoundMagic) - kRoundMagic;
    const Floats p = fast::expSeries ((x - whole) * fast::kLn2);
    const Ints bits = (__builtin_convertvector (whole, Ints) + 127) << 23;
    return p * (Floats) bits;
}

// fast::tanh in every lane: both sides computed, each lane takes its own.
inline Floats tanh (Floats x)
{
    const Floats a = select (x < 0.0f, -x, x);
    const Floats far = 1.0f - 2.0f / (exp2 (2.0f * fast::kLog2E * select (a < 20.0f, a, splat (20.0f))) + 1.0f);
    return select (a < 0.5f, fast::tanhSeries (x), select (x < 0.0f, -far, far));
}

inline Floats polySineNear (Floats t) { return polySineNearSteps (t); }
inline Floats polySine (Floats p) { return polySineSteps (p); }

// dsp::blepSquare in every lane: the corrections' divisions run only where a
// lane is within an increment of an edge, as the scalar branches do.
inline Floats blepSquare (Floats& phase, Floats d)
{
    phase += d;
    phase = select (phase >= 1.0f, phase - 1.0f, phase);
    Floats q = phase + 0.5f;
    q = select (q >= 1.0f, q - 1.0f, q);
    const Floats s = select (phase < 0.5f, splat (1.0f), splat (-1.0f));
    const Floats top = 1.0f - d;
    if (bitsOf ((phase < d) | (phase > top) | (q < d) | (q > top)) == 0)
        return s;
    auto correction = [d, top] (Floats t) {
        const Ints before = t < d;
        const Floats u = select (before, t, t - 1.0f) / d;
        const Floats rising = 2.0f * u - u * u - 1.0f;
        const Floats falling = u * u + 2.0f * u + 1.0f;
        return select (before, rising, select (t > top, falling, splat (0.0f)));
    };
    return s + correction (phase) - correction (q);
}

// dsp::Svf in every lane.
struct SvfLanes
{
    using Out = SvfOut<Floats>;

    Floats k {}, a1 {}, a2 {}, a3 {}, ic1 {}, ic2 {};

    void load (int lane, const Svf& f)
    {
        k[lane] = f.k;
        a1[lane] = f.a1;
        a2[lane] = f.a2;
        a3[lane] = f.a3;
        ic1[lane] = f.ic1;
        ic2[lane] = f.ic2;
    }

    void keep (int lane, Svf& f) const
    {
        f.ic1 = ic1[lane];
        f.ic2 = ic2[lane];
    }

    Out tick (Floats x) { return svfStep (x, k, a1, a2, a3, ic1, ic2); }
};

// A batch of voices cut into runs of four lanes: each run gathers its voices'
// state into lanes, steps them a chunk of samples at a time into `chunk`, and
// the flush adds each voice's samples into its output up to where it ended.
struct LaneOutputs
{
    static constexpr int kChunk = 64;

    float* outs[kLanes] {};
    int count = 0;          // lanes in use
    int ended[kLanes] {};   // per lane: the samples written before it ended, or -1 while it sounds
    Floats chunk[kChunk] {};

    // The lanes still sounding, as bits.
    int soundingBits() const
    {
        int bits = 0;
        for (int k = 0; k < count; ++k)
            bits |= ended[k] < 0 ? 1 << k : 0;
        return bits;
    }

    // Adds the chunk's first `length` samples, which start at sample `start`,
    // into the outputs of the lanes that sounded at the chunk's start.
    void flush (int start, int length)
    {
        for (int k = 0; k < count; ++k)
        {
            const int end = ended[k] < 0 ? start + length : std::min (ended[k], start + length);
            float* out = outs[k];
            for (int i = start; i < end; ++i)
                out[i] += chunk[i - start][k];
        }
    }
};

// Steps a run's lanes to n samples, or until every lane has ended.
template <typename Voices>
void renderLanes (Voices& voices, LaneOutputs& o, int n)
{
    for (int start = 0; start < n; start += LaneOutputs::kChunk)
    {
        int sounding = o.soundingBits();
        if (sounding == 0)
            return;
        const int length = std::min (LaneOutputs::kChunk, n - start);
        int i = 0;
        while (i < length)
        {
            o.chunk[i] = voices.step();
            ++i;
            const int ends = bitsOf (voices.ending()) & sounding;
            if (ends == 0)
                continue;
            for (int k = 0; k < o.count; ++k)
                if (((ends >> k) & 1) != 0)
                {
                    o.ended[k] = start + i;
                    voices.end (k);
                }
            sounding &= ~ends;
            if (sounding == 0)
                break;
        }
        o.flush (start, i);
    }
}

// The batch render of a machine class whose lane state is Voices: `load (k,
// machine)` gathers a voice into lane k and says whether it sounds, `step()`
// returns every lane's next sample, `ending()` marks the lanes whose note ended
// at that sample, `end (k)` hands lane k's state back to its voice as its
// ending note leaves it, `keep (k)` as it stands.
template <typename Voices>
void renderSideBySide (Machine* const* machines, float* const* outs, int count, int n)
{
    if (n < 1)
        return;
    for (int first = 0; first < count; first += kLanes)
    {
        LaneOutputs o;
        o.count = std::min (kLanes, count - first);
        Voices voices;
        for (int k = 0; k < o.count; ++k)
        {
            o.outs[k] = outs[first + k];
            o.ended[k] = voices.load (k, *machines[first + k]) ? -1 : 0;
        }
        renderLanes (voices, o, n);
        for (int k = 0; k < o.count; ++k)
            if (o.ended[k] < 0)
                voices.keep (k);
    }
}
} // namespace tarvo::dsp::lanes
