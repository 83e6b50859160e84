#pragma once

#include "machines/Machine.h"
#include "machines/ParamLaw.h"

// A machine's normalised parameters read through its layout's law.
namespace tarvo
{
class MachineParams
{
public:
    explicit MachineParams (const ParamLayout& l)
        : layout (l), values (l)
    {
    }

    void set (int index, float value) { values.set (index, value); }

    // The stored normalised value.
    float normalised (int index) const { return values[index]; }

    // The physical value by the parameter's law.
    float physical (int index) const { return physicalValue (layout.specs[index], values[index]); }

    // The physical value as a fraction, for Percent parameters (0 .. 100 gives 0 .. 1).
    float fraction (int index) const { return 0.01f * physical (index); }

    // The physical value of a stepped parameter as a whole number.
    int whole (int index) const { return roundHalfAway (physical (index)); }

    // A time parameter in milliseconds, in seconds.
    double seconds (int index) const { return 0.001 * static_cast<double> (physical (index)); }

    const ParamLayout& layout;

private:
    ParamValues values;
};
} // namespace tarvo

namespace tarvo
{
// A machine with its parameters, its rate and an active flag: the common members
// of the machines that sound from their own triggers.
class BasicMachine : public Machine
{
public:
    bool isActive() const override { return active; }
    ParamLayout params() const override { return p.layout; }
    void setParam (int index, float value) override { p.set (index, value); }

protected:
    explicit BasicMachine (const ParamLayout& layout, double initialRate = 192000.0)
        : p (layout), sampleRate (initialRate)
    {
    }

    MachineParams p;
    double sampleRate;
    bool active = false;
};
} // namespace tarvo
