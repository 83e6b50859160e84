/*
 * Translates the parameter values at a trigger into a Strike and hands it to the shared modal
 * body, which renders the note and decides when it ends. The two machines differ in their
 * catalogue row and voicing table.
 */
#include "machines/modal/ModalMachines.h"

namespace tarvo
{

namespace
{
// Catalogue rows.
constexpr int kMoDrumSlot = 24;
constexpr int kMoPlateSlot = 25;
enum Param { Pitch, Tune, Decay, Damp, Hard };

// Needs static lifetime, because the machine keeps a reference to its voicing and not a copy.
constexpr ModalVoicing kDrum { modal::kMembrane, 5, 6, 0.25f, 3.5f, 0.9f, 54.4f, dsp::reseed::kMoDrum };
constexpr ModalVoicing kPlate { modal::kPlate, -1, 5, 0.2f, 2.0f, 0.8f, 26.8f, dsp::reseed::kMoPlate };
} // namespace

ModalMachine::ModalMachine (int catalogueSlot, const ModalVoicing& v)
    : CatalogueMachine (catalogueSlot), voicing (v)
{
}

void ModalMachine::prepare (double rate, int)
{
    triggerCounter = 0;
    body.prepare (rate);
}

void ModalMachine::trigger (float velocity)
{
    modal::Strike s;
    s.ratios = voicing.ratios;
    s.pitch = physical (Pitch);
    s.tune = values[Tune];
    s.decaySeconds = physical (Decay) * 0.001f;
    s.damp = values[Damp];
    // A negative index means that the machine has no such parameter, so modes 1 and 3 keep full
    // gain.
    s.oddGain = voicing.posIndex >= 0 ? values[voicing.posIndex] : 1.0f;
    // Milliseconds to seconds: the drum at hardness 0.5 gets 0.25 + 3.5 x 0.5 = 2 ms.
    s.strikeSeconds = (voicing.strikeBaseMs + voicing.strikeSpanMs * (1.0f - values[Hard])) * 0.001f;
    s.seed = dsp::noteSeed (voicing.reseed, triggerCounter);
    s.tone = physical (voicing.toneIndex);
    s.toneQ = voicing.toneQ;
    s.velocity = velocity;
    body.start (s);
}

MoDrum::MoDrum() : ModalMachine (kMoDrumSlot, kDrum) {}

MoPlate::MoPlate() : ModalMachine (kMoPlateSlot, kPlate) {}

} // namespace tarvo
