#pragma once

#include "machines/neighbour/NbFollow.h"

namespace tarvo
{
// Four-stage saturating ladder low-pass on the preceding track's sound.
class NbLadder : public NbFollow
{
public:
    NbLadder();

    void reset() override;
    void process (float* out, int n) override;

private:
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
};
} // namespace tarvo
