// The processor as a plug-in: buses, construction and destruction, preparation,
// the host-facing operations and the engine switches.
#include "engine/PluginProcessor.h"

#include "engine/HoteStandalone.h"
#include "machines/MachineRegistry.h"
#include "machines/TrackParamBinding.h"
#include "project/Presets.h"
#include "ui/editor/SkinEditor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kTimerMs = 25;
// One key per track in track order: the middle letter row of an AZERTY keyboard for the first
// eight, the row above it for the rest.
constexpr int kDefaultPadKeys[TarvoAudioProcessor::kTracks] = { 'Q', 'S', 'D', 'F', 'G', 'H', 'J', 'K',
                                                                'A', 'Z', 'E', 'R', 'T', 'Y', 'U', 'I' };

juce::String randomInstanceId()
{
    // The value stays below 2^24 and so fits six hexadecimal digits; the padding keeps the length
    // fixed, 0x2af becoming "0002af".
    const int value = juce::Random::getSystemRandom().nextInt (1 << 24);
    return juce::String::toHexString (value).toLowerCase().paddedLeft ('0', 6);
}

bool isStereoOrMono (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}

// Atomics cannot be copied, so std::array::fill does not work on them and each one is stored to in
// turn.
template <typename T, size_t N>
void storeAll (std::array<std::atomic<T>, N>& values, T v)
{
    for (auto& value : values)
        value.store (v);
}
} // namespace

juce::AudioProcessor::BusesProperties TarvoAudioProcessor::busesTarvo()
{
    // This runs while the base class is still being constructed, before wrapperType can be read,
    // so the wrapper is asked for through the static JUCE call.
    const bool standalone = juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
    auto buses = BusesProperties()
                     .withInput ("Input", juce::AudioChannelSet::stereo(), standalone)
                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    // The eight extra outputs exist from the start but are off until the host enables them.
    for (int i = 1; i <= 8; ++i)
        buses = buses.withOutput ("Out " + juce::String (i), juce::AudioChannelSet::stereo(), false);
    return buses;
}

TarvoAudioProcessor::TarvoAudioProcessor()
    : juce::AudioProcessor (busesTarvo()),
      apvts (*this, nullptr, "TARVO", tarvo::createParameterLayout (requestedMachine))
{
    for (int t = 0; t < kTracks; ++t)
    {
        // The ids are kept because the destructor must remove the listeners under the same ones.
        machineIds[(size_t) t] = tarvo::ParamIds::machine (t);
        machineExtIds[(size_t) t] = tarvo::ParamIds::machineExt (t);
    }

    // A processor made in-process for the standalone wrapper (setTypeOfNextNewPlugin)
    // knows its wrapper only now: its input is on by default too.
    if (wrapperType == wrapperType_Standalone)
        if (auto* input = getBus (true, 0); input != nullptr && ! input->isEnabled())
            input->enable();

    recorderMachine = tarvo::MachineRegistry::indexOfId ("rm_rec");
    instanceId = randomInstanceId();
    kit.pairCreated = [this] (int track, tarvo::MachinePair& pair) { giveSamples (track, pair); };

    for (int t = 0; t < kTracks; ++t)
    {
        auto binding = tarvo::bindSlot (apvts, t);
        for (int k = 0; k < tarvo::ParamIds::kMachineParams; ++k)
            bindingHeads[(size_t) t].p[k] = binding.machineParams[k];
        // These point at the processor's own members, so a later change of a switch or of the solo
        // mask is visible through the binding without binding the slot again.
        binding.lfoOn = &lfoOn;
        binding.fxOn = &fxOn;
        binding.soloMask = &soloMask;
        kit.voice (t).binding = binding;
        kit.voice (t).setTrackIndex (t);
        apvts.addParameterListener (machineIds[(size_t) t], this);
        apvts.addParameterListener (machineExtIds[(size_t) t], this);
    }
    // Listeners report only changes made after they were added, so this runs once for the values
    // already there.
    refreshMachineMirrors();

    // The parameter strings are looked up once here; the returned pointers stay valid as long as
    // apvts exists. An unknown id would give a null pointer.
    seqOnRaw = apvts.getRawParameterValue (tarvo::ParamIds::seqOn);
    seqBpmRaw = apvts.getRawParameterValue (tarvo::ParamIds::seqBpm);
    swingRaw = apvts.getRawParameterValue (tarvo::ParamIds::seqSwing);
    masterGainRaw = apvts.getRawParameterValue (tarvo::ParamIds::masterGain);
    masterLimitRaw = apvts.getRawParameterValue (tarvo::ParamIds::masterLimit);
    for (int i = 0; i < tarvo::fx::kReglages; ++i)
        mfxRaw[(size_t) i] = apvts.getRawParameterValue (tarvo::ParamIds::kMasterFxIds[i]);

    // -1 stands for none, since 0 is a valid controller number and step index.
    storeAll (knobCc, -1);
    storeAll (noteCommand, -1);
    storeAll (ccCommand, -1);
    storeAll (pendingKnobCc, -1);
    storeAll (recordedStep, -1);
    storeAll (recordedParam, -1);
    std::copy (std::begin (kDefaultPadKeys), std::end (kDefaultPadKeys), padKeys.begin());

    // Taken before chargeMidiLearn() runs, so it holds the text as it was before that call; it
    // then fills in for an empty last text.
    midiLearnTextDefault = texteMidiLearn();
    chargeMidiLearn();
    if (midiLearnTextLast.isEmpty())
        midiLearnTextLast = midiLearnTextDefault;
    writeMappingToState();

    // Both hashes start equal, so a new processor shows no difference between its live and saved
    // edits.
    liveEditHash = savedEditHash = editHash();
    captureSnapshot();
    startTimer (kTimerMs);
    servant = std::make_unique<Servant> (*this);
    chargeRaccourcis();

    // Shared by all instances in the process. exchange() returns the old value, so only the first
    // instance to get there installs the presets; one with the switch off stops at the first test
    // and leaves the flag alone.
    static std::atomic<bool> factoryPresetsInstalled { false };
    if (presetsUsineAuDemarrage && ! factoryPresetsInstalled.exchange (true))
        installePresetsUsine (korvel::dossierPresetsUsine ("TARVO"));
}

TarvoAudioProcessor::~TarvoAudioProcessor()
{
    // Whatever can call back into this object is stopped before its members go: the timer, the
    // slots whose lambdas capture this, the link with its thread, the worker and last the
    // parameter listeners.
    stopTimer();
    korvel::hoteStandalone().clearLinkSlots (this);
    patternLink.reset();
    stopWorker();
    for (int t = 0; t < kTracks; ++t)
    {
        apvts.removeParameterListener (machineIds[(size_t) t], this);
        apvts.removeParameterListener (machineExtIds[(size_t) t], this);
    }
}

bool TarvoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A disabled main output is neither mono nor stereo, so it is refused here; the inputs and the
    // extra outputs may be disabled.
    if (layouts.outputBuses.isEmpty() || ! isStereoOrMono (layouts.outputBuses.getReference (0)))
        return false;
    for (const auto& in : layouts.inputBuses)
        if (! in.isDisabled() && ! isStereoOrMono (in))
            return false;
    // The extra outputs are stricter than the main one: mono is refused.
    for (int i = 1; i < layouts.outputBuses.size(); ++i)
        if (const auto& out = layouts.outputBuses.getReference (i); ! out.isDisabled() && out != juce::AudioChannelSet::stereo())
            return false;
    return true;
}

void TarvoAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The buffers get at least kMinBuffer samples, even when the host announces smaller blocks.
    const int n = std::max (samplesPerBlock, kMinBuffer);
    linkSync.prepare (sampleRate, samplesPerBlock);
    if (linkDisponible())
    {
        // Each instance that is prepared takes over these shared slots. linkOwner records which
        // one holds them, and the destructor passes the same pointer to clearLinkSlots().
        auto& slots = korvel::hoteStandalone();
        slots.linkAvailable = [this] { return linkDisponible(); };
        slots.linkActive = [this] { return ablOn.load(); };
        slots.setLinkActive = [this] (bool on) { setAblLink (on); };
        slots.linkPeers = [this] { return linkPeers(); };
        slots.linkOwner = this;
        if (ablOn.load())
            linkSync.setEnabled (! linkOverride);
    }
    // The worker is stopped before the buffers are reassigned, which can move their memory, and
    // starts again only once everything is prepared.
    stopWorker();

    for (auto* buffer : { &scratchBuffer, &inputCopyL, &inputCopyR, &echoSend, &reverbSend })
        buffer->assign ((size_t) n, 0.0f);
    masterBus.prepare (sampleRate);
    kit.prepare (sampleRate, n);
    sequencer.prepare (sampleRate, n);
    seqWasPlaying = false;
    // The count is taken over as it stands, so stops from before this call are not seen as new.
    seqStopsSeen = sequencer.stopCount.load();
    takeSampleRate = sampleRate;
    for (int t = 0; t < kTracks; ++t)
    {
        captureL[(size_t) t].assign ((size_t) n, 0.0f);
        captureR[(size_t) t].assign ((size_t) n, 0.0f);
    }
    captureMask = 0;

    // 20 ms of gain ramp, 960 samples at 48 kHz. The limiter's factor has a time constant of 80
    // ms: applied once per sample, it brings a value down to about 37 % in 3840 samples.
    gainRampLength = (int) std::floor (0.02 * sampleRate);
    limiterRelease = (float) std::exp (-1.0 / (0.08 * sampleRate));
    limiterEnvelope = 0.0f;
    // The gain starts on its target with no ramp left, so playback does not fade in from an old
    // value; without the parameter it is 1.
    gainCurrent = gainTarget = masterGainRaw != nullptr ? masterGainOf (masterGainRaw->load()) : 1.0f;
    gainRampLeft = 0;

    // Read after kit.prepare(). Voice 0 stands for all voices, and the takes and the host are
    // given the same figure.
    takeLatency = kit.voice (0).getLatency();
    prises.prepare (sampleRate, takeLatency);
    setLatencySamples (takeLatency);
    if (autoService)
        startWorker();
}

void TarvoAudioProcessor::releaseResources()
{
    stopWorker();
}

void TarvoAudioProcessor::reset()
{
    kit.reset();
    masterBus.reset();
    limiterEnvelope = 0.0f;
    // Jumps to the target instead of finishing a ramp that belonged to the sound before the reset.
    gainCurrent = gainTarget;
    gainRampLeft = 0;
}

double TarvoAudioProcessor::getTailLengthSeconds() const
{
    if (! fxOn.load())
        return 2.0;
    const auto s = reglagesMasterFx();
    const double tempo = sequencer.tempo.load();
    const double bpm = tempo > 0.0 ? tempo : 120.0;
    // 240 / bpm is four beats in seconds, and delTime counts 32nds of that: at 120 bpm a value of
    // 8 gives 2 x 8 / 32 = 0.5 s. The echo is capped at 4.2 s.
    const double echoTime = std::min (240.0 / bpm * juce::jlimit (1.0, 64.0, (double) s.delTime) * 0.03125, 4.2);
    // Feedback is a percentage; stopping at 99 keeps the logarithm below from being 0 and dividing
    // by it.
    const double feedback = s.delFeedback < 0.0f ? 0.0 : std::min ((double) s.delFeedback, 99.0) / 100.0;
    // The number of repeats until the echo falls to a thousandth (-60 dB): with feedback 0.5 it is
    // 9.97, rounded up to 10.
    const double repeats = feedback > 0.001 ? std::max (1.0, std::ceil (std::log (0.001) / std::log (feedback))) : 1.0;
    const double roomTail = std::max ((double) s.revPredelay, 0.0) * 0.001 + juce::jlimit (0.1, 20.0, (double) s.revDecay);
    // The longer of the two tails counts, not their sum, plus 2 s and at most 30 s in all. Ten
    // echoes of 0.5 s against a room tail of 2.5 s give 5 + 2 = 7 s.
    return std::min (std::max (roomTail, echoTime * repeats) + 2.0, 30.0);
}

juce::AudioProcessorEditor* TarvoAudioProcessor::createEditor()
{
    if (wrapperType == wrapperType_Standalone && ! lastPresetLoaded)
    {
        // Set before the call, so closing and reopening the editor does not load the preset again
        // over later work.
        lastPresetLoaded = true;
        chargeDernierPreset();
    }
    return new tarvo::ui::perso::SkinEditor (*this);
}

void TarvoAudioProcessor::setExtended (bool on)
{
    // The switch changes before the mapping is written, so the write can already see the new
    // value; the two setters below keep the same order.
    locksOn.store (on);
    writeMappingToState();
}

void TarvoAudioProcessor::setLfoActive (bool on)
{
    lfoOn.store (on);
    writeMappingToState();
}

void TarvoAudioProcessor::setFxActive (bool on)
{
    fxOn.store (on);
    writeMappingToState();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // JUCE's entry point for creating the plug-in; the caller takes ownership of the processor.
    return new TarvoAudioProcessor();
}
