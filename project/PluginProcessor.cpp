// The processor as a plug-in: buses, construction and wiring of its parts,
// preparation, the host-facing operations and the 25 ms tick.
#include "project/PluginProcessor.h"

#include "editing/MidiTargets.h"
#include "machines/MachineRegistry.h"
#include "machines/TrackParamBinding.h"
#include "project/PresetHash.h"
#include "project/PresetSampleFiles.h"
#include "project/XmlFiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace
{
constexpr bool kInstallFactoryPresetsAtStart = true;

bool isStereoOrMono (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

juce::AudioProcessor::BusesProperties TarvoAudioProcessor::busesTarvo()
{
    const bool standalone = juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
    auto buses = BusesProperties()
                     .withInput ("Input", juce::AudioChannelSet::stereo(), standalone)
                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    for (int i = 1; i <= 8; ++i)
        buses = buses.withOutput ("Out " + juce::String (i), juce::AudioChannelSet::stereo(), false);
    return buses;
}

TarvoAudioProcessor::TarvoAudioProcessor (Instance instance)
    : juce::AudioProcessor (busesTarvo()),
      offline (instance == Instance::offline),
      parameterTree (*this, tarvo::StateDocument::kStateType, tarvo::createParameterLayout (requestedMachines))
{
    // A processor made in-process for the standalone wrapper (setTypeOfNextNewPlugin)
    // knows its wrapper only now: its input is on by default too.
    if (wrapperType == wrapperType_Standalone)
        if (auto* input = getBus (true, 0); input != nullptr && ! input->isEnabled())
            input->enable();

    bindTracks();
    wireHooks();
    if (offline)
    {
        links.isolate();
        worker.setAutoService (false);
        midiLearn.setFileWrites (false);
        takes.setSaveTakes (false);
    }
    midiLearn.start();
    state.writeMapping();
    state.writePatterns();
    sampleDocument.writeSamples();
    sampleDocument.writeBank();
    undo.start();
    if (! offline)
        startTimer (kTickMs);
    midiLearn.loadShortcuts();

    static std::atomic<bool> factoryPresetsInstalled { false };
    if (kInstallFactoryPresetsAtStart && ! offline && ! factoryPresetsInstalled.exchange (true))
        presets.installFactoryPresets (presets.factoryFolder());
}

TarvoAudioProcessor::~TarvoAudioProcessor()
{
    cancelPendingUpdate();
    stopTimer();
    links.close();
    worker.stop();
}

// Each voice reads its track's parameters through pointers bound once.
void TarvoAudioProcessor::bindTracks()
{
    for (int t = 0; t < kTracks; ++t)
    {
        auto binding = tarvo::bindSlot (parameterTree, t);
        for (int k = 0; k < tarvo::ParamIds::kMachineParams; ++k)
            live.machineParams[(size_t) t][(size_t) k] = binding.machineParams[k];
        binding.lfoOn = &live.lfoOn;
        binding.fxOn = &live.fxOn;
        binding.soloMask = &live.soloMask;
        kit.voice (t).binding = binding;
        kit.voice (t).setTrackIndex (t);
    }
}

void TarvoAudioProcessor::wireHooks()
{
    const auto writeMapping = [this] { state.writeMapping(); };
    kit.pairCreated = [this] (int track, tarvo::MachinePair& pair) { samples.giveTo (track, pair); };
    machines.swapAsked = [this] { worker.wake(); };
    pitch.sampleRoot = [this] (int track) {
        const auto sample = samples.shownSample (track); // a bank track's slot, else its own sample
        return sample != nullptr ? sample->rootNote : -1;
    };
    midiLearn.report = [this] (const juce::String& message) { status.post (message); };
    randomiser.snapshot = [this] { undo.captureSnapshot(); };
    clipboardEditing.snapshot = [this] { undo.captureSnapshot(); };
    clipboardEditing.trackSample = [this] (int track) {
        const auto held = samples.fileAndSample (track);
        return tarvo::ClipboardEditing::TrackSample { held.first, held.second };
    };
    clipboardEditing.placeSample = [this] (int track, const juce::File& file, tarvo::SampleRef sample) {
        samples.place (track, file, std::move (sample));
    };
    samples.trackFilesChanged = [this] { sampleDocument.writeSamples(); };
    samples.bankFilesChanged = [this] { sampleDocument.writeBank(); };
    presetSaving.writeSamples = [this] { sampleDocument.writeSamples(); };
    sampleDocument.report = [this] (const juce::String& message) { status.post (message); };
    sampleDocument.childNamed = [this] (const juce::Identifier& type) { return state.childNamed (type); };
    state.writeSampleElements = [this] {
        sampleDocument.writeSamples();
        sampleDocument.writeBank();
    };
    state.readSampleElements = [this] (tarvo::StateDocument::MissingSamples missing) {
        return sampleDocument.readElements (missing == tarvo::StateDocument::MissingSamples::keptMissing);
    };
    state.hostLoadStarts = [this] (juce::XmlElement& document) {
        carriedMatch = tarvo::PresetMatch::takeFrom (document);
        undo.hostLoadBegins(); // while a patch is on preview, with the track's own sound
        audition.endForHostLoad();
        stateRestored = true;
        heldBeforeHostLoad = { presets.currentPreset(), presets.favouriteOn(), {} };
    };
    state.hostLoadEnds = [this] (const void* data, int size) { recordHostLoad (data, size); };
    undo.settleAside = [this] {
        if (! audition.pending()) // an audition the host's load ended; one starting now stays
            audition.tick();
    };
    state.documentMade = [this] (juce::XmlElement& document) { audition.ownSoundInto (document); };
    audition.report = [this] (const juce::String& message) { status.post (message); };
    bank.songDrives = [this] { return song.drivesPatterns(); };
    bank.selected = [this] (int p) {
        if (! song.songMode())
            links.sendPattern (p);
    };
    bank.mappingChanged = writeMapping;
    bank.pushed = [this] { song.followEdits(); };
    bank.chainChanged = [this] { chainPlayback.handOver (bank.chain(), bank.chainAt()); };
    links.songMode = [this] { return song.songMode(); };
    links.mappingChanged = writeMapping;
    links.switchSet = [this] { tickSoon(); };
    song.modeOn = [this] { tickSoon(); };
    midiLearn.mappingChanged = writeMapping;
    midiLearn.underStateLock = [this] (const std::function<void()>& change) {
        const std::lock_guard<std::recursive_mutex> guard (state.lock());
        change();
    };
    midiLearn.targets = tarvo::midiTargets (parameterTree, live, knobWriter);
    profiles.setupChange = [this] (const std::function<void()>& change) {
        const std::lock_guard<std::recursive_mutex> guard (state.lock());
        undo.keepCleanAcross ([&] {
            change();
            state.writeMapping();
        });
    };
    const auto writePatterns = [this] { state.writePatterns(); };
    editing.patternsChanged = writePatterns;
    liveCapture.patternsChanged = writePatterns;
    pitch.patternsChanged = writePatterns;
    randomiser.patternsChanged = writePatterns;
    clipboardEditing.patternsChanged = writePatterns;
}

bool TarvoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.outputBuses.isEmpty() || ! isStereoOrMono (layouts.outputBuses.getReference (0)))
        return false;
    for (const auto& in : layouts.inputBuses)
        if (! in.isDisabled() && ! isStereoOrMono (in))
            return false;
    for (int i = 1; i < layouts.outputBuses.size(); ++i)
        if (const auto& out = layouts.outputBuses.getReference (i); ! out.isDisabled() && out != juce::AudioChannelSet::stereo())
            return false;
    return true;
}

void TarvoAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const int n = std::max (samplesPerBlock, tarvo::AudioBlock::kMinBuffer);
    links.prepare (sampleRate, samplesPerBlock);
    // No pass or tick runs until the kit and its pairs know the new rate.
    const tarvo::MachineWorker::Pause pause (worker, tarvo::MachineWorker::Pause::Restart::whenAutomatic);
    master.prepare (sampleRate);
    kit.prepare (sampleRate, n);
    sequencer.prepare (sampleRate, n);
    block.prepare (n);
    const int latency = kit.voice (0).getLatency();
    takes.prepare (sampleRate, n, latency);
    setLatencySamples (latency);
}

void TarvoAudioProcessor::releaseResources()
{
    const tarvo::MachineWorker::Pause pause (worker, tarvo::MachineWorker::Pause::Restart::never);
}

void TarvoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    cadence.blockProcessed();
    if (isNonRealtime())
        awaitMachineSwaps();
    block.process (*this, buffer, midi);
}

// Offline, a block starts only once every machine asked for before it that its
// voice can take is built, however long the worker would take: the render
// thread waits for a pass under way, makes the pass itself and lets the worker
// go on. In real time a swap lands when the worker has built it.
void TarvoAudioProcessor::awaitMachineSwaps()
{
    if (! machines.swapsPending())
        return;
    const tarvo::MachineWorker::Pause pause (worker);
    machines.servicePass();
}

void TarvoAudioProcessor::reset()
{
    kit.reset();
    master.reset();
}

double TarvoAudioProcessor::getTailLengthSeconds() const
{
    return master.tailSeconds (sequencer.tempo.load(), live.fxOn.load());
}

// The document carries the match with the current preset while the work still has its hash.
void TarvoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    std::unique_ptr<juce::XmlElement> document;
    {
        const std::lock_guard<std::recursive_mutex> guard (state.lock());
        document = state.asXml();
        if (document != nullptr)
            presetMatch.writeInto (*document, presets.currentPreset(), undo.editHash());
    }
    if (document != nullptr)
        tarvo::StateDocument::pack (*document, destData);
}

void TarvoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    state.load (data, sizeInBytes);
}

// While a preparation or a state load runs on another thread, the tick waits for the next one.
void TarvoAudioProcessor::tick()
{
    const auto now = clock.nowMs();
    if (const tarvo::MachineWorker::Turn turn { worker }; turn)
    {
        if (! worker.isRunning())
            machines.servicePass();
        const std::lock_guard<std::recursive_mutex> guard (state.lock());
        messageThreadWork();
        audition.tick();
        undo.tick (now);
    }
    if (offline)
        return;
    const bool importing = imports.tick();
    // The links switch patterns and the song's shown row follows on the tick: a host resuming after a pause finds it busy.
    const bool keepBusy = song.songMode() || links.instanceLinkOn() || links.abletonLinkOn();
    const bool workPending = importing || keepBusy || undo.captureWaits() || machines.workLeft();
    if (const int ms = cadence.nextIntervalMs (now, workPending); ms != getTimerInterval())
        startTimer (ms);
}

// The host's thread, under the state lock: the history gets the load before anything after it.
void TarvoAudioProcessor::recordHostLoad (const void* data, int size)
{
    const auto document = std::hash<std::string_view> {}(std::string_view (static_cast<const char*> (data), (size_t) size));
    undo.hostLoadEnded ({ heldBeforeHostLoad, savedHashOfRestoredPreset(), (std::uint64_t) document });
}

// The "*" compares the state with the preset file it names; none: no such file, the saved hash stays.
// A match carried by the document, or held since the file was last read, written or
// compared, gives the hash while the file has the same bytes, the state the same hash and
// the file's samples resolve to the same track files.
std::optional<std::optional<std::uint64_t>> TarvoAudioProcessor::savedHashOfRestoredPreset()
{
    const auto carried = std::exchange (carriedMatch, std::nullopt);
    const auto preset = presets.currentPreset();
    if (offline || ! preset.existsAsFile())
        return std::nullopt;
    juce::MemoryBlock bytes;
    if (! tarvo::readFileBytes (preset, tarvo::kMaxXmlFileBytes, bytes))
        return std::optional<std::uint64_t> {};
    const auto print = tarvo::PresetMatch::printOf (bytes);
    const auto hash = undo.editHash();
    std::optional<std::optional<std::uint64_t>> samplesNow; // resolved once, for a match made from these
    for (const auto& seen : { carried, presetMatch.heldFor (preset) })
    {
        if (! tarvo::PresetMatch::madeFrom (seen, print, hash))
            continue;
        if (! samplesNow)
            samplesNow = tarvo::presetSamplesPrint (bytes, tarvo::PresetLibrary::sampleFolder());
        if (const auto saved = tarvo::PresetMatch::savedHash (seen, print, hash, *samplesNow))
        {
            presetMatch.remember (preset, *seen);
            return std::optional<std::uint64_t> { saved };
        }
    }
    std::uint64_t trackFiles = 0;
    const auto saved = tarvo::presetHashOver (state, bytes, preset, &trackFiles);
    if (saved)
        presetMatch.remember (preset, { print, hash, *saved, trackFiles });
    return saved;
}

// A state load on the host's thread sets switches too: its request goes to the message thread.
void TarvoAudioProcessor::tickSoon()
{
    if (offline)
        return;
    if (juce::MessageManager::existsAndIsCurrentThread())
        startTimer (tarvo::TickCadence::kBusyMs);
    else
        triggerAsyncUpdate();
}

void TarvoAudioProcessor::serviceMachineChanges()
{
    if (const tarvo::MachineWorker::Turn turn { worker }; turn)
    {
        machines.servicePass();
        messageThreadWork();
    }
}

void TarvoAudioProcessor::messageThreadWork()
{
    links.serviceAbletonTempo();
    bank.reconcilePending();
    song.service();
    bank.serviceChain (song.songMode());
    deliverTakes();
    bank.retryDeferred();
    midiLearn.applyPendingKnobs();
    liveCapture.applyRecordedSteps();
    liveCapture.applyPads();
    noteMutes.service();
    midiLearn.serviceLearned();
    profiles.service();
    midiLearn.serviceEvents();
    links.applySwitch();
    transport.applyReceived();
    if (midiInput.mappingDirty.exchange (false))
        state.writeMapping();
    if (midiInput.reloadRequests.exchange (0) > 0)
        presetLoading.reloadCurrent();
}

// Finished takes go onto their tracks; a track that cannot play a sample gets the player.
void TarvoAudioProcessor::deliverTakes()
{
    takes.prepareIfRequested (machines.requestedMachines());
    const int player = tarvo::MachineRegistry::indexOfId ("rm_play");
    for (auto& take : takes.deliver (takes.folder (tarvo::PresetLibrary::folder())))
    {
        samples.place (take.destination, take.file, take.sample);
        if (! tarvo::MachineRegistry::playsSample (machines.requested (take.destination)))
            machines.select (take.destination, player);
        status.post (take.message);
    }
}

juce::String TarvoAudioProcessor::stepTake (int track, int direction)
{
    const auto load = [this, track] (const juce::File& file, juce::String& failure) {
        const bool loaded = samples.loadSample (track, file, true);
        if (! loaded)
            failure = samples.message();
        return loaded;
    };
    return tarvo::loadAdjacentTake (track, direction, takes.folder (tarvo::PresetLibrary::folder()), samples.file (track), load);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarvoAudioProcessor();
}
