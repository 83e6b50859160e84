#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Noise.h"
#include "machines/modal/ModalBody.h"

#include <cstdint>

namespace tarvo
{

// What sets the two modal machines apart.
struct ModalVoicing
{
    const float* ratios;
    int posIndex;            // parameter weighting modes 1 and 3, or -1 for none
    int toneIndex;
    float strikeBaseMs;      // strike time constant at full hardness
    float strikeSpanMs;      // added as the strike softens
    float toneQ;
    float outputGain;
    dsp::ReseedRule reseed;
};

// The modal machines' shared operations; the derived class gives the catalogue row and the voicing.
class ModalMachine : public CatalogueMachine
{
public:
    void prepare (double sampleRate, int maxBlock) override;
    void reset() override { body.reset(); }
    void trigger (float velocity) override;
    void process (float* out, int n) override { body.render (out, n, voicing.outputGain); }
    bool isActive() const override { return body.isActive(); }

protected:
    ModalMachine (int slot, const ModalVoicing& voicing);

private:
    const ModalVoicing& voicing;
    modal::Body body;
    uint32_t triggerCounter = 0;
};

// Modal membrane; "pos" weights the second and fourth partials.
class MoDrum final : public ModalMachine
{
public:
    MoDrum();
};

// Modal plate: the plate's mode ratios, a harder strike, a wider tone band.
class MoPlate final : public ModalMachine
{
public:
    MoPlate();
};

} // namespace tarvo
