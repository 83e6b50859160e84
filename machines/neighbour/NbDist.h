#pragma once

#include "machines/neighbour/NbBase.h"

namespace tarvo
{
// Drive, wave shaper, bit crush and tone on the preceding track's sound.
class NbDist : public NbBase
{
public:
    NbDist();

    void reset() override;
    void process (float* out, int n) override;

    // The shaper of a mode (0 tanh, 1 cubic, 2 asymmetric, 3 fold) for a driven sample.
    static float shape (int mode, float u);

private:
    float tone = 0.0f;
    double dc = 0.0; // DC-blocker state: a float state stalls short of a constant input and never falls silent
};
} // namespace tarvo
