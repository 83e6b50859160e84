#pragma once

#include "engine/MachinePair.h"
#include "engine/Pattern.h"
#include "engine/Voice.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo
{
// The instrument's sound source: 16 track voices with their pad notes, choke
// groups, LFO routing between tracks, neighbour-effect routing and the
// routing of every track to one of nine stereo outputs and the two sends.
//
// Threads: requestMachine, withdrawMachine and collectRetired run on the machine-swap thread;
// prepare and reset while audio is stopped; the rest on the audio thread,
// which it never blocks and never allocates on.
class Kit
{
public:
    static constexpr int kTracks = 16;
    static constexpr int kOutputs = 9;
    static constexpr int kFirstPadNote = 36;

    // One stereo pair of sample runs; absent when `left` is null.
    struct Destination
    {
        float* left = nullptr;
        float* right = nullptr;
    };

    using PairCreated = std::function<void (int track, MachinePair& pair)>;

    Kit();

    // Called for every pair requestMachine builds, before it is prepared and handed over.
    PairCreated pairCreated;

    void prepare (double sampleRate, int blockSize);
    void reset();

    // Builds two instances of catalogue machine `machine` (clamped). Allocates.
    static std::unique_ptr<MachinePair> makePair (int machine);
    // Builds, prepares and hands a new pair to the track's voice; false when the
    // voice cannot take one yet (the caller retries later).
    bool requestMachine (int track, int machine);
    // Frees the pair handed to the track's voice if no block has taken it yet (true).
    bool withdrawMachine (int track);
    void collectRetired();
    void beginBlock();

    void setNote (int slot, int note);
    int slotForNote (int note) const;
    int noteOfSlot (int slot) const;

    // Told of each waiting hit once it has played, with the mark it came with.
    class WaitingHitListener
    {
    public:
        virtual ~WaitingHitListener() = default;
        virtual void waitingHitPlayed (int track, std::uint32_t mark) noexcept = 0;
    };
    // Audio thread, or while no block runs; null for none.
    void setWaitingHitListener (WaitingHitListener* l) { listener = l; }

    // Plays one hit. A hit on a track whose machine parameters another track's
    // HOLD LFO holds waits with every later hit of its sample (there is no render
    // in between) and plays before the next render or playWaitingHits: the
    // other hits of the sample, that LFO's own among them, have held their
    // values by then, whatever their order. A later hit on a track that waits
    // waits whole and begins once the hits before it have played. A waiting hit
    // keeps copies of its step and locks, the tempo and transposition it came
    // with, and a cut of endless sounds in between cuts it once it has played.
    void trigger (int track, float velocity, const seq::Step* step, int slideSamples, const seq::PatternLocks* locks,
                  std::uint32_t mark = 0);
    // Plays the hits that wait, in the order they came, telling the listener
    // of each; the tracks they are on.
    void playWaitingHits();
    std::uint32_t waitingTracks() const { return waitingMask; }
    void triggerNote (int note, float velocity, const seq::Pattern* pattern, std::uint32_t mark = 0);
    void triggerTransposed (int track, float velocity, float semitones, const seq::Pattern* pattern, std::uint32_t mark = 0);
    void setTempo (double bpm);
    void cutEndless();

    // Renders numSamples of all tracks, adding into `outputs` (9 pairs), the two
    // mono sends (may be null) and, when given, the 16 per-track capture pairs.
    // A track whose output and the main pair are both absent renders into no pair.
    void render (const Destination* outputs, float* delaySend, float* reverbSend, int numSamples,
                 const Destination* captures);

    bool anyActive() const;

    Voice& voice (int track) { return voices[(size_t) track]; }
    const Voice& voice (int track) const { return voices[(size_t) track]; }
    double getSampleRate() const { return sampleRate; }
    double getTempo() const { return tempo; }
    int getBlockSize() const { return blockSize; }

private:
    void renderSegment (const Destination* outputs, float* delaySend, float* reverbSend, int numSamples,
                        const Destination* captures);
    bool beginSegment();
    bool needsControlGrid() const;
    void takeMachineLfos (int track);
    bool heldElsewhere (int track) const;
    void playHit (int track, bool begun, float velocity, const seq::Step* step, const seq::PatternLocks* locks);
    void routeLfos();
    void runLfos (int m);
    void renderFeeders (const bool* neighbour, int m);
    void renderOutputs (const Destination* outputs, float* delaySend, float* reverbSend, int n,
                        const Destination* captures, const bool* feeder, const bool* neighbour);

    std::array<std::vector<float>, kTracks> lfoBuffers;
    std::array<std::vector<float>, kTracks> neighbourBuffers;
    std::array<Voice, kTracks> voices;
    std::array<std::atomic<int>, kTracks> padNotes;
    double sampleRate = 0.0;
    double tempo = 120.0;
    int blockSize = 0;
    // Segments split on the voices' control points while a slide or an LFO on a
    // chain value moves the control values; a hit since the last segment routes
    // the LFOs again.
    bool gridBound = false;
    bool hitSinceSegment = true;

    // A hit whose machine side waits for the other hits of its sample: begun
    // by the voice when it came, or whole when its track already waited.
    struct WaitingHit
    {
        int track = 0;
        bool begun = false;    // the voice began it when it came
        bool playable = false; // ... and has a playable pair
        float velocity = 0.0f;
        float transpose = 0.0f;
        double tempo = 120.0;
        int slideSamples = 0;
        bool hasStep = false, hasLocks = false;
        seq::Step step {};
        seq::PatternLocks locks {};
        std::uint32_t chokes = 0; // tracks waiting before it that it chokes once they have played
        bool cut = false;         // a cut of endless sounds came after it
        std::uint32_t mark = 0;
    };
    void wait (const WaitingHit& hit, const seq::Step* step, const seq::PatternLocks* locks);
    void playWaiting (const WaitingHit& w);

    // Hits on one sample beyond this many play those that wait first.
    static constexpr int kMaxWaitingHits = 64;
    std::array<WaitingHit, kMaxWaitingHits> waiting {};
    int waitingCount = 0;
    std::uint32_t waitingMask = 0;
    WaitingHitListener* listener = nullptr;
};
} // namespace tarvo
