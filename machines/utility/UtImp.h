#pragma once

#include "machines/CatalogueMachine.h"

#include <cstdint>

namespace tarvo
{
// A positive rectangle followed by a negative one, without any envelope; ends by counting samples.
class UtImp final : public CatalogueMachine
{
public:
    UtImp();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    std::int32_t upLeft = 0;
    std::int32_t downLeft = 0;
    float upLevel = 0.0f;
    float downLevel = 0.0f;
    float velocity = 0.0f;
};
} // namespace tarvo
