/*
 * Declares a struck-body voice: a noise burst excites the modal bank, whose sound also feeds the
 * room. remaining alone decides whether the voice is active, so process() ends a note early by
 * zeroing it.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/collision/NoiseBurst.h"
#include "machines/dsp/Svf.h"
#include "machines/room/RoomBody.h"
#include "machines/modal/ModalBank.h"

#include <cstdint>

namespace tarvo
{
// "ec_room": a struck membrane sounding in a small room; a note lasts at most 8 seconds.
class EcRoom final : public CatalogueMachine
{
public:
    static constexpr int kSlot = 39;

    EcRoom() : CatalogueMachine (kSlot) {}
    static constexpr float kLargestRoomMs = 40.0f;

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return remaining > 0; }

private:
    modal::Bank bank;
    room::RoomBody room;
    collision::NoiseBurst noise;
    dsp::Svf noiseFilter;
    // Scales the noise going into the bank, not the output, so the bank and room can ring on after
    // it.
    float excitation = 0.0f;
    float excitationFactor = 0.0f;
    float velocity = 0.0f;
    float roomMix = 0.5f;
    float peak = 0.0f;
    int remaining = 0;
    int lengthLimit = 0;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
