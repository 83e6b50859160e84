#pragma once

#include "editing/Song.h"
#include "engine/Sequencer.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace tarvo
{
// The song as the tick and the transport reach it: the song and its mode, the
// song clipboard, the cursor and playback. Message thread; the mode is an
// atomic that other threads read.
class SongPlayback
{
public:
    explicit SongPlayback (seq::Sequencer& sequencer);

    bool songMode() const noexcept { return mode.load(); }
    void setSongMode (bool on) noexcept { mode.store (on); }
    bool playing() const noexcept { return isPlaying; }
    // True while the song chooses the pattern that plays.
    bool drivesPatterns() const noexcept { return mode.load() && isPlaying; }

    // The tick: advances the song.
    void service();
    // Starts the song; the message (empty when it starts).
    juce::String play();
    void stop();

    // A stored song and mode take over (the state reader); the cursor and playback stay.
    void restore (const seq::Song& stored, bool storedMode) noexcept
    {
        rows = stored;
        mode.store (storedMode);
    }

    // Test seam until a song can be edited and started.
    void setPlayingForTest (bool on) noexcept { isPlaying = on; }

    const seq::Song& song() const noexcept { return rows; }
    const seq::SongPlayer& cursor() const noexcept { return player; }

private:
    seq::Sequencer& sequencer;
    seq::Song rows;
    std::atomic<bool> mode { false };
    seq::Song clipboard;
    bool copied = false;
    seq::SongPlayer player;
    bool isPlaying = false;
    double startTime = -1.0;
};
} // namespace tarvo
