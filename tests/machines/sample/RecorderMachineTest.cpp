// The recorder machine: the take request its trigger prepares, handed over once.
#include "machines/sample/RmRec.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;

namespace
{
enum Param { MainLevel, MainBalance, InputLevel, InputBalance, Source, Destination, Length, Rate };

// Builds a new machine, changes at most one parameter and collects the request; a negative param
// leaves all defaults. Parameter and tempo go in before trigger because the request is formed from
// the values at that moment.
TakeRequest requestAfter (int param, float value, double tempo = 120.0)
{
    RmRec m;
    m.prepare (48000.0, 512);
    if (param >= 0)
        m.setParam (param, value);
    m.setTempo (tempo);
    m.trigger (1.0f);
    TakeRequest out;
    EXPECT_TRUE (m.collectTakeRequest (out));
    return out;
}
} // namespace

TEST (RecorderMachine, DefaultsAskForTwoSecondsOfTheMainOutputAtFullRate)
{
    const auto r = requestAfter (-1, 0.0f);
    EXPECT_EQ (r.source, -1);
    EXPECT_EQ (r.destination, -1);
    EXPECT_FLOAT_EQ (r.mainL, 0.5f);
    EXPECT_FLOAT_EQ (r.mainR, 0.5f);
    EXPECT_EQ (r.inL, 0.0f) << "the input level's default is OFF";
    EXPECT_EQ (r.inR, 0.0f);
    // A step is a quarter of a beat, 0.125 s at 120 BPM, and 16 of them make 2 s.
    EXPECT_DOUBLE_EQ (r.length, 2.0); // 16 steps at 120 BPM
    EXPECT_EQ (r.rateDivisor, 1);
}

TEST (RecorderMachine, EachParameterShapesItsField)
{
    // The level of +12 dB is a gain of about 3.98, and the centred balance halves it to about 1.99
    // per side.
    const float g12 = 0.5f * std::pow (10.0f, 12.0f / 20.0f);
    struct Case
    {
        int param;
        float value;
        double tempo;
        // The braces below fill source, destination, mainL, mainR, inL, inR, length and
        // rateDivisor in that order.
        TakeRequest expected;
    };
    // Balance b splits the level into 1 - b on the left and b on the right, so 0.25 gives 0.75 and
    // 0.25. Track choices have 17 positions with -1 at the bottom: 0.5 x 16 = 8, less one, is
    // index 7. At 60 BPM a step lasts 0.25 s, so the 16 default steps take 4 s.
    const Case kCases[] = {
        { MainLevel, 0.0f, 120.0, { -1, -1, 0.0f, 0.0f, 0.0f, 0.0f, 2.0, 1 } },      // OFF
        { MainLevel, 0.75f, 120.0, { -1, -1, g12, g12, 0.0f, 0.0f, 2.0, 1 } },       // +12 dB
        { MainBalance, 1.0f, 120.0, { -1, -1, 0.0f, 1.0f, 0.0f, 0.0f, 2.0, 1 } },    // hard right
        { MainBalance, 0.25f, 120.0, { -1, -1, 0.75f, 0.25f, 0.0f, 0.0f, 2.0, 1 } },
        { InputLevel, 0.5f, 120.0, { -1, -1, 0.5f, 0.5f, 0.5f, 0.5f, 2.0, 1 } },
        { Source, 1.0f / 16.0f, 120.0, { 0, -1, 0.5f, 0.5f, 0.0f, 0.0f, 2.0, 1 } },  // track 1
        { Source, 1.0f, 120.0, { 15, -1, 0.5f, 0.5f, 0.0f, 0.0f, 2.0, 1 } },
        { Destination, 0.5f, 120.0, { -1, 7, 0.5f, 0.5f, 0.0f, 0.0f, 2.0, 1 } },
        { Length, 0.0f, 120.0, { -1, -1, 0.5f, 0.5f, 0.0f, 0.0f, 0.0, 1 } },
        { Length, 1.0f, 120.0, { -1, -1, 0.5f, 0.5f, 0.0f, 0.0f, 4.0, 1 } },         // 32 steps
        { Length, 0.5f, 60.0, { -1, -1, 0.5f, 0.5f, 0.0f, 0.0f, 4.0, 1 } },
        { Length, 0.5f, 0.0, { -1, -1, 0.5f, 0.5f, 0.0f, 0.0f, 2.0, 1 } },           // tempo 0 ignored
        { Rate, 0.0f, 120.0, { -1, -1, 0.5f, 0.5f, 0.0f, 0.0f, 2.0, 8 } },
        { Rate, 0.5f, 120.0, { -1, -1, 0.5f, 0.5f, 0.0f, 0.0f, 2.0, 4 } },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (::testing::Message() << "param " << c.param << " = " << c.value << " at " << c.tempo);
        const auto r = requestAfter (c.param, c.value, c.tempo);
        EXPECT_EQ (r.source, c.expected.source);
        EXPECT_EQ (r.destination, c.expected.destination);
        EXPECT_NEAR (r.mainL, c.expected.mainL, 1e-6);
        EXPECT_NEAR (r.mainR, c.expected.mainR, 1e-6);
        EXPECT_NEAR (r.inL, c.expected.inL, 1e-6);
        EXPECT_NEAR (r.inR, c.expected.inR, 1e-6);
        EXPECT_DOUBLE_EQ (r.length, c.expected.length);
        EXPECT_EQ (r.rateDivisor, c.expected.rateDivisor);
    }
}

TEST (RecorderMachine, HandsEachRequestOverOnceAndNeverSounds)
{
    RmRec m;
    m.prepare (48000.0, 512);
    TakeRequest out;
    // A value that the machine would not produce by default, so an overwritten request would be
    // noticed.
    out.source = 9;
    EXPECT_FALSE (m.collectTakeRequest (out));
    EXPECT_EQ (out.source, 9) << "nothing pending leaves the request alone";

    m.trigger (1.0f);
    // Changing the source between the two triggers shows which request survives: the collected 15
    // belongs to the second.
    m.setParam (Source, 1.0f);
    m.trigger (1.0f); // replaces the first
    ASSERT_TRUE (m.collectTakeRequest (out));
    EXPECT_EQ (out.source, 15);
    // Collecting clears the pending request, so one trigger cannot start two takes.
    EXPECT_FALSE (m.collectTakeRequest (out));

    m.trigger (1.0f);
    m.reset();
    EXPECT_FALSE (m.collectTakeRequest (out)) << "reset drops a pending request";
    // A request left over from before prepare must be dropped just like one before reset.
    m.trigger (1.0f);
    m.prepare (48000.0, 512);
    EXPECT_FALSE (m.collectTakeRequest (out));

    // The machine has been triggered several times by now, yet it never becomes active, since its
    // trigger only makes a request.
    EXPECT_FALSE (m.isActive());
    float y = 0.0f;
    m.process (&y, 1);
    EXPECT_EQ (y, 0.0f);
}
