#pragma once

#include "machines/Machine.h"
#include "machines/MachineLayouts.h"
#include "machines/ParamLaw.h"

// A machine whose parameters are those of its catalogue row.
namespace tarvo
{
class CatalogueMachine : public Machine
{
public:
    ParamLayout params() const override { return catalogueLayout (slot); }
    void setParam (int index, float value) override { values.set (index, value); }

protected:
    explicit CatalogueMachine (int catalogueSlot)
        : slot (catalogueSlot), values (catalogueLayout (catalogueSlot))
    {
    }

    // Parameter k's physical value by its spec's law.
    float physical (int k) const { return physicalValue (catalogueLayout (slot).specs[k], values[k]); }

    const int slot;
    ParamValues values;
};
} // namespace tarvo
