#pragma once

#include "machines/neighbour/NbFollow.h"

namespace tarvo
{
// High-pass then saturating state-variable low-pass on the preceding track's sound.
class NbSvf : public NbFollow
{
public:
    NbSvf();

    void reset() override;
    void process (float* out, int n) override;

private:
    float l1 = 0.0f, l2 = 0.0f, h1 = 0.0f, h2 = 0.0f;
};
} // namespace tarvo
