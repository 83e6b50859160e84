#pragma once

#include "machines/neighbour/NbBase.h"

#include <vector>

namespace tarvo
{
// Modulated-delay chorus of one to three voices on the preceding track's sound.
class NbChorus : public NbBase
{
public:
    NbChorus();

    void reset() override;
    void process (float* out, int n) override;

private:
    void allocate() override;

    std::vector<float> line;
    int writeIndex = 0;
    double phase1 = 0.0;
    double phase2 = 0.0;
    float tone = 0.0f;
    float fedBack = 0.0f;
};
} // namespace tarvo
