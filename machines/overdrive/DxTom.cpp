#include "machines/overdrive/DxTom.h"

namespace tarvo
{
DxTom::DxTom()
    : CatalogueMachine (23)
{
}

void DxTom::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    reset();
}

void DxTom::reset()
{
    active = false;
    tone.clear();
}

void DxTom::trigger (float vel)
{
    tone.start (*this, sampleRate);
    velocity = clampUnit (vel);
    active = true;
}

void DxTom::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        out[i] += tone.next (sampleRate) * velocity * 1.36f * tone.amplitudeEnvelope;

        if (tone.decayed())
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
