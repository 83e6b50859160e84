#pragma once

#include "machines/Machine.h"
#include "machines/MachineLayouts.h"

namespace tarvo
{
// What a machine with the fixed layout of catalogue row Slot holds in common:
// its normalised parameters (starting at the defaults), its rate and its active flag.
template <int Slot>
class CatalogueMachine : public Machine
{
public:
    static const ParamLayout& layout() { return catalogueLayout (Slot); }

    bool isActive() const override { return active; }
    ParamLayout params() const override { return layout(); }
    void setParam (int index, float value) override { parameters.set (index, value); }

protected:
    ParamValues parameters { layout() };
    double sampleRate = 48000.0;
    bool active = false;
};
} // namespace tarvo
