#pragma once

#include "editing/ChainPlayback.h"
#include "editing/Clipboard.h"
#include "editing/ClipboardEditing.h"
#include "editing/KnobPages.h"
#include "editing/KnobWriter.h"
#include "editing/LiveCapture.h"
#include "editing/MidiLearn.h"
#include "editing/MidiDevices.h"
#include "editing/MidiProfiles.h"
#include "editing/NoteMutes.h"
#include "editing/PanelState.h"
#include "editing/PatternEditing.h"
#include "editing/PitchEditing.h"
#include "editing/Randomiser.h"
#include "editing/SongEditing.h"
#include "editing/SongPlayback.h"
#include "editing/Transport.h"
#include "engine/AudioBlock.h"
#include "engine/InstanceLinks.h"
#include "engine/Kit.h"
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "engine/MachineWorker.h"
#include "engine/MasterSection.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"
#include "engine/StatusLine.h"
#include "engine/TakeRecorder.h"
#include "machines/ParamLayoutHost.h"
#include "project/ParameterTree.h"
#include "project/PatchAudition.h"
#include "project/PresetImports.h"
#include "project/PresetLibrary.h"
#include "project/PresetLoading.h"
#include "project/PresetMatch.h"
#include "project/PresetSaving.h"
#include "project/SampleDocument.h"
#include "project/SoundFiles.h"
#include "project/SoundLists.h"
#include "project/StateDocument.h"
#include "project/TickCadence.h"
#include "project/TrackSamples.h"
#include "project/UndoHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in: one per instance, created by the host through createPluginFilter.
// It keeps the host entry points, owns the parts below, wires them at
// construction and runs the tick; the user interface talks to the parts.
class TarvoAudioProcessor : public juce::AudioProcessor, public juce::Timer, private juce::AsyncUpdater
{
public:
    static constexpr int kTracks = 16;
    static constexpr int kTickMs = 25;
    // The one program hosts list.
    static constexpr const char* kProgramName = "Default";

    // A private instance (the offline export) leaves the world alone: no instance
    // link or Ableton Link, no file written ("MidiLearn.xml", "Shortcuts.xml",
    // takes), no factory install, and no 25 ms timer (its owner drives it), so it
    // may be built on another thread while the message thread runs no timer.
    enum class Instance { live, offline };

    explicit TarvoAudioProcessor (Instance instance = Instance::live);
    ~TarvoAudioProcessor() override;

    bool isOffline() const noexcept { return offline; }

    static BusesProperties busesTarvo();

    // Host entry points (the host's threads).
    const juce::String getName() const override { return "TARVO"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return kProgramName; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // Whether a host (the standalone app's own settings included) restored a state.
    bool hasRestoredState() const noexcept { return stateRestored.load(); }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The tick (message thread; every 25 ms, every 200 ms when idle with song mode and both links off): the swap pass when the worker does not
    // run, the message-thread work list, then the undo capture; nothing while
    // a preparation or a state load is under way on another thread. The work
    // list and the capture hold the state lock, so a host's save on another
    // thread waits for the tick to end.
    void tick();
    // The message-thread work list of the tick.
    void messageThreadWork();
    // The swap pass and the work list, as one tick without the undo capture.
    void serviceMachineChanges();

    // Moves a track to the take before (direction below 0) or after the one it plays;
    // the message to show.
    juce::String stepTake (int track, int direction);

    // The clock the tick's durations count on (a test sets its own).
    tarvo::MilliClock& getClock() noexcept { return clock; }

    // The parts.
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameterTree; }
    tarvo::Kit& getKit() noexcept { return kit; }
    tarvo::seq::Sequencer& getSequencer() noexcept { return sequencer; }
    tarvo::LiveRequests& getLive() noexcept { return live; }
    tarvo::MachineChoice& getMachines() noexcept { return machines; }
    tarvo::MachineWorker& getWorker() noexcept { return worker; }
    tarvo::TrackSamples& getSamples() noexcept { return samples; }
    tarvo::MasterSection& getMaster() noexcept { return master; }
    tarvo::PatternBank& getPatterns() noexcept { return bank; }
    tarvo::InstanceLinks& getLinks() noexcept { return links; }
    tarvo::SongPlayback& getSong() noexcept { return song; }
    tarvo::SongEditing& getSongEditing() noexcept { return songEditing; }
    tarvo::MidiInput& getMidiInput() noexcept { return midiInput; }
    tarvo::TakeRecorder& getTakes() noexcept { return takes; }
    tarvo::AudioBlock& getAudioBlock() noexcept { return block; }
    tarvo::PanelState& getPanel() noexcept { return panel; }
    tarvo::Clipboard& getClipboard() noexcept { return clipboard; }
    tarvo::ClipboardEditing& getClipboardEditing() noexcept { return clipboardEditing; }
    tarvo::MidiLearn& getMidiLearn() noexcept { return midiLearn; }
    tarvo::MidiProfiles& getMidiProfiles() noexcept { return profiles; }
    tarvo::LiveCapture& getLiveCapture() noexcept { return liveCapture; }
    tarvo::PatternEditing& getPatternEditing() noexcept { return editing; }
    tarvo::NoteMutes& getNoteMutes() noexcept { return noteMutes; }
    tarvo::PitchEditing& getPitch() noexcept { return pitch; }
    tarvo::KnobPages& getKnobs() noexcept { return knobs; }
    tarvo::KnobWriter& getKnobWriter() noexcept { return knobWriter; }
    tarvo::Randomiser& getRandomiser() noexcept { return randomiser; }
    tarvo::Transport& getTransport() noexcept { return transport; }
    tarvo::StateDocument& getState() noexcept { return state; }
    tarvo::SampleDocument& getSampleDocument() noexcept { return sampleDocument; }
    tarvo::UndoHistory& getUndo() noexcept { return undo; }
    tarvo::SoundFiles& getSounds() noexcept { return sounds; }
    tarvo::SoundLists& getSoundLists() noexcept { return soundLists; }
    tarvo::PresetLibrary& getPresets() noexcept { return presets; }
    tarvo::PresetSaving& getPresetSaving() noexcept { return presetSaving; }
    tarvo::PresetLoading& getPresetLoading() noexcept { return presetLoading; }
    tarvo::PresetImports& getImports() noexcept { return imports; }
    tarvo::PatchAudition& getAudition() noexcept { return audition; }
    tarvo::StatusLine& getStatus() noexcept { return status; }

private:
    void timerCallback() override { tick(); }
    // The busy cadence asked for from another thread, set on the message thread.
    void handleAsyncUpdate() override { tickSoon(); }
    void bindTracks();
    void wireHooks();
    void deliverTakes();
    void awaitMachineSwaps();
    // A switch that keeps the tick busy was set: the next tick comes at the busy cadence.
    // Any thread: the timer is set on the message thread only, where the tick reads it.
    void tickSoon();
    // At the end of a host's state load (its thread, under the state lock): the history
    // takes the load, the preset current before it held in its step.
    void recordHostLoad (const void* data, int size);
    std::optional<std::optional<std::uint64_t>> savedHashOfRestoredPreset();

    const bool offline;
    std::atomic<bool> stateRestored { false };
    tarvo::MilliClock clock;
    // In construction order.
    tarvo::RequestedMachines requestedMachines {};
    tarvo::ParameterTree parameterTree;
    tarvo::Kit kit;
    tarvo::seq::Sequencer sequencer;
    tarvo::LiveRequests live;
    tarvo::MachineChoice machines { parameterTree, requestedMachines, kit, sequencer };
    tarvo::MachineWorker worker { [this] { machines.servicePass(); }, [this] { return machines.workLeft(); } };
    tarvo::TrackSamples samples { machines, parameterTree };
    tarvo::MasterSection master { parameterTree };
    tarvo::PatternBank bank { sequencer };
    tarvo::InstanceLinks links { sequencer, parameterTree, wrapperType, clock };
    tarvo::SongPlayback song { { sequencer, bank, links, parameterTree } };
    tarvo::SongEditing songEditing { song, bank, parameterTree };
    tarvo::ChainPlayback chainPlayback { sequencer, bank };
    tarvo::MidiInput midiInput { kit };
    tarvo::TakeRecorder takes;
    tarvo::AudioBlock block { { kit, sequencer, machines, live, midiInput, takes, master, links }, parameterTree };
    tarvo::PanelState panel;
    tarvo::Clipboard clipboard;
    tarvo::MidiLearn midiLearn { midiInput, kit, [] { return tarvo::PresetLibrary::folder(); } };
    tarvo::MidiProfiles profiles { midiLearn, [] { return tarvo::PresetLibrary::folder(); }, korvel::midiDevicesSeen };
    tarvo::LiveCapture liveCapture { bank, live, midiInput, panel };
    tarvo::PatternEditing editing { bank, live, panel, parameterTree };
    tarvo::NoteMutes noteMutes { midiInput, editing };
    tarvo::PitchEditing pitch { bank, parameterTree, requestedMachines };
    tarvo::KnobPages knobs { { panel, live, bank, sequencer, requestedMachines, parameterTree } };
    tarvo::KnobWriter knobWriter { { knobs, editing, bank, live, panel, parameterTree } };
    tarvo::ClipboardEditing clipboardEditing { { clipboard, bank, live, panel, knobs, machines, parameterTree } };
    juce::Random random; // the processor's one random source
    tarvo::Randomiser randomiser { { bank, panel, requestedMachines, parameterTree, random } };
    tarvo::Transport transport { bank, song, links, sequencer, parameterTree };
    tarvo::PresetLibrary presets;
    tarvo::PresetMatch presetMatch;
    tarvo::StateDocument state { parameterTree, { kit, live, bank, song, links, midiInput, midiLearn, machines, worker, presets, sequencer } };
    tarvo::SampleDocument sampleDocument { parameterTree, state.lock(), samples, [] { return tarvo::PresetLibrary::sampleFolder(); } };
    tarvo::TickCadence cadence;
    tarvo::UndoHistory undo { { *this, bank, song, links, kit, midiLearn, midiInput, samples, state, presets, live, worker } };
    // The preset and mark current when the host's load began (under the state lock).
    tarvo::UndoHistory::PresetHeld heldBeforeHostLoad;
    // The match the host's document carried (under the state lock, during its load).
    std::optional<tarvo::PresetMatch::Seen> carriedMatch;
    tarvo::SoundFiles sounds { { clipboardEditing, clipboard, parameterTree, samples, undo },
                               [] { return tarvo::PresetLibrary::folder(); },
                               [] { return tarvo::PresetLibrary::sampleFolder(); } };
    tarvo::SoundLists soundLists { parameterTree, presets, sounds };
    tarvo::PatchAudition audition { { sounds, samples, undo, machines, parameterTree, state.lock() },
                                    takes.instanceId(),
                                    [] { return tarvo::PresetLibrary::sampleFolder(); } };
    tarvo::StatusLine status;
    tarvo::PresetSaving presetSaving { { presets, presetMatch, state, samples, undo, takes } };
    tarvo::PresetLoading presetLoading { { parameterTree, presets, presetMatch, presetSaving, state, undo, samples, bank, song, links, kit, midiInput, midiLearn } };
    tarvo::PresetImports imports; // destroyed first: a running import is cancelled and joined

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvoAudioProcessor)
};
