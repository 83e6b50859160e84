#pragma once

#include "editing/Song.h"
#include "engine/InstanceLinks.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace tarvo
{
// The song, its mode and its playback. Under the system's own transport the
// song counts the passages the sequencer completes and queues each next
// pattern one passage ahead; while the host's transport drives the sequencer,
// the song lies on the host's timeline from position 0 and the passage that
// must sound is worked out afresh from the host position on every tick.
// Songs at their end, or at a HALT row, stop linked instances too.
//
// Threads: message thread; the mode is an atomic that the link thread reads.
class SongPlayback
{
public:
    // One passage on the timeline: its pattern (-1 the end), row, start and
    // length in steps, and the start of the run of its pattern (the row start).
    struct Passage
    {
        int pattern = -1;
        int row = 0;
        double start = 0.0, length = 0.0, origin = 0.0;
    };

    struct Parts
    {
        seq::Sequencer& sequencer;
        PatternBank& bank;
        InstanceLinks& links;
        juce::AudioProcessorValueTreeState& parameters;
    };

    explicit SongPlayback (Parts parts);

    // Called when song mode is switched on, by the user or by a restored state
    // (message thread, or the host's thread during a state load).
    std::function<void()> modeOn;

    bool songMode() const noexcept { return mode.load(); }
    // Switches song mode; off while the song plays lets the playing pattern run
    // on in pattern mode. Off after the song stopped or ended, or while its end
    // plays, hands the current pattern back to the sequencer. The previous mode.
    bool setSongMode (bool on);
    bool playing() const noexcept { return isPlaying; }
    // True while the song chooses the pattern that plays.
    bool drivesPatterns() const noexcept { return mode.load() && isPlaying; }

    // A stored song and mode take over (the state reader); the cursor and playback stay.
    void restore (const seq::Song& stored, bool storedMode)
    {
        setSong (stored);
        mode.store (storedMode);
        if (storedMode)
            notifyModeOn();
    }

    const seq::Song& song() const noexcept { return rows; }
    const seq::SongPlayer& cursor() const noexcept { return player; }
    // Installs a song with every field clamped; playback goes on.
    void setSong (const seq::Song& song);

    // Starts the song at the cursor's row: "SONG ROW 03", "SONG IS EMPTY", "SONG HAS NO PATTERN",
    // or "SONG NOT STARTED -- TRY AGAIN" when the sequencer refused the pattern (nothing plays).
    juce::String play();
    // Song mode on, the cursor on a row (clamped), then play().
    juce::String playFrom (int row);
    // Stops and keeps the row, or rewinds to row 1 when nothing plays.
    void stop();
    // The pattern the song started or plays, -1 none.
    int playingPattern() const noexcept { return startedPattern; }

    // The tick: follows the own transport or the host's.
    void service();
    // The passage that holds a host position (steps), and the one after it; false past the song's end.
    bool passageAt (double position, Passage& current, Passage& next) const;
    // The row data handed to the sequencer with a row's pattern.
    seq::RowInfo rowInfo (int row) const;

    // Test seam: the song counts as playing without having started.
    void setPlayingForTest (bool on) noexcept { isPlaying = on; }

private:
    void notifyModeOn();
    void serviceOwnTransport();
    void serviceHost();
    void takeCompletedPassages();
    void songStopped();
    void queueNextPassage();
    void installHostPassage (const Passage& current);
    void queueHostPassage (const Passage& current, const Passage& next);
    bool sequencerOn (const Passage& p) const;
    bool installEnd (double switchPosition);
    bool queueEnd (double switchPosition);
    double passageLength (int row, int pattern) const;
    static bool hasOffsetOrLength (const seq::SongRow& row) noexcept { return row.offset != 0 || row.length != 0; }
    void clearPlayerState();
    // What the song last handed to the sequencer.
    enum class HandedOver { nothing, row, end };
    bool patternRunsOn (bool endCancelled) const;

    Parts parts;
    seq::Song rows;
    std::atomic<bool> mode { false };
    seq::SongPlayer player;
    bool isPlaying = false;
    bool seenRunning = false;
    bool nextQueued = false;
    int passagesSeen = 0;
    double hostBoundary = -1.0;
    bool endInstalled = false;
    int startedPattern = -1;
    HandedOver handedOver = HandedOver::nothing;
};
} // namespace tarvo
