/*
 * Joins a sequencer, a kit of voices and master effects in one audio processor, with the editing
 * state around them. On the audio thread, processBlock carries one Bloc through the private block
 * pieces: sequencer events, live triggers and MIDI become kit triggers, the kit renders the
 * stretches between them, and the main pair then passes through sectionMaster. On the message
 * thread, patterns are edited in plain members and handed to the sequencer through publierCourant
 * and deposerAttente. The two sides meet in atomics, trigger masks and rings. Buffers have to be
 * sized before the first block, since a block longer than scratchBuffer is answered with silence.
 */
#pragma once

#include "editing/Song.h"
#include "engine/AbletonLink.h"
#include "engine/Kit.h"
#include "engine/Prises.h"
#include "engine/fx/Bus.h"
#include "engine/fx/Reglages.h"
#include "engine/Pattern.h"
#include "engine/PatternLink.h"
#include "engine/Sequencer.h"
#include "machines/Machine.h"
#include "machines/SampleData.h"
#include "machines/ParamLayoutHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// The plug-in: one per instance, created by the host through createPluginFilter.
// It owns everything the engine, the editing operations, the project files and
// the user interface work on; the user interface reads and writes the atomic
// members directly.
class TarvoAudioProcessor : public juce::AudioProcessor,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public juce::Timer
{
public:
    // Track sets travel as 32-bit masks with one bit per track (triggerMaskEditor, recorderMask,
    // captureMask), so this count cannot pass 32 without widening them.
    static constexpr int kTracks = 16;
    // Eight banks of sixteen, as patternName spells them: 127 gives bank 7 and remainder 15, hence
    // "H16". The hand-over code has its own constants for the bank sizes, which must change
    // together with this one.
    static constexpr int kPatterns = 128;
    // Pair 0 is the main output and may be mono; pairs 1 to 8 get a destination only when their
    // bus has at least two channels.
    static constexpr int kOutputPairs = 9;
    static constexpr int kBankSlots = 48;
    static constexpr int kKnobs = 8;
    // The ring indices count on as unsigned 32-bit numbers and are reduced modulo this size. A
    // power of two divides their range exactly, so the slot order survives the wrap to zero;
    // another size would break it there.
    static constexpr int kPadRing = 32;
    // juce::AbstractFifo keeps one slot empty to tell full from empty, so at most 511 events can
    // wait.
    static constexpr int kMidiFifo = 512;
    static constexpr int kMinBuffer = 8192;
    static constexpr int kWorkerStopMs = 200;
    static constexpr bool presetsUsineAuDemarrage = true;
    static constexpr std::int64_t kLinkedStartLeadNs = 80000000; // 80 ms

    // The machine-swap worker "TARVO service machines".
    class Servant : public juce::Thread
    {
    public:
        explicit Servant (TarvoAudioProcessor& processor);
        ~Servant() override;
        void run() override;
        void arreter();

    private:
        TarvoAudioProcessor& owner;
    };

    // Stops the worker for its lifetime and restarts it afterwards when it ran.
    class PauseServant
    {
    public:
        explicit PauseServant (TarvoAudioProcessor& processor);
        ~PauseServant();

    private:
        TarvoAudioProcessor& owner;
        bool wasRunning = false;
        JUCE_DECLARE_NON_COPYABLE (PauseServant)
    };

    enum class ClipKind : int { none, track, pattern, machine, sound, step, knobPage, page };

    struct Clipboard
    {
        ClipKind kind = ClipKind::none;
        tarvo::seq::Track track;
        tarvo::seq::Pattern pattern;
        int machine = 0;
        float params[8] {};
        float chain[20] {};
        tarvo::seq::Step step;
        tarvo::seq::Step page[16] {};
        int knobPage = -1;
        bool present[8] {};
        float knobs[8] {};
        bool hasSample = false;
        juce::File sampleFile;
        tarvo::SampleRef sample;
    };

    // Executes learned MIDI commands and knob controllers as if the panel had been used.
    struct ExecuteurMidi
    {
        enum Geste : std::uint8_t { press = 0, release = 1, continuous = 2 };
        virtual ~ExecuteurMidi() = default;
        virtual void commandeMidi (int command, Geste gesture, int value) = 0;
        virtual void potardMidi (int knob, float value) = 0;
    };

    // One learned-command event queued by the audio thread.
    struct EvenementMidi
    {
        // Small fixed-size fields let an event be copied into the preallocated midiEvents array
        // without touching the heap.
        std::int16_t command = -1;
        std::uint8_t gesture = 0;
        std::uint16_t value = 0;
    };

    struct TableMidi
    {
        int notes[128] {};
        int ccs[128] {};
        std::map<juce::String, int> touches;
    };

    // Decides what selectPattern does while the sequencer plays. With 3 playing, choosing 7 in
    // JUMP makes 7 current and publishes it with a jump; in SEQ, 7 waits in pendingPattern and 3
    // stays current until the sequencer has switched. When the sequencer is stopped, both modes
    // act at once.
    enum ModeMotif : int { JUMP = 0, SEQ = 1 };
    enum class SongChamp : int { pattern, repetitions, target, offset, length, tempo, mutes };
    enum class Partie : int { whole, kit, patterns };

    // Soft-takeover state of one pickup target.
    struct Pickup
    {
        bool caught = false;
        bool seen = false;
        float lastSent = 0.0f;
        float written = 0.0f;
        int cc = -2;
    };

    TarvoAudioProcessor();
    ~TarvoAudioProcessor() override;

    // Static, so it can be called while the base class is being constructed, before any member
    // exists.
    static BusesProperties busesTarvo();

    // Host-facing operations.
    const juce::String getName() const override { return "TARVO"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    // The using declaration after this override keeps the base class's double-precision overload
    // visible, which the override would otherwise hide.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    // One program is reported although programs are not used, because some hosts cope badly with a
    // count of zero.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    // Parameter listeners run on whichever thread changed the value, possibly the audio thread, so
    // the handling must neither block nor allocate.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // juce::Timer calls this on the message thread, the one the pattern hand-over methods have to
    // run on.
    void timerCallback() override;

    // Engine switches.
    void setExtended (bool on);
    void setLfoActive (bool on);
    void setFxActive (bool on);

    // Machine choice of a track.
    void refreshMachineMirrors();
    bool machineSlotIsReserved (int track) const;
    void selectMachine (int track, int id);
    void setMachineWithoutDefaults (int track, int id);
    void loadMachineDefaults (int track);

    // Worker and tick.
    void serviceMachineSwaps();
    void serviceMachineChanges();
    void travailThreadMessage();
    void setAutoService (bool on);
    bool autoServiceActive() const;

    // Block pieces.
    tarvo::fx::Reglages reglagesMasterFx() const;
    // Master effects, master gain with its ramp and the limiter on the main pair.
    void sectionMaster (float* left, float* right, int n);
    // Asks the sequencer rather than patterns[currentPattern], because the two can differ: while a
    // song plays, selectPattern moves only the edited pattern. The result is never null; callers
    // pass null themselves when locks are off.
    const tarvo::seq::Pattern* motifJoue() const;

    // Pattern hand-over and selection (message thread).
    void pushPattern();
    // Gives up and sets publishLater when an earlier installation is still untaken, when two or
    // fewer retire slots are free, or when the sequencer refuses. jumpPending is cleared only on
    // success, so a later attempt still jumps.
    void publierCourant();
    // Queues p behind the playing pattern. If 5 was pending and the sequencer does not report it
    // as replaced, 5 had already been taken, so it becomes current before p becomes pending.
    // Queuing the current pattern cancels the wait and, if something was cancelled, publishes the
    // current one again.
    void deposerAttente (int p);
    // Has to run before currentPattern or pendingPattern is trusted, since the sequencer switches
    // on its own and these members learn of it only here.
    void reconcilierAttente();
    // A failed cancellation means the sequencer took the copy first, so that pattern becomes
    // current instead of being dropped.
    void abandonnerAttente();
    // Queues the next chain entry that differs from the playing pattern. With chain 3, 3, 7 at
    // position 0, the second 3 is stepped over (position 1) and 7 is queued; position 2 follows
    // once 7 is current. A chain of identical entries queues nothing.
    void servirChaine();
    // A direct choice drops the chain, which is why servirChaine queues its entries with
    // deposerAttente and not with this method.
    void selectPattern (int p);
    void setModeMotif (ModeMotif m);
    // The first addition also puts the current pattern in front: with 0 current, adding 17 gives
    // "CHAIN A01 B02". At 64 entries it returns "CHAIN FULL" and adds nothing.
    juce::String chaineAjoute (int p);
    // "A01" .. "H16".
    static juce::String patternName (int p);
    // -2 asks for the queued pattern, or the current one when nothing is queued; a valid index
    // returns itself, and other values give the current pattern.
    int banqueDuCoup (int which);
    // Returns -1 and selects nothing unless padsPickPattern is on. Bank 2 with n = 5 selects 2 *
    // 16 + 5 = 37; both inputs are clamped to their ranges.
    int choosePatternInBank (int n);
    // On during the first half of each two units of position: 2.5 is on, 3.25 is off. Negative
    // positions count as 0 and are on.
    bool clignotementAllume() const;

    // Instance link and Ableton Link.
    // Switches the instance link; false when it should run but its port could not be bound.
    bool setLien (bool on);
    void appliquerLien();
    bool estHeberge() const;
    static std::int64_t maintenantNs();
    // A synchronised start 80 ms ahead when linked outside a host; its time, else 0.
    std::int64_t preparerDepartLie();
    // The local start or stop of the transport, announced to the linked instances.
    juce::String transportLocal (bool start);
    void annoncerTransport (bool play, std::int64_t startNs);
    // The other instances that announce a port (stale files included until a send removes them).
    int instancesLiees() const;
    bool linkDisponible() const;
    void setAblLink (bool on);
    int linkPeers() const;
    void servirAblLink();

    // Take recorder.
    void demarrerPrise (int track, const tarvo::DemandePrise& request, int offset);
    void servirPrises();
    juce::File dossierDesPrises() const;
    juce::Array<juce::File> prisesDeLaPiste (int track) const;

    // Editing, song and MIDI services.
    juce::String texteMidiLearn() const;
    void chargeMidiLearn();
    void chargeRaccourcis();
    void servirChanson();
    juce::String jouerChanson();
    void arreterChanson();
    void applyPendingCc();
    void applyPendingRec();
    void applyPendingPads();
    void servirMidiAppris();
    void serviceProfilsMidi();
    void servirEvenementsMidi();
    void noterHauteurClavier (int track, float semitones);
    int pasCapte (int track) const;

    // State document, undo and files.
    void writeMappingToState();
    void readMappingFromState();
    void readPatternsFromState();
    std::uint64_t editHash() const;
    void captureSnapshot();
    juce::File presetDirectory() const;
    int installePresetsUsine (const juce::File& factoryFolder);
    void chargeDernierPreset();
    bool rechargerPresetCourant();
    void poserEchantillon (int track, const juce::File& file, tarvo::SampleRef sample);

    // ---- members, in construction order ----
    int reloadKeptPattern = -1;
    int hostedOverride = -1;
    std::unique_ptr<tarvo::seq::Pattern> allTracksStart;
    juce::String midiLearnTextDefault;
    juce::String midiLearnTextLast;
    juce::String midiProfileName;
    std::set<juce::String> devicesHandled;
    std::atomic<bool> pickupOn { true };
    std::array<Pickup, 10> pickupStates {};
    bool lastPresetLoaded = false;
    // Declared ahead of the kit, sequencer and samples, so those members are destroyed before it.
    // The thread must therefore be stopped before member destruction begins.
    std::unique_ptr<Servant> servant;
    bool autoService = true;
    tarvo::RequestedMachines requestedMachine {};
    std::array<std::atomic<int>, kTracks> machineMirror {};
    std::array<std::atomic<int>, kTracks> machineExtMirror {};
    juce::AudioProcessorValueTreeState apvts;
    tarvo::Kit kit;
    tarvo::seq::Sequencer sequencer;
    std::uint64_t snapshotHash = 0;
    std::array<tarvo::SampleRef, kTracks> trackSamples {};
    std::array<juce::File, kTracks> trackSampleFiles {};
    std::array<tarvo::SampleRef, kBankSlots> bankSamples {};
    std::array<juce::File, kBankSlots> bankFiles {};
    std::mutex sampleMutex;
    // Recursive, so a method holding it can call another that locks it again. The audio thread
    // must not take this mutex or sampleMutex.
    std::recursive_mutex stateMutex;
    std::array<std::atomic<bool>, kTracks> forceMachineRequest {};
    juce::String statusMessage;
    std::array<std::atomic<bool>, kTracks> loadDefaultsOnSwap {};
    Clipboard clipboard;
    Clipboard pasteUndo;
    struct PasteRecord
    {
        bool valid = false;
        int kind = 0;
        int target = -1;
        std::uint64_t hash = 0;
    } pasteUndoInfo;
    bool publishLater = false;
    // When off, sequencer events reach the kit with a null step, no slide and no locks: only track
    // and velocity remain.
    std::atomic<bool> locksOn { true };
    std::atomic<bool> lfoOn { true };
    std::atomic<bool> fxOn { true };
    std::atomic<std::uint32_t> soloMask { 0 };
    tarvo::fx::Bus masterBus;
    // Both send buffers need at least the length of scratchBuffer, because beginBloc checks the
    // block size against that one alone.
    std::vector<float> echoSend;
    std::vector<float> reverbSend;
    juce::File currentPreset;
    bool modified = false;
    std::vector<juce::MemoryBlock> undoHistory;
    int undoCursor = 0;
    std::uint64_t liveEditHash = 0;
    std::uint64_t savedEditHash = 0;
    int stableTicks = -1;
    // Receives the right channel when the main bus is mono; its size is also the longest block
    // accepted.
    std::vector<float> scratchBuffer;
    std::vector<float> inputCopyL, inputCopyR;
    // Kept apart because an editor trigger may start a take and be recorded as a step, while a
    // project trigger does neither. Repeated requests for one track within a block merge into one
    // bit.
    std::atomic<std::uint32_t> triggerMaskEditor { 0 };
    std::atomic<std::uint32_t> triggerMaskProject { 0 };
    std::array<tarvo::seq::Pattern, kPatterns> patterns {};
    // Not atomic, as it belongs to the message thread; block code uses motifJoue() instead.
    int currentPattern = 0;
    std::atomic<int> patternMode { JUMP };
    std::unique_ptr<tarvo::PatternLink> patternLink;
    std::atomic<bool> linkOn { false };
    LinkSync linkSync;
    TeteLink linkPlayHead;
    std::atomic<bool> ablOn { false };
    // When its source function is set, choosePlayHead calls that in place of linkSync.capture().
    LinkCaptureSlot linkCapture;
    bool linkOverride = false;
    bool linkCapturing = false;
    int linkOverridePeers = 0;
    int linkJoinTicks = 0;
    double linkTempoPushed = 0.0;
    std::atomic<bool> allTracks { false };
    // While set, selectPattern does not send the choice on, which keeps linked instances from
    // echoing a received pattern back and forth.
    bool applyingReceived = false;
    float linkTempoSent = -1.0f;
    tarvo::seq::Song song;
    std::atomic<bool> songMode { false };
    tarvo::seq::Song songClipboard;
    bool songCopied = false;
    tarvo::seq::SongPlayer songPlayer;
    bool songPlaying = false;
    double songStartTime = -1.0;
    int pendingPattern = -1;
    bool jumpPending = false;
    std::vector<int> chain;
    int chainPosition = 0;
    std::atomic<int> selectedTrack { 0 };
    std::atomic<int> trackPage { 0 };
    std::atomic<bool> rtrgOnly { false };
    std::atomic<int> masterFxPage { -1 };
    std::atomic<bool> lfoEdit { false };
    std::array<std::atomic<float>*, tarvo::fx::kReglages> mfxRaw {};
    std::atomic<int> browseKit { 0 }, browsePattern { 0 };
    std::atomic<int> stepPage { 0 };
    std::atomic<bool> padBaseMode { false };
    std::atomic<bool> keyMode { false };
    std::atomic<bool> muteWindowOpen { false };
    std::atomic<std::uint32_t> muteByNoteMask { 0 };
    // Each entry packs note * 256 + velocity: 15460 is note 60 at velocity 100. The writer has to
    // fill the slot before advancing padRingWrite, or the audio thread could play a stale entry.
    std::array<int, kPadRing> padRing {};
    std::atomic<std::uint32_t> padRingWrite { 0 }, padRingRead { 0 };
    std::atomic<bool> padBaseLearn { false };
    std::atomic<int> padBase { -1 };
    std::atomic<std::uint32_t> padsPressed { 0 };
    std::atomic<bool> padsSelectPatterns { false };
    std::atomic<int> padPatternSelect { -1 };
    std::array<std::atomic<int>, kTracks> padVelocities {};
    std::array<std::atomic<int>, kKnobs> knobCc {};
    juce::StringArray commandNames;
    // Indexed by the 7-bit MIDI number, so 0 to 127 covers the whole range.
    std::array<std::atomic<int>, 128> noteCommand {};
    std::array<std::atomic<int>, 128> ccCommand {};
    std::atomic<int> learnArmed { -1 };
    std::atomic<int> learnedEvent { -1 };
    juce::AbstractFifo midiEventFifo { kMidiFifo };
    std::array<EvenementMidi, kMidiFifo> midiEvents {};
    ExecuteurMidi* executeur = nullptr;
    bool midiLearnMode = false;
    int learnMessageCount = 0, pickupMessageCount = 0;
    juce::String learnTexts[4];
    std::map<juce::String, int> shortcuts;
    juce::String keyLearnCommand, keyLearnLabel;
    std::atomic<int> knobCcLearn { -1 };
    std::array<std::atomic<int>, kKnobs> pendingKnobCc {};
    std::atomic<bool> recordOn { false };
    bool seqWasPlaying = false;
    // A stop followed by a restart between two checks leaves the playing flag unchanged; only this
    // count reveals it.
    std::uint32_t seqStopsSeen = 0;
    tarvo::Prises prises;
    int recorderMachine = -1;
    int takeLatency = 0;
    double takeSampleRate = 48000.0;
    std::array<std::vector<float>, kTracks> captureL, captureR;
    // Read once per block in markRecorders, so the rendered segments of a block agree on which
    // tracks are captured.
    int captureMask = 0;
    juce::String instanceId;
    juce::File takesFolderOverride;
    bool saveTakes = true;
    std::array<int, kTracks> takeCounters {};
    std::atomic<bool> recordArm { true };
    std::atomic<int> bankShown { 0 };
    std::atomic<bool> padsPickPattern { false };
    std::array<std::atomic<int>, kTracks> recordedStep {}, recordedParam {};
    std::array<std::atomic<float>, kTracks> recordedValue {};
    struct MachineHeads
    {
        std::atomic<float>* p[8] {};
    };
    std::array<MachineHeads, kTracks> bindingHeads {};
    std::array<std::atomic<int>, kTracks> playingStep {};
    // processBlock accepts null pointers for swing, tempo and the sequencer switch, and then uses
    // 50, 120 and off.
    std::atomic<float>* swingRaw = nullptr;
    std::atomic<float>* masterGainRaw = nullptr;
    std::atomic<float>* masterLimitRaw = nullptr;
    // Members rather than locals, so the limiter and the gain ramp can continue across block
    // boundaries.
    float limiterEnvelope = 0.0f, limiterRelease = 0.0f;
    float gainCurrent = 0.0f, gainTarget = 0.0f;
    int gainRampLeft = 0;
    float gainStep = 0.0f;
    int gainRampLength = 0;
    std::array<int, kTracks> padKeys {};
    std::atomic<float>* seqOnRaw = nullptr;
    std::atomic<float>* seqBpmRaw = nullptr;
    std::atomic<int> padNoteLearn { -1 };
    std::atomic<int> learnFlags { 0 };
    std::atomic<int> reloadNote { -1 };
    std::atomic<int> reloadRequests { 0 };
    int reloadKey = 0, reloadCount = 0;
    Partie reloadScope = Partie::whole;
    bool favourite = false;
    std::atomic<bool> clearMode { false }, stepsWholeTrack { false };
    int editorViewTag = -1;
    std::atomic<bool> mappingDirty { false };
    juce::Random random;

private:
    // One block's rendering position, events and destinations.
    struct Bloc
    {
        int n = 0;
        // Samples before this index are finished. It only grows, and stays between 0 and n.
        int rendered = 0;
        int nextEvent = 0;
        int eventCount = 0;
        std::uint32_t recorderMask = 0;
        // A null left pointer marks an absent pair; offsetBy relies on this.
        tarvo::Kit::Destination outputs[kOutputPairs] {};
        tarvo::Kit::Destination captures[kTracks] {};
        // Either both main pointers are set or both are null, so testing mainLeft is enough.
        float* mainLeft = nullptr;
        float* mainRight = nullptr;
        bool mainMono = false;
    };

    void stopWorker();
    void startWorker();
    void swapTrack (int track);
    void giveSamples (int track, tarvo::MachinePair& pair);
    void writeMachineChoice (int track, int id);
    void storeMirror (std::atomic<int>& mirror, int track, int value);
    void recomputeRequest (int track);
    void undoCapture();
    void applyLinkReceived();
    void applyReceivedTransport (int command);
    // Stops the sequencer's own transport (any thread).
    void arreterSequence();

    bool beginBloc (juce::AudioBuffer<float>& buffer, Bloc& b);
    void copyInput (juce::AudioBuffer<float>& buffer, int n);
    void markRecorders (Bloc& b);
    void takeLiveTriggers (Bloc& b);
    juce::AudioPlayHead* choosePlayHead (int n);
    void cutOnTransportStop();
    void renderUpTo (Bloc& b, int position);
    void fireEventsUpTo (Bloc& b, int position);
    // mayStart is false for a trigger that came only from the project mask.
    void pollTakeRequests (const Bloc& b, int offset, bool mayStart);
    void routeMidi (const Bloc& b, const juce::uint8* data, int size, int position);
    void routeNoteOn (const Bloc& b, int note, int velocity, int position);
    void routeController (int controller, int value, int learnTaken);
    void playKeyboardNote (const Bloc& b, int note, float velocity, int offset);
    void queueMidiEvent (int command, int gesture, int value);
    void recordTakes (const Bloc& b);
    void applyMasterGain (float* left, float* right, int n);
    void applyLimiter (float* left, float* right, int n);
    // Linear master gain of a "master_gain" value in dB: silence at -60 dB and below.
    static float masterGainOf (float db);

    // Ids of the 32 machine-choice parameters, built once so the listener never allocates.
    std::array<juce::String, kTracks> machineIds, machineExtIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvoAudioProcessor)
};
