// The collision machines: note-by-note noise, the strands' share and the end of a note.
#include "machines/collision/CoBase.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using tarvo::test::playNote;

namespace
{
constexpr double kRate = 192000.0;
// 5 s, or 960000 samples. With notes lasting 4/3 of their decay time, decays up to 3.75 s fit.
constexpr long kMaxSamples = (long) (5.0 * kRate);

struct Member
{
    const char* name;
    std::function<std::unique_ptr<tarvo::CoBase>()> make;
};

const Member kMembers[] = {
    { "co_snare", [] { return std::make_unique<tarvo::CoSnare>(); } },
    { "co_buzz", [] { return std::make_unique<tarvo::CoBuzz>(); } },
};

// Returns a new instance each time, so its next note is the first after prepare and its noise is
// repeatable.
std::unique_ptr<tarvo::CoBase> prepared (const Member& member)
{
    auto m = member.make();
    m->prepare (kRate, 512);
    return m;
}

// Indices passed to setParam and into the specs, so they must follow the machines' parameter
// order.
enum Param
{
    kDecay = 1,
    kTens = 4,
    kSprd = 5,
    kBrite = 6,
    kBuzz = 7
};
} // namespace

TEST (CollisionMachines, NotesFollowTheTriggerCountFromPrepare)
{
    for (const auto& member : kMembers)
    {
        SCOPED_TRACE (member.name);
        auto m = prepared (member);
        const auto first = playNote (*m, 1.0f, kMaxSamples);
        const auto second = playNote (*m, 1.0f, kMaxSamples);
        EXPECT_NE (first.samples, second.samples);
        // Preparing again restarts the note count, so the third note played repeats the first
        // exactly.
        m->prepare (kRate, 512);
        EXPECT_EQ (playNote (*m, 1.0f, kMaxSamples).samples, first.samples);
    }
}

TEST (CollisionMachines, WithoutBuzzOnlyTheBodySounds)
{
    for (const auto& member : kMembers)
    {
        SCOPED_TRACE (member.name);
        // Both play their first note, so their noise matches and only the strand settings could
        // make them differ.
        auto plain = prepared (member);
        auto strung = prepared (member);
        plain->setParam (kBuzz, 0.0f);
        strung->setParam (kBuzz, 0.0f);
        strung->setParam (kTens, 0.9f);
        strung->setParam (kSprd, 1.0f);
        strung->setParam (kBrite, 0.0f);
        EXPECT_EQ (playNote (*plain, 1.0f, kMaxSamples).samples, playNote (*strung, 1.0f, kMaxSamples).samples)
            << "the strands' settings must not matter without buzz";

        // A new pair is needed: the instances above have already played, and a later note's
        // changed noise could hide whether buzz made the difference.
        auto buzzing = prepared (member);
        auto plainAgain = prepared (member);
        buzzing->setParam (kBuzz, 1.0f);
        plainAgain->setParam (kBuzz, 0.0f);
        EXPECT_NE (playNote (*buzzing, 1.0f, kMaxSamples).samples, playNote (*plainAgain, 1.0f, kMaxSamples).samples);
    }
}

TEST (CollisionMachines, ANoteEndsWhenItsEnvelopeFallsBelowTheThreshold)
{
    for (const auto& member : kMembers)
        for (const float decay : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (std::string (member.name) + " decay " + std::to_string (decay));
            auto m = prepared (member);
            m->setParam (kDecay, decay);
            // The spec's value is in milliseconds. A decay of 300 ms, for example, gives 0.3 s and
            // an expected length of 0.4 s, or 76800 samples, with a tolerance of 1.5 ms.
            const double seconds = tarvo::physicalValue (m->params().specs[kDecay], decay) * 0.001;
            const auto note = playNote (*m, 1.0f, kMaxSamples);
            // A note cut off by the sample limit would have a length that says nothing about its
            // decay, so stop here.
            ASSERT_TRUE (note.ended);
            // 80 dB (down to 1e-4) at 60 dB per decay time.
            EXPECT_NEAR ((double) note.samples.size() / kRate, seconds * 4.0 / 3.0, seconds * 0.005); // float rounding over the decay
        }
}
