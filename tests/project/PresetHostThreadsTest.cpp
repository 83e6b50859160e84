// The host's state calls on a thread of their own while the message thread loads
// presets or reads the preset name: a host save sees a load whole or not at all, and
// a host load hands the preset name and the mapping's flags over whole.
#include "project/ProcessorHarness.h"
#include "project/XmlFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kLoads = 20;
constexpr int kUndoSteps = 60;
constexpr int kHostLoads = 30;
constexpr int kReadsPerTick = 100;

// A preset with its own MIDI set-up (pad 1 on note 99, knob 1 on CC 77, note 10 learned
// as PLAY) and SEQ mode, whose mapping names another preset of the folder.
juce::File presetWithItsOwnSetUp()
{
    ProcessorRig other;
    other.p.getKit().setNote (0, 99);
    other.p.getMidiInput().knobCc[0].store (77);
    other.p.getMidiInput().noteCommand[10].store (other.p.getMidiLearn().commandIndex ("play"));
    other.p.getPatterns().restoreMode (PatternBank::SEQ);
    const juce::File elsewhere (other.p.getPresetSaving().saveNamed ("Elsewhere"));
    const juce::File preset (other.p.getPresetSaving().saveNamed ("Own Set Up"));
    auto document = readXmlFile (preset);
    if (document == nullptr || ! elsewhere.existsAsFile())
        return {};
    document->getChildByName ("mapping")->setAttribute ("preset", "Elsewhere");
    document->writeTo (preset);
    other.p.getMidiLearn().file().deleteFile(); // the other instance's set-up went there
    other.p.getMidiLearn().shortcutKeys().file().deleteFile();
    return preset;
}

// What a host save stores of the MIDI set-up, the pattern mode and the current preset.
juce::String setUpOf (const juce::MemoryBlock& saved)
{
    const auto document = StateDocument::unpack (saved.getData(), (int) saved.getSize());
    const auto* mapping = document != nullptr ? document->getChildByName ("mapping") : nullptr;
    if (mapping == nullptr)
        return "no mapping";
    const auto* links = mapping->getChildByName ("midimap");
    return "note0=" + mapping->getStringAttribute ("note0") + " cc0=" + mapping->getStringAttribute ("cc0")
           + " patmode=" + mapping->getStringAttribute ("patmode") + " links=" + (links != nullptr ? links->toString() : "")
           + " preset=" + mapping->getStringAttribute ("preset");
}

juce::MemoryBlock hostSave (TarvoAudioProcessor& p)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    return saved;
}
} // namespace

TEST (PresetHostThreads, AHostSaveDuringAPresetLoadStoresThePlayersSetUp)
{
    const auto preset = presetWithItsOwnSetUp();
    ASSERT_TRUE (preset.existsAsFile());
    ProcessorRig rig;
    ASSERT_FALSE (rig.p.getMidiLearn().globalFileGoverns());
    auto& loading = rig.p.getPresetLoading();

    // Before the first load and after any load: the player's set-up, JUMP, and no
    // preset or the loaded one.
    const auto before = setUpOf (hostSave (rig.p));
    ASSERT_TRUE (loading.load (preset, PresetPart::whole));
    const auto after = setUpOf (hostSave (rig.p));
    ASSERT_TRUE (before.contains ("note0=36 cc0=-1 patmode=0 links= preset=")) << before;
    ASSERT_TRUE (after.endsWith ("preset=Own Set Up")) << after;
    rig.p.getPresets().setCurrentPreset ({});

    std::atomic<bool> done { false };
    std::atomic<int> saves { 0 };
    std::vector<juce::String> between;
    std::thread host ([&] {
        while (! done.load())
        {
            const auto seen = setUpOf (hostSave (rig.p));
            if (seen != before && seen != after && between.size() < 3)
                between.push_back (seen);
            ++saves;
        }
    });
    while (saves.load() == 0) // the host saves all along
        std::this_thread::yield();
    for (int i = 0; i < kLoads; ++i)
    {
        EXPECT_TRUE (loading.load (preset, PresetPart::whole));
        rig.p.getPresets().setCurrentPreset ({});
    }
    done.store (true);
    host.join();

    EXPECT_TRUE (between.empty()) << "a save between a load and what it puts back: " << between.front();
    EXPECT_EQ (rig.p.getKit().noteOfSlot (0), 36);
    EXPECT_EQ (rig.p.getPatterns().mode(), PatternBank::JUMP);
}

TEST (PresetHostThreads, AHostSaveDuringAnUndoStoresThePatternModeItKeeps)
{
    ProcessorRig rig;
    auto& undo = rig.p.getUndo();
    rig.p.getPatterns().restoreMode (PatternBank::SEQ);
    rig.set (ParamIds::masterGain, -6.0f);
    for (juce::uint32 waited = 0; waited <= UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        rig.tick();
    ASSERT_EQ (undo.position(), 1) << "a step taken in SEQ mode";
    rig.p.getPatterns().restoreMode (PatternBank::JUMP);

    std::atomic<bool> done { false };
    std::atomic<int> saves { 0 }, seq { 0 };
    std::thread host ([&] {
        while (! done.load())
        {
            seq += setUpOf (hostSave (rig.p)).contains ("patmode=0") ? 0 : 1;
            ++saves;
        }
    });
    while (saves.load() == 0) // the host saves all along
        std::this_thread::yield();
    for (int i = 0; i < kUndoSteps; ++i)
        EXPECT_TRUE (i % 2 == 0 ? undo.undo() : undo.redo());
    done.store (true);
    host.join();

    EXPECT_EQ (seq.load(), 0) << "a save stored the step's SEQ mode";
    EXPECT_EQ (rig.p.getPatterns().mode(), PatternBank::JUMP);
}

TEST (PresetHostThreads, AHostLoadOnItsOwnThreadHandsThePresetNameAndFlagsOverWhole)
{
    ProcessorRig rig;
    auto& presets = rig.p.getPresets();
    const juce::String names[] = { "First preset", "Second preset with a longer name" };
    juce::MemoryBlock states[2];
    for (int i = 0; i < 2; ++i)
    {
        presets.setReloadPart (i == 0 ? PresetPart::kit : PresetPart::patterns);
        ASSERT_TRUE (rig.p.getPresetSaving().saveNamed (names[i]).isNotEmpty());
        states[i] = hostSave (rig.p);
    }
    const std::set<juce::String> stored { names[0], names[1] };

    std::atomic<bool> done { false };
    std::thread host ([&] {
        for (int i = 0; i < kHostLoads; ++i)
            rig.p.setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());
        done.store (true);
    });
    int reads = 0, torn = 0;
    juce::String tornName;
    while (! done.load())
    {
        // What the editor reads every tick, many times over, and the tick itself.
        for (int i = 0; i < kReadsPerTick; ++i, ++reads)
        {
            const auto name = presets.currentPreset().getFileNameWithoutExtension();
            const auto part = presets.reloadPart();
            const bool favourite = presets.favouriteOn();
            if (stored.count (name) == 0 || (part != PresetPart::kit && part != PresetPart::patterns) || favourite)
            {
                ++torn;
                tornName = name;
            }
        }
        rig.tick();
    }
    host.join();

    EXPECT_GT (reads, 0);
    EXPECT_EQ (torn, 0) << "read as \"" << tornName << "\"";
    EXPECT_EQ (presets.currentPreset().getFileNameWithoutExtension(), names[1]);
}
