#pragma once

#include "machines/neighbour/NbBase.h"

namespace tarvo
{
// Soft-knee compressor on the preceding track's sound, ducked by its own track's trigs.
class NbComp : public NbBase
{
public:
    NbComp();

    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

    // The gain reduction in dB wanted for a level o dB above the threshold, at slope s.
    static float wantedReduction (float over, float slope);

private:
    float reduction = 0.0f;
    float duck = 0.0f;
};
} // namespace tarvo
