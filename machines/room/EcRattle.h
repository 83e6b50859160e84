/*
 * Declares a rattle voice that is active while its sample count is above 0. The envelope feeds the
 * rattle rather than the output, so it does not fade the room's tail directly.
 */
#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/room/Rattle.h"
#include "machines/room/RoomBody.h"

#include <cstdint>

namespace tarvo
{
// "ec_rattle": random rattle impacts in a small room; a note lasts 1.8 times its decay.
class EcRattle final : public CatalogueMachine
{
public:
    static constexpr int kSlot = 40;

    EcRattle() : CatalogueMachine (kSlot) {}
    // Sizes the room's buffers in prepare(); larger sizes are clamped to it.
    static constexpr float kLargestRoomMs = 30.0f;

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return remaining > 0; }

private:
    room::Rattle rattle;
    room::RoomBody room;
    float envelope = 0.0f;
    float envelopeFactor = 0.0f;
    float velocity = 0.0f;
    float roomMix = 0.3f;
    int remaining = 0;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
