// Values typed into a host's parameter field of the instrument: every shown text reads
// back as itself, also after tracks change machines through their machine parameters.
#include "machines/MachineRegistry.h"
#include "machines/ShownTextRoundTrip.h"
#include "machines/ValueTexts.h"
#include "project/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Chooses a machine for a track as a host does: "machine" for the first twelve, else "machine_ext".
void chooseMachine (TarvoAudioProcessor& processor, int track, const char* machine)
{
    const int index = tarvo::MachineRegistry::indexOfId (machine);
    ASSERT_GE (index, 0) << machine;
    const bool legacy = index < tarvo::MachineRegistry::legacyNames().size();
    auto* p = processor.getParameterTree().getParameter (legacy ? tarvo::ParamIds::machine (track) : tarvo::ParamIds::machineExt (track));
    p->setValueNotifyingHost (p->convertTo0to1 ((float) (legacy ? index : index + 1)));
}
} // namespace

TEST (HostTypedText, ShownTextsReadBackAfterTracksChangeMachines)
{
    const auto processor = std::make_unique<TarvoAudioProcessor>();
    auto failed = shown::failures (processor->getParameters());
    EXPECT_TRUE (failed.empty()) << shown::describe (failed);

    const struct { int track; const char* machine; } kChoices[] = {
        { 1, "an_clap" }, { 4, "rm_rec" }, { 8, "rm_play" }, { 11, "fm_kick" }, { 15, "nb_comp" },
    };
    for (const auto& c : kChoices)
        chooseMachine (*processor, c.track, c.machine);
    for (const auto& c : kChoices)
    {
        const auto& spec = tarvo::MachineRegistry::get (tarvo::MachineRegistry::indexOfId (c.machine)).layout.specs[0];
        auto* p1 = processor->getParameterTree().getParameter (tarvo::ParamIds::machineParam (c.track, 0));
        ASSERT_EQ (p1->getText (0.5f, 64), tarvo::texts::physicalText (spec, 0.5f)) << c.machine;
    }
    failed = shown::failures (processor->getParameters());
    EXPECT_TRUE (failed.empty()) << shown::describe (failed);
}

// The forms the fuzz target and users found, typed into the instrument's own parameters:
// S13 P2 of the player (the fuzz input AkMpMzg5Ng==), a division, a flat key, a decimal comma.
TEST (HostTypedText, TypedFormsReadAsTheyAreShown)
{
    const auto processor = std::make_unique<TarvoAudioProcessor>();
    chooseMachine (*processor, 12, "rm_play");
    const struct { juce::String id; const char* typed; const char* shows; } kCases[] = {
        { tarvo::ParamIds::machineParam (12, 1), "3896", "3.90 s" },
        { tarvo::ParamIds::machineParam (12, 1), "3.90 s", "3.90 s" },
        { tarvo::ParamIds::trackId (12, "rtim"), "1/16", "1/2" },
        { tarvo::ParamIds::trackId (12, "skey"), "Bb", "A#" },
        { tarvo::ParamIds::trackId (12, "enva"), "1,5 s", "1.50 s" },
    };
    for (const auto& c : kCases)
    {
        auto* p = processor->getParameterTree().getParameter (c.id);
        ASSERT_NE (p, nullptr) << c.id;
        EXPECT_EQ (p->getText (p->getValueForText (c.typed), 64), c.shows) << c.id << " typed \"" << c.typed << "\"";
    }
}
