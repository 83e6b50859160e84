#pragma once

#include "editing/SongPlans.h"
#include "engine/Song.h"
#include "engine/InstanceLinks.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace tarvo
{
// The song, its mode and its playback, on the message thread. The sequencer
// plays the song from a plan handed over whole whenever the rows or their
// patterns change: under the system's own transport from the row the song was
// started on, under the host's from the host position (the song lies on the
// host's timeline from position 0). The tick only mirrors what the audio thread
// reports (the row, the pattern, the end) for the displays, the instance link
// and the next start. Songs at their end, or at a HALT row, stop linked
// instances too.
//
// Threads: the message thread, and the host's thread for restore() and song()
// during a state load or save. Every operation holds the state lock (the
// pattern bank's lock) for its work, so what a load writes is what every
// reader sees from the moment the load returns; song() hands a copy out. The
// mode is an atomic that the link thread reads; the playing flag is an atomic
// that restore() clears while the message thread reads it without the lock.
// The cursor and the pattern started are the message thread's alone.
class SongPlayback
{
public:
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
    bool playing() const noexcept { return isPlaying.load(); }
    // True while the song chooses the pattern that plays.
    bool drivesPatterns() const noexcept { return mode.load() && isPlaying.load(); }

    // A stored song and mode take over, and their plan is handed to the
    // sequencer at once (the state reader, on any thread); the cursor and
    // playback stay.
    void restore (const seq::Song& stored, bool storedMode);

    // A copy of the rows.
    seq::Song song() const;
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

    // After every hand-over of the patterns: in song mode, a plan that holds an
    // edited pattern is rebuilt and handed over at once.
    void followEdits();

    // The tick: mirrors the song the sequencer plays.
    void service();

    // Test seam: the song counts as playing without having started.
    void setPlayingForTest (bool on) noexcept { isPlaying.store (on); }

private:
    using Hold = std::lock_guard<std::recursive_mutex>;

    juce::String startAtCursor (bool& started);
    void notifyModeOn();
    void publishPlan (const seq::Song& song, bool compare);
    void serviceOwnTransport();
    void serviceHost();
    void mirror();
    void songStopped();
    void clearPlayerState();

    Parts parts;
    SongPlans plans { parts.bank };
    seq::Song rows;
    std::atomic<bool> mode { false };
    seq::SongPlayer player;
    std::atomic<bool> isPlaying { false };
    bool seenRunning = false;
    bool handedOver = false;
    int startedPattern = -1;
    int patternSent = -1;
};
} // namespace tarvo
