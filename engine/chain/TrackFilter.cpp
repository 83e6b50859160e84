#include "engine/chain/TrackFilter.h"

#include <algorithm>
#include <cmath>

namespace tarvo::dsp
{
namespace
{
constexpr float kButterworthDamping = 1.4142271f;

float pick (Svf::Out o, int type)
{
    switch (type)
    {
        case TrackFilter::kBandPass: return o.bp;
        case TrackFilter::kHighPass: return o.hp;
        default: return o.lp;
    }
}

int widthType (int type)
{
    switch (type)
    {
        case TrackFilter::kLowPass: return TrackFilter::kHighPass;
        case TrackFilter::kHighPass: return TrackFilter::kLowPass;
        default: return TrackFilter::kBandPass;
    }
}

bool quiet (const Svf& s, float limit) { return std::abs (s.ic1) + std::abs (s.ic2) <= limit; }
} // namespace

void TrackFilter::prepare (double machineRate)
{
    for (auto* s : { &main, &width, &mainSecond, &widthSecond })
        s->sampleRate = machineRate;
    clear();
}

void TrackFilter::clear()
{
    for (auto* s : { &main, &width, &mainSecond, &widthSecond })
        s->clear();
}

void TrackFilter::setMode (int newType, bool newSteep)
{
    type = newType;
    steep = newSteep;
}

void TrackFilter::tune (float fc, float q, float w)
{
    main.setDamping (fc, 1.0f / std::max (q, 0.5f));
    if (steep)
        mainSecond.setDamping (fc, kButterworthDamping);

    widthAmount = w;
    if (w <= 0.0f)
        return;

    const float spread = 0.0025f * std::pow (320.0f, std::min (w, 1.0f));
    const float fw = type == kHighPass ? fc / spread : fc * spread;
    width.setDamping (fw, kButterworthDamping);
    if (steep)
        widthSecond.setDamping (fw, kButterworthDamping);
}

float TrackFilter::process (float x)
{
    float y = pick (main.tick (x), type);
    if (steep)
        y = pick (mainSecond.tick (y), type);

    if (widthAmount <= 0.0f)
        return y;

    const int wt = widthType (type);
    float z = pick (width.tick (y), wt);
    if (steep)
        z = pick (widthSecond.tick (z), wt);

    return type == kBandPass ? y + widthAmount * (z - y) : z;
}

bool TrackFilter::settled (float limit) const
{
    return quiet (main, limit) && quiet (mainSecond, limit);
}
} // namespace tarvo::dsp
