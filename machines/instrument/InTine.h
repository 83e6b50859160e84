#pragma once

#include "machines/CatalogueMachine.h"

#include <cstdint>

namespace tarvo
{
// Electric-piano tine: two sine partials, hammer noise, "bark" saturation and tremolo.
class InTine : public CatalogueMachine
{
public:
    InTine();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void setRate (double rate);
    static constexpr int kChunk = 64;

    // One chunk's per-sample values, filled by stepChunk; the phases then
    // become their sines.
    struct Chunk
    {
        float phases0[kChunk];
        float phases1[kChunk];
        float tremPhases[kChunk];
        float levels0[kChunk];
        float levels1[kChunk];
        float hammer[kChunk];
    };

    // Steps phases and levels over up to `length` samples into chunk; returns
    // the samples that sound (ends set when the note ends inside).
    int stepChunk (int length, bool& ends);

    double phase0 = 0.0, phase1 = 0.0;
    float fundamental = 200.0f;
    float amp0 = 0.0f, amp1 = 0.0f, ampHammer = 0.0f;
    float decay0 = 0.0f, decay1 = 0.0f, decayHammer = 0.0f;
    float bark = 0.0f;
    float tremDepth = 0.0f;
    float tremStep = 0.0f;
    float tremPhase = 0.0f;
    float dc = 0.0f;
    float dcStep = 0.0f;
    bool bellAudible = true;
    std::uint32_t noise = 0x9E3779B9u;
    Chunk chunk {};
};
} // namespace tarvo
