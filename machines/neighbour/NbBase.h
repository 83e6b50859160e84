#pragma once

#include "machines/CatalogueMachine.h"

#include <algorithm>
#include <cmath>

// The machines that process the preceding track's sound instead of making their own.
namespace tarvo
{
class NbBase : public CatalogueMachine
{
public:
    void prepare (double sampleRate, int maxBlock) override;
    void trigger (float /*velocity*/) override {}
    bool isActive() const override { return countdown > 0 || armed; }
    bool isNeighbour() const override { return true; }

    // Keeps the neighbour block for the next process; signal above the threshold
    // makes the machine active for that process, which wakes on the signal's first sample.
    void setInput (const float* in, int n) override;

    // Samples of activity left, and the hold length that a signal re-arms.
    int holdLength() const { return hold; }

    static constexpr float kSignalThreshold = 1.0e-6f;

protected:
    NbBase (int slot, double holdSeconds);

    // Sizes the machine's buffers for the stored rate (before the reset of prepare).
    virtual void allocate() {}

    // Neighbour sample i, or silence beyond the block or without one.
    float input (int i) const { return (inputBlock != nullptr && i < inputCount) ? inputBlock[i] : 0.0f; }

    // The per-sample activity rule on the sum of the magnitudes that the machine watches.
    void followActivity (float magnitude)
    {
        if (magnitude > kSignalThreshold)
            countdown = hold;
        else if (countdown > 0)
            --countdown;
    }

    // Runs render (from, to) over the stretches of the n samples in which the
    // machine is awake: it wakes on the first input sample above the threshold
    // and sleeps on the sample where its hold runs out, whatever the runs.
    template <class Render>
    void renderAwake (int n, Render&& render)
    {
        armed = false;
        for (int i = 0; i < n;)
        {
            if (countdown <= 0)
            {
                while (i < n && std::abs (input (i)) <= kSignalThreshold)
                    ++i;
                if (i == n)
                    return;
            }
            // The hold cannot run out within `countdown` samples; signal there re-arms it.
            const int to = std::min (n, i + std::max (countdown, 1));
            render (i, to);
            i = to;
        }
    }

    void rearm() { countdown = hold; }
    void clearActivity()
    {
        countdown = 0;
        armed = false;
    }

    const float* inputBlock = nullptr;
    int inputCount = 0;
    int countdown = 0;
    int hold = 1;
    bool armed = false; // the block set by setInput holds signal

private:
    double holdSeconds;
};
} // namespace tarvo
