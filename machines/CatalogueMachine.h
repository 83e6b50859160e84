#pragma once

#include "machines/Machine.h"
#include "machines/MachineLayouts.h"
#include "machines/ParamLaw.h"

// The base of the catalogue's machines: the parameters of their catalogue row read
// through its laws, their rate and an active flag.
namespace tarvo
{
class CatalogueMachine : public Machine
{
public:
    bool isActive() const override { return active; }
    ParamLayout params() const override { return layout(); }
    void setParam (int index, float value) override { values.set (index, value); }

    // Parameter k's stored normalised value.
    float normalised (int k) const { return values[k]; }

    // Parameter k's physical value by its spec's law.
    float physical (int k) const { return physicalValue (layout().specs[k], values[k]); }

    // The physical value as a fraction, for Percent parameters (0 .. 100 gives 0 .. 1).
    float fraction (int k) const { return 0.01f * physical (k); }

    // The physical value of a stepped parameter as a whole number.
    int whole (int k) const { return roundHalfAway (physical (k)); }

    // A time parameter in milliseconds, in seconds.
    double seconds (int k) const { return 0.001 * static_cast<double> (physical (k)); }

protected:
    // initialRate is the rate until prepare.
    explicit CatalogueMachine (int catalogueSlot, double initialRate = 48000.0)
        : slot (catalogueSlot), values (catalogueLayout (catalogueSlot)), sampleRate (initialRate)
    {
    }

    const ParamLayout& layout() const { return catalogueLayout (slot); }

    const int slot;
    ParamValues values; // normalised, 0..1
    double sampleRate;
    bool active = false;
};
} // namespace tarvo
