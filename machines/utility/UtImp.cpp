/*
 * Plays two constant levels of opposite sign, one after the other, timed by two sample counters
 * that trigger loads and process runs down. trigger turns milliseconds into samples with the rate
 * that prepare stored.
 */
#include "machines/utility/UtImp.h"


#include <algorithm>

namespace tarvo
{
namespace
{
enum Param { kUp, kUpLevel, kDown, kDownLevel };
constexpr float kLevel = 0.8f;
} // namespace

UtImp::UtImp()
    : CatalogueMachine (14)
{
}

void UtImp::prepare (double rate, int)
{
    sampleRate = rate;
    silence();
}

void UtImp::reset() { silence(); }

void UtImp::silence()
{
    active = false;
    upLeft = downLeft = 0;
}

void UtImp::trigger (float v)
{
    // Rounds to the nearest sample but keeps at least one: at 48000 Hz, 2 ms gives 96, while 0.01
    // ms rounds to 0 and is raised to 1.
    upLeft = std::max<std::int32_t> (1, static_cast<std::int32_t> (physical (kUp) / 1000.0f * sampleRate + 0.5));
    downLeft = static_cast<std::int32_t> (physical (kDown) / 1000.0f * sampleRate + 0.5);
    upLevel = values[kUpLevel];
    downLevel = values[kDownLevel];
    velocity = clampUnit (v);
    active = true;
}

void UtImp::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        if (upLeft > 0)
        {
            --upLeft;
            out[i] += velocity * kLevel * upLevel;
        }
        else if (downLeft > 0)
        {
            --downLeft;
            out[i] += -velocity * kLevel * downLevel;
        }
        else
        {
            // Reached one sample after the last counted one, which may be in the next block.
            silence();
            return;
        }
    }
}
} // namespace tarvo
