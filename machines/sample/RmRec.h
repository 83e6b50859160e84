#pragma once

#include "machines/Machine.h"

namespace tarvo
{
// The take recorder: a service machine that makes no sound. Its trigger prepares a take
// request that block processing collects once through collectTakeRequest.
class RmRec final : public Machine
{
public:
    RmRec();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override { pending = false; }
    void trigger (float velocity) override;
    void process (float*, int) override {}
    bool isActive() const override { return false; }
    ParamLayout params() const override;
    void setParam (int index, float value) override { parameters.set (index, value); }
    void setTempo (double bpm) override;
    bool collectTakeRequest (TakeRequest& out) override;

private:
    ParamValues parameters;
    double tempo = 120.0;
    TakeRequest request;
    bool pending = false;
};
} // namespace tarvo
