#pragma once

#include "engine/Pattern.h"
#include "engine/SequencerTiming.h"
#include "engine/SongPlan.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace juce { class AudioPlayHead; }

namespace tarvo::seq
{
// What the play head reported for one block, as plain values.
struct PlayHeadState
{
    bool present = false;   // the head gave a position at all
    bool isPlaying = false;
    std::optional<double> ppq;        // quarter notes
    std::optional<double> bpm;
    std::optional<uint64_t> hostTimeNs;
    std::optional<int64_t> timeInSamples;

    static PlayHeadState from (juce::AudioPlayHead* head);
};

// One trigger of the current block.
struct Event
{
    int32_t offset = 0;    // sample offset in the block
    int32_t track = 0;
    float velocity = 0.0f; // accent and ratchet decay applied
    int32_t stepIndex = 0;
    const Step* step = nullptr;           // in the audio thread's pattern copy
    int32_t slide = 0;                    // glide length in samples, 0 without slide
    const PatternLocks* locks = nullptr;  // the track's pattern locks in the same copy
};

// The real-time step sequencer. process() and quantisedStep() run on the audio
// thread and never lock, wait or allocate; pattern copies arrive through two
// hand-over slots and leave through eight retire slots. A song plays from a
// plan handed over whole: the sequencer itself walks it at every passage end,
// so what plays never depends on when another thread runs.
class Sequencer
{
public:
    // A pattern copy in hand-over to the audio thread.
    struct Incoming
    {
        Pattern pattern {};
        int32_t index = -1;     // bank index, -1 when not a bank entry
        uint8_t immediate = 0;  // install at the row's origin instead of in place
        uint8_t songStart = 0;  // the song starts here: the sequencer walks the plan from `cursor`
        RowInfo row {};
        SongPlayer cursor {};
        uint32_t generation = 0; // the hand-over that made it (see chainRowOfLatest)
    };

    // How the song ended, as the audio thread reports it.
    enum SongEnd : int { songPlays = 0, songFinished = 1, songHalted = 2 };

    // Outcome of queuing a copy.
    enum class QueueOutcome { refused, queued, replaced };

    static constexpr int kRetireSlots = 8;
    // Hand-overs are refused while this many or fewer retire slots are free,
    // so the audio thread always finds a free retire slot.
    static constexpr int kRetireReserve = 3;

    Sequencer();
    ~Sequencer();
    Sequencer (const Sequencer&) = delete;
    Sequencer& operator= (const Sequencer&) = delete;

    // Audio thread ----------------------------------------------------------
    int process (juce::AudioPlayHead* head, int n, bool seqOn, double bpm, double swing);
    int process (const PlayHeadState& head, int n, bool seqOn, double bpm, double swing);
    // The events point into the copies that play; a copy the pass retires is
    // held back from the collector until releaseRetired, which the block calls
    // once it has fired them (the next pass calls it too).
    const Event* eventData() const { return events.data(); }
    int eventCount() const { return numEvents; }
    int eventCapacity() const { return (int) events.size(); }
    // The step the track plays at the shown position; through which the bank
    // index of its copy, or -2 (result 0) once the queued copy's boundary is reached.
    int quantisedStep (int track, int* which) const;
    const Pattern& playingPattern() const { return *playingCopy.pattern; }
    void releaseRetired() noexcept;

    // Message thread --------------------------------------------------------
    // Copies the pattern into the install slot, replacing a copy still waiting
    // there at once (see takeOver; the replaced copy is freed here). False when
    // the pattern is null or too few retire slots are free.
    // A copy that is not immediate and has the playing index replaces the
    // playing copy in place and keeps its row (offset, length, tempo, mutes).
    [[nodiscard]] bool installPattern (const Pattern* pattern, int index, bool immediate, const RowInfo& row);
    // Copies the pattern into the queued slot, freeing a copy still queued
    // (replaced); refused for a null pattern or too few free retire slots.
    [[nodiscard]] QueueOutcome queuePattern (const Pattern* pattern, int index, const RowInfo& row);
    // As installPattern and queuePattern, but a refusal first empties the retire
    // slots (each is taken by exchange, so this is safe beside the worker) and
    // tries once more: a hand-over is not lost for want of a collector.
    [[nodiscard]] bool installCollecting (const Pattern* pattern, int index, bool immediate, const RowInfo& row);
    [[nodiscard]] QueueOutcome queueCollecting (const Pattern* pattern, int index, const RowInfo& row);
    // Starts the song: an immediate copy of its first passage, from which the
    // sequencer walks the plan handed over last (as installCollecting).
    [[nodiscard]] bool startSong (const Pattern* pattern, int index, const RowInfo& row, const SongPlayer& cursor);
    // Frees the queued copy; true when one was still waiting.
    bool cancelQueued();
    // Hands a song plan over, freeing a plan still waiting (message thread, or
    // the host's thread during a state load; callers serialise).
    void publishPlan (std::unique_ptr<SongPlan> plan);
    // Hands a pattern chain over as the plan of its song (see chainsong), freeing
    // a chain still waiting. Whenever an entry plays on its own outside song
    // mode, the sequencer walks the chain itself at each pattern end; a plan
    // without a start row ends the chain. Message thread or a host's load.
    void publishChain (std::unique_ptr<SongPlan> chain);
    // The chain's row the audio thread reports, counted only once it has taken
    // every pattern and chain hand-over made so far: -1 while a newer choice is
    // on its way, or while no chain walks. Any thread.
    int chainRowOfLatest() const noexcept;
    // A pattern chosen and not yet handed over counts as a hand-over too.
    void choiceMade() noexcept { nextHandOver(); }
    // The walk of a song started on the own transport stops at the next block;
    // the passage playing runs on.
    void stopSongWalk() noexcept { songWalkStop.store (true); }
    int freeRetireSlots() const;
    void collectRetired(); // message thread or worker
    void prepare (double sampleRate, int maxBlock); // while the audio thread is idle
    // The copy waiting in the install slot, else the playing one. Only while
    // no block is processed and nothing is handed over concurrently.
    Pattern snapshot() const;
    bool installPending() const { return installSlot.load() != nullptr; }
    bool queuedPending() const { return queuedSlot.load() != nullptr; }
    // Copies the audio thread had to free itself because every retire slot was full.
    uint32_t urgentFrees() const { return urgentFreeCount.load (std::memory_order_relaxed); }
    // Test seam: every hand-over is refused, as when the audio thread fills the
    // retire slots again faster than they are emptied.
    void refuseHandOversForTest (bool on) noexcept { handOversRefused.store (on); }

    // The transport runs: the own run request, or the transport the last block
    // followed (the host's, when it drives). Any thread.
    bool transportRuns() const noexcept { return runRequest.load() || playing.load(); }

    // Written by other threads ----------------------------------------------
    std::atomic<bool> runRequest { false };
    std::atomic<int64_t> startRequestNs { 0 };
    std::atomic<uint32_t> stopCount { 0 };
    std::atomic<bool> fill { false };
    std::atomic<bool> forgetRowTempo { false };
    // Song mode: while the host's transport drives, the song follows its position.
    std::atomic<bool> songMode { false };

    // Written by the audio thread, read by others ---------------------------
    std::atomic<double> tempo { 120.0 };
    std::atomic<bool> playing { false };
    // The last block played: its transport ran and "Seq On" was on (what PLAY shows).
    std::atomic<bool> sounding { false };
    std::atomic<bool> inTransition { false };
    std::atomic<bool> hostDriven { false };
    std::atomic<int32_t> passages { 0 };
    std::atomic<int32_t> playingIndex { -1 };
    std::atomic<double> position { 0.0 };
    std::atomic<double> originShown { 0.0 };
    std::atomic<double> rowStartShown { 0.0 };
    // The song's passage playing: its row, its pattern, the pattern of the next
    // run (-1 none), how the song ended, and whether the song placed what plays.
    std::atomic<int32_t> songRow { 0 };
    std::atomic<int32_t> songPattern { -1 };
    std::atomic<int32_t> songNextPattern { -1 };
    std::atomic<int32_t> songEnd { songPlays };
    std::atomic<bool> songPlaced { false };
    // The chain's row playing, -1 while no chain walks (for displays; see chainRowOfLatest).
    std::atomic<int32_t> chainRow { -1 };

private:
    friend struct SequencerTestAccess;

    using PlanRetired = std::atomic<SongPlan*>[2];

    // What a copy plays: a pattern held by a hand-over copy (its owner) or by
    // a song or chain plan (its source), with its bank index and row.
    struct Playing
    {
        const Pattern* pattern = nullptr;
        int32_t index = -1;
        RowInfo row {};
        Incoming* owner = nullptr;
        const SongPlan* source = nullptr;

        static Playing of (Incoming* e) { return { &e->pattern, e->index, e->row, e }; }
    };

    // Who walks the plan: nobody, the own transport's start, the host's
    // position, or the pattern chain.
    enum class SongFollow { none, own, host, chain };

    // The song's next decision: the end of the passage playing, the point
    // where the next must be taken (earlier by its lead), and the next passage.
    struct SongStep
    {
        double boundary = 0.0, takeAt = 0.0;
        bool switches = false;
        SongPassage next {};
    };

    // The transport decision of one block.
    struct Transport
    {
        double P = 0.0;             // position at the block start, in steps
        double T = 120.0;           // tempo asked for, clamped
        bool decision = false;      // the transport runs
        bool driven = false;        // the play head decided it
        bool fromHost = false;      // P came from the play head
        uint64_t hostNs = 0;        // 0 = no host time
        std::optional<double> hostTempo;
        std::optional<double> startAt; // sample where a synchronised start falls
        std::optional<int64_t> hostSamples; // the host's sample count at the block start
    };

    // Where the host's transport should be at the next block if it plays on.
    struct HostFollow
    {
        bool valid = false;
        double position = 0.0;          // in steps: the end of the last block
        double bpm = 0.0;
        std::optional<int64_t> samples; // the host's sample count expected next
    };

    // The window of one block: the clock's samples [first, first + n), the
    // positions [P, E) at Q steps per sample. A hit belongs to the window that
    // holds the sample the clock places it on, so each lands in exactly one.
    struct Window
    {
        double P = 0.0, E = 0.0, Q = 0.0;
        int n = 0;
        double swing = 50.0;
        bool fill = false;
        int base = 0;      // sample offset of the window in the block
        int64_t first = 0; // the clock's count at the window's first sample
        const timing::Clock* clock = nullptr;

        int64_t sampleOf (double h) const { return clock->sampleOf (h); }
        bool holds (int64_t s) const { return s >= first && s < first + n; }
        bool contains (double h) const { return holds (sampleOf (h)); }
        // h sounds in this window or an earlier one.
        bool reaches (double h) const { return sampleOf (h) < first + n; }
        int offsetOf (int64_t s) const { return (int) (s - first) + base; }
    };

    // Hand-over
    bool mayHandOver() const;
    bool installCopy (const Pattern* pattern, int index, bool immediate, const RowInfo& row, const SongPlayer* songCursor);
    static bool takeOver (Incoming& newer, const Incoming& waiting);
    int pass (const PlayHeadState& head, int n, bool seqOn, double bpm, double swing);
    void retire (Incoming* e);
    void toRetireSlot (Incoming* e);
    void retireView (Playing& view);
    void serveInstallSlot();
    void startSongWalk (const Incoming& e);
    void takePlan();
    bool adoptPlan (std::atomic<SongPlan*>& slot, PlanRetired& retired, SongPlan*& held);
    static void freeRetired (PlanRetired& retired);
    void armChain();
    int chainRowPlaying() const;
    bool noteChainTaken();
    void publishChainRow();
    uint32_t nextHandOver() noexcept { return handOversMade.fetch_add (1) + 1; }
    void noteHandOverTaken (uint32_t generation) noexcept;
    const SongPlan* walked() const noexcept { return songFollow == SongFollow::chain ? chainPlan : plan; }
    void reset();

    // Block steps
    Transport readTransport (const PlayHeadState& head, double bpm) const;
    bool hostPlaysOn (const PlayHeadState& head, double ppqSteps) const;
    void noteHostBlock (const Transport& t, int n, double end);
    void decideStart (Transport& t, bool seqOn, int n);
    double publishTempo (const Transport& t);
    void stopBlock (const Transport& t);
    int runBlock (Transport& t, int n, double blockTempo, double swing);
    void setClock (const Transport& t, double Q);
    Window windowAt (int done, int length, double swing, bool fillOn) const;
    void runWindow (const Window& w, bool driven, double low);
    double placeCopies (const Window& w);
    void switchTo (const Playing& next, double F);
    void countPassages (double P, double E);
    void retireOutgoing();
    void restartRow();
    int samplesToRowTempo (const Window& w) const;
    void enterRowTempo (const Window& w);

    // Song
    bool songWalks() const noexcept;
    bool songStep (double P, SongStep& step) const;
    double songTakeFrom (const Window& w);
    int samplesToSongDecision (const Window& w) const;
    void placeHostSong (const Transport& t);
    void placeSongPassage (const SongPassage& passage, double rowAt);
    void enterPassage (const SongPassage& passage, double boundary);
    Playing songView (const SongPassage& passage) const;
    void publishSong();

    // Sweep
    void sweep (const Playing& e, double o, const Window& w, double lower, double upper);
    void sweepTrack (const Track& track, int t, double o, const Window& w, double lower, double upper);
    bool conditionPlays (const Step& step, int64_t j, int L, int t, bool stores, const Window& w);
    bool emitHits (const Track& track, int t, int s, double h0, const Window& w, double sps);
    void sortEvents();

    double rowLength() const;
    double nextBoundary (double x) const;
    bool hasOutgoing() const noexcept { return outgoingCopy.pattern != nullptr; }
    static double maxHitLateness (const Pattern& p);
    static double firstStepLead (const Pattern& p, const RowInfo& row);

    std::atomic<Incoming*> installSlot { nullptr };
    std::atomic<Incoming*> queuedSlot { nullptr };
    std::atomic<Incoming*> retireSlots[kRetireSlots] {};
    // Copies retired during a pass, kept from the collector until the block
    // has fired the pass's events; they count as taken retire slots.
    Incoming* heldBack[kRetireSlots] {};
    int heldBackCount = 0;
    std::atomic<int> heldBackShown { 0 };
    bool inPass = false;
    std::atomic<double> queuedLead { 0.0 };
    std::atomic<double> switchPosition { -1.0 };

    Playing playingCopy;
    Playing outgoingCopy;
    double origin = 0.0;
    double outgoingOrigin = 0.0;
    double outgoingLimit = 0.0;
    double outgoingEnd = 0.0;
    double rowStart = 0.0;
    double outgoingRowStart = 0.0;
    bool countRowStart = false;
    double rowTempo = 0.0;
    bool previousResult[kTracks] {};
    // The running transport's clock, and its count at the block start.
    timing::Clock clock;
    int64_t clockAt = 0;
    bool clockRuns = false;

    std::atomic<SongPlan*> planSlot { nullptr };
    // Two retire places per plan kind: between two hand-overs (each freeing
    // both) the audio thread takes at most two plans, so a plan never waits
    // for a collector.
    PlanRetired planRetired {};
    std::atomic<bool> songWalkStop { false };
    SongPlan* plan = nullptr;
    std::atomic<SongPlan*> chainSlot { nullptr };
    PlanRetired chainRetired {};
    SongPlan* chainPlan = nullptr;
    int chainLeft = -1;               // the chain's row walked last, kept while the walk pauses
    std::uint64_t chainDigest = 0;    // a digest of the chain's rows, to tell a new chain
    // Every hand-over of a copy to the install slot or of a chain counts here; the
    // audio thread reports the chain's row with the newest count it has taken
    // (high half: the count, low half: the row + 1), so a row from before the
    // newest choice never overrules it.
    std::atomic<uint32_t> handOversMade { 0 };
    uint32_t handOversTaken = 0;
    std::atomic<uint64_t> chainReport { 0 };
    SongFollow songFollow = SongFollow::none;
    SongPassage songCurrent {};
    double songDoneUntil = -1.0e300;
    double songExpected = 0.0;
    bool songStartedNow = false;
    bool songReplace = false; // a plan arrived while the host plays the song: place its passage anew
    HostFollow hostFollow;

    std::vector<Event> events;
    int numEvents = 0;
    double sampleRate = 48000.0;
    std::atomic<uint32_t> urgentFreeCount { 0 };
    std::atomic<bool> handOversRefused { false };
};
} // namespace tarvo::seq
