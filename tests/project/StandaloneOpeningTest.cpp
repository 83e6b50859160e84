// The standalone app's start: the state its settings kept is restored before its
// window opens and stays, with its preset and the "*" when it differs from that
// file; the last preset is loaded only when the app starts with no state of its own.
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// One run of the app, made as its wrapper makes it: the processor, the state its
// settings hold restored (on the message thread, or another one), then the window.
struct AppRun
{
    std::unique_ptr<TarvoAudioProcessor> p;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    juce::uint32 now = 1000;

    explicit AppRun (const juce::MemoryBlock* settings = nullptr, bool hostThread = false)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        p = std::make_unique<TarvoAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        p->getClock().setSource ([this] { return now; });
        p->getWorker().setAutoService (false);
        if (settings != nullptr)
        {
            const auto restore = [this, settings] { p->setStateInformation (settings->getData(), (int) settings->getSize()); };
            if (hostThread)
                std::thread (restore).join();
            else
                restore();
        }
        window.reset (p->createEditor());
        settle();
    }

    ~AppRun()
    {
        window = nullptr;
        p = nullptr;
    }

    void settle()
    {
        for (juce::uint32 waited = 0; waited <= 2 * UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        {
            now += TarvoAudioProcessor::kTickMs;
            p->tick();
        }
    }

    // What the app keeps in its settings at quit.
    juce::MemoryBlock quit()
    {
        juce::MemoryBlock kept;
        p->getStateInformation (kept);
        return kept;
    }

    bool stepOn (int track, int step) { return p->getPatterns().pattern (0).tracks[(size_t) track].steps[(size_t) step].trig != 0; }
    float knob() { return p->getParameterTree().getRawParameterValue (ParamIds::machineParam (0, 0))->load(); }
};

// "Kit one" saved from another instance, and remembered as the last preset.
juce::File lastPreset()
{
    ProcessorRig other;
    other.set (ParamIds::machineParam (0, 0), 0.25f);
    other.p.getPatterns().pattern (0).tracks[0].steps[0].trig = 1;
    other.p.getPatterns().markEdited (0);
    const juce::File saved (other.p.getPresetSaving().saveNamed ("Kit one"));
    EXPECT_EQ (PresetLibrary::lastPresetFile().loadFileAsString(), saved.getFullPathName());
    return saved;
}
} // namespace

// Steps on BD and a knob turned ("*"), quit, restart: the edits, the preset's name and
// the "*" are all there; a state equal to the file shows no "*". Restored on the message
// thread or another one.
TEST (StandaloneOpening, TheStateTheAppKeptStaysWithItsPresetAndItsMark)
{
    const auto kitOne = lastPreset();
    for (const bool hostThread : { false, true })
    {
        SCOPED_TRACE (hostThread ? "restored on another thread" : "restored on the message thread");
        juce::MemoryBlock edited, clean;
        {
            AppRun first;
            ASSERT_EQ (first.p->getPresets().currentPreset(), kitOne) << "no state of its own: the last preset";
            EXPECT_FALSE (first.p->getUndo().modified());
            clean = first.quit();
            for (const int step : { 4, 8, 12 })
                first.p->getPatterns().pattern (0).tracks[0].steps[(size_t) step].trig = 1;
            first.p->getPatterns().markEdited (0);
            first.p->getParameterTree().getParameter (ParamIds::machineParam (0, 0))->setValueNotifyingHost (0.7f);
            first.settle();
            ASSERT_TRUE (first.p->getUndo().modified());
            edited = first.quit();
        }

        AppRun again (&edited, hostThread);
        for (const int step : { 0, 4, 8, 12 })
            EXPECT_TRUE (again.stepOn (0, step)) << "step " << step + 1;
        EXPECT_NEAR (again.knob(), again.p->getParameterTree().getParameter (ParamIds::machineParam (0, 0))->convertFrom0to1 (0.7f), 1.0e-4f);
        EXPECT_EQ (again.p->getPresets().currentPreset(), kitOne);
        EXPECT_TRUE (again.p->getUndo().modified()) << "the state differs from Kit one's file";

        AppRun unchanged (&clean, hostThread);
        EXPECT_EQ (unchanged.p->getPresets().currentPreset(), kitOne);
        EXPECT_FALSE (unchanged.p->getUndo().modified()) << "the state is Kit one's file";
        EXPECT_FALSE (unchanged.stepOn (0, 4));

        // An edit brought back by UNDO is the file again.
        unchanged.p->getParameterTree().getParameter (ParamIds::machineParam (0, 0))->setValueNotifyingHost (0.9f);
        unchanged.settle();
        EXPECT_TRUE (unchanged.p->getUndo().modified());
        unchanged.p->getUndo().undo();
        EXPECT_FALSE (unchanged.p->getUndo().modified());
    }
}

// UNDO right after a restart: the kept state, with the user's edits or without, is where
// the history starts. Nothing before it (the constructor's blank project) comes back; an
// edit made after it goes back to it, and REDO brings the edit again.
TEST (StandaloneOpening, UndoRightAfterARestartHasNothingBeforeTheKeptState)
{
    const auto kitOne = lastPreset();
    juce::MemoryBlock edited, clean;
    {
        AppRun first;
        clean = first.quit();
        for (const int step : { 4, 8, 12 })
            first.p->getPatterns().pattern (0).tracks[0].steps[(size_t) step].trig = 1;
        first.p->getPatterns().markEdited (0);
        first.settle();
        edited = first.quit();
    }
    for (const bool hostThread : { false, true })
        for (const auto* kept : { &edited, &clean })
        {
            SCOPED_TRACE (juce::String (hostThread ? "another thread, " : "message thread, ")
                          + (kept == &edited ? "with edits" : "without edits"));
            const bool withEdits = kept == &edited;
            AppRun again (kept, hostThread);
            auto& undo = again.p->getUndo();
            const bool modified = undo.modified();
            EXPECT_EQ (modified, withEdits);
            EXPECT_EQ (undo.position(), 0) << "UNDO is not lit";

            EXPECT_FALSE (undo.undo()) << "nothing before the kept state";
            EXPECT_TRUE (again.stepOn (0, 0)) << "Kit one's step is kept";
            EXPECT_EQ (again.stepOn (0, 8), withEdits);
            EXPECT_EQ (again.p->getPresets().currentPreset(), kitOne);
            EXPECT_EQ (undo.modified(), modified);

            again.p->getPatterns().pattern (0).tracks[0].steps[2].trig = 1;
            again.p->getPatterns().markEdited (0);
            again.settle();
            ASSERT_TRUE (undo.undo());
            EXPECT_FALSE (again.stepOn (0, 2));
            EXPECT_TRUE (again.stepOn (0, 0));
            EXPECT_EQ (again.stepOn (0, 8), withEdits);
            EXPECT_EQ (undo.modified(), modified);
            EXPECT_FALSE (undo.undo()) << "UNDO twice: still nothing before the kept state";
            EXPECT_TRUE (again.stepOn (0, 0));
            ASSERT_TRUE (undo.redo());
            EXPECT_TRUE (again.stepOn (0, 2));
        }
}

// The app restarts with the state it kept (restored once, or twice as some wrappers do),
// then, before any edit, another state is loaded as a host loads it: UNDO brings back the
// kept state, with the user's edits and Kit one's name, and nothing before it.
TEST (StandaloneOpening, ALoadAfterTheRestartIsAStepBackToTheKeptState)
{
    const auto kitOne = lastPreset();
    juce::MemoryBlock kept, another;
    juce::File kitTwo;
    {
        AppRun first;
        first.p->getPatterns().pattern (0).tracks[0].steps[8].trig = 1;
        first.p->getPatterns().markEdited (0);
        first.settle();
        kept = first.quit();
    }
    {
        ProcessorRig other;
        other.p.getPatterns().pattern (0).tracks[0].steps[3].trig = 1;
        other.p.getPatterns().markEdited (0);
        kitTwo = juce::File (other.p.getPresetSaving().saveNamed ("Kit two"));
        other.p.getStateInformation (another);
    }
    for (const bool hostThread : { false, true })
        for (const bool twice : { false, true })
        {
            SCOPED_TRACE (juce::String (hostThread ? "another thread" : "the message thread") + (twice ? ", restored twice" : ""));
            AppRun again (&kept, hostThread);
            const auto load = [&again, hostThread] (const juce::MemoryBlock& state) {
                const auto restore = [&] { again.p->setStateInformation (state.getData(), (int) state.getSize()); };
                if (hostThread)
                    std::thread (restore).join();
                else
                    restore();
                again.settle();
            };
            if (twice)
                load (kept);
            auto& undo = again.p->getUndo();
            ASSERT_EQ (again.p->getPresets().currentPreset(), kitOne);
            const bool modified = undo.modified();
            load (another);
            ASSERT_EQ (again.p->getPresets().currentPreset(), kitTwo);
            ASSERT_TRUE (again.stepOn (0, 3));

            ASSERT_TRUE (undo.undo()) << "the kept state comes back";
            EXPECT_TRUE (again.stepOn (0, 8)) << "with the user's edit";
            EXPECT_TRUE (again.stepOn (0, 0));
            EXPECT_FALSE (again.stepOn (0, 3));
            EXPECT_EQ (again.p->getPresets().currentPreset(), kitOne) << "with its preset's name";
            EXPECT_EQ (undo.modified(), modified);
            EXPECT_FALSE (undo.undo()) << "nothing before the kept state";
        }
}
