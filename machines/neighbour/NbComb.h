#pragma once

#include "machines/neighbour/NbBase.h"

#include <vector>

namespace tarvo
{
// Feedback comb filter with a gliding delay, on the preceding track's sound.
class NbComb : public NbBase
{
public:
    NbComb();

    void reset() override;
    void process (float* out, int n) override;

private:
    void allocate() override;
    float targetDelay() const;

    std::vector<float> line;
    int writeIndex = 0;
    float damped = 0.0f;
    float delay = 100.0f;
};
} // namespace tarvo
